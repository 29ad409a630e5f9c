// The game as a player runs it, in a real window (run under `xvfb-run -a` on a machine without a
// display), with each renderer: the main menu's CPU use while it stands idle for 10 s (goal under
// 10 % of one core), and a frame of F0 in play with gas held at 1280x720 and 2340x1080 in CPU-ms
// of the whole process (every thread, so an emulated GPU's helpers count) with the peak memory.
// The game runs as its own process, so start-up is left out by difference: a play frame is the
// CPU time of a long run less that of a short one, over the frames between. `--levels` instead
// runs every race level paced as a player's window is and prints a table of the CPU per frame,
// the frame interval's 95th percentile and the peak memory (the game's report gives the first
// two).
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "core/Content.hpp"

namespace {

std::string gameBinary;

struct Run {
    pid_t pid = -1;
    std::string dir;
};

// `output`: where the game's standard output goes (nowhere when empty).
Run start(const std::string& renderer, std::vector<std::string> args,
          const std::string& output = "") {
    Run r;
    char tmpl[] = "/tmp/tt-bench-window-XXXXXX";
    r.dir = mkdtemp(tmpl);
    // A data folder among `args` wins: the last --data-dir is the one taken.
    args.insert(args.begin(), {gameBinary, "--data-dir", r.dir, "--renderer", renderer});
    std::fflush(stdout);  // or the child writes out what this process still holds
    r.pid = fork();
    if (r.pid == 0) {
        setenv("ALSOFT_DRIVERS", "null", 1);
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        freopen(output.empty() ? "/dev/null" : output.c_str(), "w", stdout);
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

double msSince(std::chrono::steady_clock::time_point t) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t).count();
}

// From starting the game to the end of its first menu frame, in a fresh data folder (what the
// renderer turned out to be remembered there or not): the wall time of a run of one frame, its
// exit included, median of `runs`, and the game process's own peak memory.
void startUp(const std::string& renderer, bool remembered, int runs) {
    char tmpl[] = "/tmp/tt-bench-start-XXXXXX";
    const std::string kept = mkdtemp(tmpl);
    std::vector<double> walls;
    double peak = 0;
    for (int i = 0; i <= runs; ++i) {
        std::vector<std::string> args = {"--size", "1280x720", "--frames", "1"};
        if (remembered) args.insert(args.begin(), {"--data-dir", kept});
        auto t0 = std::chrono::steady_clock::now();
        Run r = start(renderer, args);
        Usage u = finish(r);
        if (!u.ok)
            return (void)std::printf("start-up     %-12s the game did not run\n", renderer.c_str());
        if (i == 0 && remembered) continue;  // the run that leaves the answer behind
        walls.push_back(msSince(t0));
        peak = std::max(peak, u.peakMb);
    }
    std::filesystem::remove_all(kept);
    std::sort(walls.begin(), walls.end());
    double median = walls[walls.size() / 2] / 1000;
    std::printf(
        "start-up     %-12s %-22s %.3f s to the first menu frame (median of %zu)  peak %.0f"
        " MB  goal 0.15 s: %s\n",
        renderer.c_str(), remembered ? "answer remembered" : "fresh data folder", median,
        walls.size(), peak, median <= 0.15 ? "within" : "OVER");
}

// The race levels the catalogue lists (a world's letter and the level's number), in its order.
std::vector<std::string> raceLevels(const std::string& catalogueFile) {
    std::ifstream in(catalogueFile);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    std::vector<std::string> out;
    for (std::size_t at = text.find('"'); at != std::string::npos; at = text.find('"', at + 1)) {
        std::size_t end = text.find('"', at + 1);
        if (end == std::string::npos) break;
        std::string name = text.substr(at + 1, end - at - 1);
        at = end;
        if (name.size() == 2 && std::string("FCID").find(name[0]) != std::string::npos &&
            std::isdigit(static_cast<unsigned char>(name[1])))
            out.push_back(name);
    }
    return out;
}

// A number of the report's "frames" section in `report` (the game's --report line); -1 when
// there is none.
double reportFigure(const std::string& report, const std::string& key) {
    std::size_t at = report.find("\"" + key + "\":");
    if (at == std::string::npos) return -1;
    char* end = nullptr;
    double v = std::strtod(report.c_str() + at + key.size() + 3, &end);
    return end == report.c_str() + at + key.size() + 3 ? -1 : v;
}

// Each level in play with gas held (or driven by the autopilot), paced as a player's window is (60
// frames a second where the display's refresh is unknown): the CPU of the whole process per frame
// and the frame interval's 95th percentile after the first second, and the run's peak memory.
void levelTable(const std::vector<std::string>& levels, const std::string& renderer,
                const std::vector<std::string>& sizes, int frames, bool autopilot) {
    std::printf(
        "%-6s %-9s %9s %9s %8s   goals: CPU-ms <= 3 (1280x720) / 6 (2340x1080), p95 <= 20"
        " ms, peak <= 100 MB\n",
        "level", "size", "CPU-ms", "p95 ms", "peak MB");
    for (const std::string& level : levels)
        for (const std::string& size : sizes) {
            char reportFile[] = "/tmp/tt-bench-levels-XXXXXX";
            int fd = mkstemp(reportFile);
            if (fd < 0) return;
            close(fd);
            std::vector<std::string> args = {
                "--scene", level, "--size", size, "--frames", std::to_string(frames), "--report"};
            if (autopilot)
                args.push_back("--autopilot");
            else
                args.insert(args.end(), {"--hold", "gas"});
            Run r = start(renderer, args, reportFile);
            Usage u = finish(r);
            std::ifstream in(reportFile);
            std::string report((std::istreambuf_iterator<char>(in)), {});
            std::remove(reportFile);
            double cpu = reportFigure(report, "cpuMsPerFrame"),
                   p95 = reportFigure(report, "intervalP95Ms"),
                   own = reportFigure(report, "peakRssMb");
            // The game's own: "auto" asks a child process what draws at a first start.
            if (own > 0) u.peakMb = own;
            if (!u.ok || cpu < 0) {
                std::printf("%-6s %-9s the game did not run\n", level.c_str(), size.c_str());
                continue;
            }
            bool small = size == "1280x720";
            bool within = cpu <= (small ? 3 : 6) && p95 <= 20 && u.peakMb <= 100;
            std::printf("%-6s %-9s %9.2f %9.1f %8.0f   %s\n", level.c_str(), size.c_str(), cpu, p95,
                        u.peakMb, within ? "within" : "OVER");
        }
}

}  // namespace

