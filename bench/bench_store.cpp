// Times the store's hottest calls: the speed record can be set on every physics step and the boost
// pedal reads its code on every frame. Prints figures; the budget is checked by reading them
// (median set < 30 us, median get < 5 us, no set over 2 ms).
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/Store.hpp"

namespace {

constexpr int kOperations = 10000;

template <class Op>
std::vector<double> timeEach(Op op) {
    std::vector<double> micros(kOperations);
    for (int i = 0; i < kOperations; ++i) {
        const auto start = std::chrono::steady_clock::now();
        op(i);
        const auto end = std::chrono::steady_clock::now();
        micros[static_cast<size_t>(i)] =
            std::chrono::duration<double, std::micro>(end - start).count();
    }
    return micros;
}

void print(const char* name, std::vector<double> micros) {
    std::sort(micros.begin(), micros.end());
    const double median = micros[micros.size() / 2];
    const double p99 = micros[micros.size() * 99 / 100];
    std::printf("%-22s median %8.2f us   p99 %8.2f us   worst %8.2f us   (%zu ops)\n", name, median,
                p99, micros.back(), micros.size());
}

}  // namespace

int main() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "tt-bench-store-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        std::perror("mkdtemp");
        return 1;
    }
    {
        auto store = engine::Store::open(pattern);
        std::printf("store file: %s\n", store->path().c_str());
        float sink = 0.0f;
        print("setFloat(MaxSpeed)",
              timeEach([&](int i) { store->setFloat("MaxSpeed", i * 0.01f); }));
        print("getFloat(MaxSpeed)", timeEach([&](int) { sink += store->getFloat("MaxSpeed"); }));
        print("getInt(Jeep) absent", timeEach([&](int) { sink += store->getInt("Jeep"); }));
        const auto start = std::chrono::steady_clock::now();
        store->checkpoint();
        const auto end = std::chrono::steady_clock::now();
        std::printf("checkpoint after %d sets: %.2f ms\n", kOperations,
                    std::chrono::duration<double, std::milli>(end - start).count());
        if (sink < 0.0f) std::printf("%f\n", sink);
    }
    std::filesystem::remove_all(pattern);
    return 0;
}
