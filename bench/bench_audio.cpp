// Times making every clip of content/audio from its recipe, as a fresh program run does on first
// use of each (budget: all of them together well under 100 ms), and one frame of the audio system
// with many sources. Prints figures.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "audio/Audio.hpp"
#include "audio/AudioDevice.hpp"
#include "audio/AudioSource.hpp"
#include "audio/ClipRecipe.hpp"
#include "audio/Synthesiser.hpp"
#include "core/Content.hpp"

namespace {

using Clock = std::chrono::steady_clock;

double millisSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Best of a few runs, so a cold cache or a scheduler hiccup does not decide the figure.
template <class Op>
double bestMillis(Op op, int runs = 5) {
    double best = 1e9;
    for (int i = 0; i < runs; ++i) {
        auto start = Clock::now();
        op();
        best = std::min(best, millisSince(start));
    }
    return best;
}

}  // namespace

int main() {
    engine::Content content(std::string(TT_SOURCE_DIR) + "/content");
    std::vector<std::string> names;
    for (auto& entry : std::filesystem::directory_iterator(content.path("audio")))
        if (entry.path().extension() == ".json") names.push_back(entry.path().stem().string());
    std::sort(names.begin(), names.end());

    double total = 0;
    for (const std::string& name : names) {
        std::string file = "audio/" + name + ".json";
        auto recipe = engine::ClipRecipe::parse(content.json(file), file);
        engine::AudioClip clip;
        double ms = bestMillis([&] { clip = engine::Synthesiser::render(recipe, name); });
        total += ms;
        std::printf("%-14s %6.2f s  %7zu samples  rms %.3f  peak %.3f  %7.2f ms\n", name.c_str(),
                    clip.length(), clip.samples.size(), clip.rms(), clip.peak(), ms);
    }
    std::printf("all %zu clips       %7.2f ms\n", names.size(), total);

    // The per-frame cost: 200 sources, a quarter of them playing, on the silent device.
    engine::AudioDevice::open(engine::AudioDevice::Mode::Silent);
    engine::Content::setCurrent(&content);
    std::vector<std::unique_ptr<engine::AudioSource>> sources;
    for (int i = 0; i < 200; ++i) {
        auto s = std::make_unique<engine::AudioSource>();
        s->setClip(i % 2 ? "coin" : "engine");
        s->setLoop(true);
        if (i % 4 == 0) s->play();
        sources.push_back(std::move(s));
    }
    double frame = bestMillis([] {
        for (int f = 0; f < 1000; ++f) engine::Audio::advance(1.f / 60.f);
    });
    std::printf("audio frame, 200 sources  %7.4f ms\n", frame / 1000.0);
    return 0;
}