int main(int argc, char** argv) {
    // --menu-seconds S of idle menu measured (= 10, 0 skips it); --only software|accelerated;
    // --interpolation on|off for the play frames. --levels [F0,D8,...] prints the table of race
    // levels instead (all of them without a list), with --renderer NAME (= software), --size WxH
    // (= both sizes), --frames N (= 360) and --autopilot (the autopilot drives; gas is held
    // otherwise, and a redesigned level may then end in its failure panel). --startup prints the
    // time to the first menu frame instead.
    double seconds = 10;
    std::string only, levelList, renderer = "software", size;
    bool levels = false, startup = false, autopilot = false;
    int frames = 360;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        bool more = i + 1 < argc;
        if (a == "--menu-seconds" && more) seconds = std::atof(argv[++i]);
        if (a == "--only" && more) only = argv[++i];
        if (a == "--interpolation" && more) interpolation = argv[++i];
        if (a == "--renderer" && more) renderer = argv[++i];
        if (a == "--size" && more) size = argv[++i];
        if (a == "--frames" && more) frames = std::max(120, std::atoi(argv[++i]));
        if (a == "--startup") startup = true;
        if (a == "--autopilot") autopilot = true;
        if (a == "--levels") {
            levels = true;
            if (more && argv[i + 1][0] != '-') levelList = argv[++i];
        }
    }
    if (!std::getenv("DISPLAY")) {
        std::printf("skipped (no display; run under xvfb-run -a)\n");
        return 0;
    }
    gameBinary =
        (std::filesystem::canonical("/proc/self/exe").parent_path().parent_path() / "torque-trails")
            .string();
    if (startup) {
        for (const char* r : {"auto", "software"})
            for (bool remembered : {false, true}) startUp(r, remembered, 7);
        return 0;
    }
    if (levels) {
        std::vector<std::string> names;
        std::stringstream list(levelList);
        for (std::string name; std::getline(list, name, ',');)
            if (!name.empty()) names.push_back(name);
        if (names.empty())
            names = raceLevels(engine::Content::defaultRoot() + "/scenes/catalogue.json");
        std::vector<std::string> sizes = {"1280x720", "2340x1080"};
        if (!size.empty()) sizes = {size};
        levelTable(names, renderer, sizes, frames, autopilot);
        return 0;
    }
    for (const char* r : {"software", "accelerated"}) {
        if (!only.empty() && only != r) continue;
        if (seconds > 0) menuIdle(r, seconds);  // 0: the play frames only
        bool software = std::string(r) == "software";
        playFrame(r, "1280x720", software ? 3 : 0);
        playFrame(r, "2340x1080", software ? 6 : 0);
    }
    std::printf("goal: peak memory in play under 100 MB at 2340x1080\n");
    return 0;
}
