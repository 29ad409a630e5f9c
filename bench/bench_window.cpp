// The game as a player runs it, in a real window (run under `xvfb-run -a` on a machine without a
// display), with each renderer: the main menu's CPU use while it stands idle for 10 s (goal under
// 10 % of one core), and a frame of F0 in play with gas held at 1280x720 and 2340x1080 in CPU-ms
// of the whole process (every thread, so an emulated GPU's helpers count) with the peak memory.
// The game runs as its own process, so start-up is left out by difference: a play frame is the
// CPU time of a long run less that of a short one, over the frames between.
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

std::string gameBinary;

struct Run {
    pid_t pid = -1;
    std::string dir;
};

Run start(const std::string& renderer, std::vector<std::string> args) {
    Run r;
    char tmpl[] = "/tmp/tt-bench-window-XXXXXX";
    r.dir = mkdtemp(tmpl);
    args.insert(args.begin(), {gameBinary, "--data-dir", r.dir, "--renderer", renderer});
    std::fflush(stdout);  // or the child writes out what this process still holds
    r.pid = fork();
    if (r.pid == 0) {
        setenv("ALSOFT_DRIVERS", "null", 1);
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        freopen("/dev/null", "w", stdout);
        freopen("/dev/null", "w", stderr);
        execv(gameBinary.c_str(), argv.data());
        _exit(127);
    }
    return r;
}

struct Usage {
    double cpuMs = 0;
    double peakMb = 0;
    bool ok = false;
};

Usage finish(Run& r) {
    int status = 0;
    rusage u{};
    wait4(r.pid, &status, 0, &u);
    std::filesystem::remove_all(r.dir);
    Usage out;
    out.cpuMs = (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 +
                (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
    out.peakMb = u.ru_maxrss / 1024.0;
    out.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return out;
}

// User and system time of every thread of a running process so far.
double cpuMsOf(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), {});
    std::size_t close = text.rfind(')');
    if (close == std::string::npos) return 0;
    std::istringstream fields(text.substr(close + 2));
    std::string skip;
    for (int i = 3; i < 14; ++i) fields >> skip;  // state .. cmajflt
    double user = 0, system = 0;
    fields >> user >> system;
    return (user + system) * 1000.0 / double(sysconf(_SC_CLK_TCK));
}

void menuIdle(const std::string& renderer, double seconds) {
    Run r = start(renderer, {"--size", "1280x720"});
    std::this_thread::sleep_for(std::chrono::seconds(3));  // loaded, first frames drawn
    double c0 = cpuMsOf(r.pid);
    auto t0 = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    double c1 = cpuMsOf(r.pid);
    double wall =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    kill(r.pid, SIGTERM);
    Usage u = finish(r);
    double percent = 100 * (c1 - c0) / wall;
    std::printf(
        "menu idle    %-12s %5.1f %% of one core over %.0f s  peak %.0f MB  goal 10 %%: %s\n",
        renderer.c_str(), percent, seconds, u.peakMb, percent < 10 ? "within" : "OVER");
}

// --interpolation off: the A/B of drawing between physics steps.
std::string interpolation = "on";

Usage play(const std::string& renderer, const std::string& size, int frames) {
    // Each frame a 60th of a second of game time however fast the loop runs, so both renderers
    // (and runs with and without a frame limiter) do the same game work per frame.
    Run r = start(renderer, {"--scene", "F0", "--hold", "gas", "--size", size, "--frames",
                             std::to_string(frames), "--fixed-frame-time", "0.0166667",
                             "--interpolation", interpolation});
    return finish(r);
}

void playFrame(const std::string& renderer, const std::string& size, double goalMs) {
    const int shortRun = 60, longRun = 660;
    Usage a = play(renderer, size, shortRun), b = play(renderer, size, longRun);
    if (!a.ok || !b.ok) {
        std::printf("play         %-12s %-9s the game did not run\n", renderer.c_str(),
                    size.c_str());
        return;
    }
    double perFrame = (b.cpuMs - a.cpuMs) / (longRun - shortRun);
    std::printf("play         %-12s %-9s %6.2f CPU-ms a frame  peak %4.0f MB", renderer.c_str(),
                size.c_str(), perFrame, b.peakMb);
    if (goalMs > 0)
        std::printf("  goal %.0f ms: %s", goalMs, perFrame < goalMs ? "within" : "OVER");
    std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
    // --menu-seconds S of idle menu measured (= 10, 0 skips it); --only software|accelerated;
    // --interpolation on|off for the play frames.
    double seconds = 10;
    std::string only;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--menu-seconds" && i + 1 < argc) seconds = std::atof(argv[++i]);
        if (a == "--only" && i + 1 < argc) only = argv[++i];
        if (a == "--interpolation" && i + 1 < argc) interpolation = argv[++i];
    }
    if (!std::getenv("DISPLAY")) {
        std::printf("skipped (no display; run under xvfb-run -a)\n");
        return 0;
    }
    gameBinary =
        (std::filesystem::canonical("/proc/self/exe").parent_path().parent_path() / "torque-trails")
            .string();
    for (const char* renderer : {"software", "accelerated"}) {
        if (!only.empty() && only != renderer) continue;
        if (seconds > 0) menuIdle(renderer, seconds);  // 0: the play frames only
        bool software = std::string(renderer) == "software";
        playFrame(renderer, "1280x720", software ? 3 : 0);
        playFrame(renderer, "2340x1080", software ? 6 : 0);
    }
    std::printf("goal: peak memory in play under 100 MB at 2340x1080\n");
    return 0;
}
