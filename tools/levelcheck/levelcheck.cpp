// The level checker: plays levels with the game's autopilot, each in a headless game of its own
// with a fresh store, several at once, and prints one line per level. Exits 1 when a level was
// not won, 2 for a bad command line.
//
//   levelcheck [--levels F0,C,I3,...] [--vehicle NAME --upgrades BSMJ] [--jobs N]
//              [--game PATH] [--times FILE]
//
// Without --vehicle each level gets the vehicle a player is likely to have by then: the Jeep at
// upgrade level 0 for the first three levels of each world, a mid-game vehicle (the Buggy at
// upgrade level 4) for the rest.
#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>
#include <nlohmann/json.hpp>

namespace {

// The position in this list is the number check passes to the game as the store's vehicle value,
// so reordering would start other vehicles. The name is itself a store key, the one that takes the
// upgrades.
const std::array<const char*, 10> Vehicles = {
    "Jeep",      "Trucktor", "Army",         "Buggy",        "RedCar",
    "SuperJeep", "Electric", "SuperCharger", "MonsterTruck", "Train"};

// Levels are numbered from 0, so {'F', 10} stands for F0 to F9.
struct World {
    char letter;
    int levels;
};
const std::array<World, 4> Worlds = {{{'F', 10}, {'C', 9}, {'I', 9}, {'D', 9}}};

// The vehicle of the later levels when none is named: bought and upgraded half way.
constexpr const char* MidGameVehicle = "Buggy";
// Same digit order as Job::upgrades.
constexpr const char* MidGameUpgrades = "4444";
constexpr int FirstLevelsOnTheJeep = 3;

struct Job {
    std::string level;
    std::string vehicle;
    std::string upgrades;  // boost, suspension, motor, jump: four digits 0..9
};

// The defaults describe a run that gave no usable report: not won, all figures zero. A run can
// have ran set and still carry no times, when its report has none.
struct Outcome {
    bool ran = false;
    bool won = false;
    std::string how;  // "won", "Driver Down", "TIMES UP", or what went wrong
    double used = 0, allowed = 0, spare = 0;  // seconds
    int gold = 0, flips = 0;
};

// vehicle stays empty unless named, which is how jobFor knows to pick one by level; upgrades
// counts only together with a named vehicle.
struct Options {
    std::vector<std::string> levels;
    std::string vehicle, upgrades = "0000";
    int jobs = 6;
    std::string game = TT_GAME_BINARY;
    std::string times;
};

// World by world, in index order. The braces build a two-character string from the letter and the
// digit, so a world can hold ten levels at most.
std::vector<std::string> allLevels() {
    std::vector<std::string> out;
    for (const World& w : Worlds)
        for (int i = 0; i < w.levels; ++i)
            out.push_back({w.letter, static_cast<char>('0' + i)});  // every index is one digit
    return out;
}

bool isLevel(const std::string& name) {
    auto all = allLevels();
    return std::find(all.begin(), all.end(), name) != all.end();
}

// Exact, case-sensitive match; -1 for an unknown name, which parseOptions turns into an error
// before a job is made.
int vehicleIndex(const std::string& name) {
    for (std::size_t i = 0; i < Vehicles.size(); ++i)
        if (name == Vehicles[i]) return static_cast<int>(i);
    return -1;
}

// Exactly four, because check appends the digits to a single number in which each one counts by
// its place.
bool validUpgrades(const std::string& u) {
    return u.size() == 4 &&
           std::all_of(u.begin(), u.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// "F0,C,I3": level names, or a world letter for all of its levels.
bool parseLevels(const std::string& text, std::vector<std::string>& out, std::string& error) {
    std::stringstream list(text);
    std::string item;
    // An empty item between commas, as in "F0,,C1", is neither a level nor a world and ends in the
    // error below. A comma at the very end yields no further item and is accepted.
    while (std::getline(list, item, ',')) {
        bool world =
            item.size() == 1 && std::any_of(Worlds.begin(), Worlds.end(),
                                            [&](const World& w) { return w.letter == item[0]; });
        if (world) {
            // Appends to out, so a second --levels adds to the first instead of replacing it.
            for (const std::string& l : allLevels())
                if (l[0] == item[0]) out.push_back(l);
        } else if (isLevel(item)) {
            out.push_back(item);
        } else {
            error = "--levels: '" + item +
                    "' is neither a level (F0..F9, C0..C8, I0..I8, D0..D8) nor a world letter";
            return false;
        }
    }
    if (out.empty()) error = "--levels needs at least one level";
    return !out.empty();
}

bool parseOptions(int argc, char** argv, Options& o, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Each option takes a value, so this is tested before the name is looked at: an unknown
        // option in last place is reported as needing a value. An empty value counts as missing.
        if (i + 1 >= argc || argv[i + 1][0] == '\0') {
            error = a + " needs a value";
            return false;
        }
        std::string v = argv[++i];
        if (a == "--levels") {
            if (!parseLevels(v, o.levels, error)) return false;
        } else if (a == "--vehicle") {
            if (vehicleIndex(v) < 0) {
                error = "--vehicle: '" + v + "' is none of the ten vehicles";
                return false;
            }
            o.vehicle = v;
        } else if (a == "--upgrades") {
            if (!validUpgrades(v)) {
                error = "--upgrades takes four digits (boost, suspension, motor, jump), not '" + v +
                        "'";
                return false;
            }
            o.upgrades = v;
        } else if (a == "--jobs") {
            // atoi gives 0 for text that doesn't begin with a number, which the range test then
            // rejects.
            o.jobs = std::atoi(v.c_str());
            if (o.jobs < 1 || o.jobs > 64) {
                error = "--jobs takes 1 to 64, not '" + v + "'";
                return false;
            }
        } else if (a == "--game") {
            o.game = v;
        } else if (a == "--times") {
            o.times = v;
        } else {
            error = "unknown option '" + a + "'";
            return false;
        }
    }
    if (o.levels.empty()) o.levels = allLevels();
    return true;
}

// A named vehicle goes to every level. Otherwise the digit decides: F2 gets the Jeep at 0000, F3
// the Buggy at 4444.
Job jobFor(const std::string& level, const Options& o) {
    if (!o.vehicle.empty()) return {level, o.vehicle, o.upgrades};
    int index = level[1] - '0';
    if (index < FirstLevelsOnTheJeep) return {level, "Jeep", "0000"};
    return {level, MidGameVehicle, MidGameUpgrades};
}

// Blocks until the command closes its output and ends. The exit status is not looked at; a command
// that can't be started gives an empty string, which ends up as "no report".
std::string runAndRead(const std::string& command) {
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return out;
    char buf[4096];
    std::size_t n;
    while ((n = fread(buf, 1, sizeof buf, pipe)) > 0) out.append(buf, n);
    pclose(pipe);
    return out;
}

// Takes the first line that begins with a brace and skips other output before it. Parsing is told
// not to throw: broken JSON comes back as a discarded value, which is no object, so readOutcome
// treats it like a missing report.
nlohmann::json reportIn(const std::string& output) {
    std::stringstream lines(output);
    std::string line;
    while (std::getline(lines, line))
        if (!line.empty() && line[0] == '{') return nlohmann::json::parse(line, nullptr, false);
    return nullptr;
}

// A missing or non-numeric entry counts as 0.
int intAt(const nlohmann::json& j, const char* key) {
    return j.is_object() && j.contains(key) && j[key].is_number() ? j[key].get<int>() : 0;
}

Outcome readOutcome(const nlohmann::json& r) {
    Outcome o;
    if (!r.is_object() || !r.contains("run")) {
        o.how = "no report";
        return o;
    }
    o.ran = true;
    const auto& run = r["run"];
    if (!run["TimeAlowed"].is_number() || !run["AcctualTime"].is_number()) {
        o.how = "no finish flag";
        return o;
    }
    // The report is in minutes, Outcome in seconds, and AcctualTime is read as the time left over.
    // With TimeAlowed 1.5 and AcctualTime 0.25, allowed is 90, spare 15 and used 75.
    o.allowed = run["TimeAlowed"].get<double>() * 60;
    o.spare = run["AcctualTime"].get<double>() * 60;
    o.used = o.allowed - o.spare;
    o.won = run["MissionStatusText"] == "Mission Completed";
    o.how = o.won                       ? "won"
            : run["Status"].is_string() ? run["Status"].get<std::string>()
                                        : "not decided";
    o.gold = intAt(r["signals"], "WinFlag.GoldCollected");
    // The flips are read from the store, and count this run alone because check gives the game an
    // empty data directory.
    o.flips = intAt(r["store"], "BackFlipsCount") + intAt(r["store"], "FrontFlipCount");
    return o;
}

Outcome check(const Job& job, const Options& o) {
    // Process id and level in the name keep apart the games running side by side, and those of
    // another levelcheck running at the same time.
    std::string dir = (std::filesystem::temp_directory_path() /
                       ("levelcheck-" + std::to_string(getpid()) + "-" + job.level))
                          .string();
    // An earlier process with the same id may have been stopped before it cleaned up; its store
    // must not leak into this run.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    std::ostringstream command;
    // The 1 in front keeps leading zeros in place: the Buggy at 4444 becomes vehicle=3 and
    // Buggy=14444, the Jeep at 0000 becomes Jeep=10000. The quotes let paths contain spaces. popen
    // captures standard output only, so the game's error output is dropped to keep it out of the
    // table.
    command << "'" << o.game << "' --scene " << job.level
            << " --autopilot --headless --report --data-dir '" << dir
            << "' --store vehicle=" << vehicleIndex(job.vehicle) << " --store " << job.vehicle
            << "=1" << job.upgrades << " 2>/dev/null";
    Outcome out = readOutcome(reportIn(runAndRead(command.str())));
    std::filesystem::remove_all(dir);
    return out;
}

void printTable(const std::vector<Job>& jobs, const std::vector<Outcome>& outcomes) {
    std::printf("%-6s %-12s %-8s %-12s %8s %8s %8s %6s %6s\n", "level", "vehicle", "upgrades",
                "result", "used s", "allowed", "spare s", "gold", "flips");
    // outcomes[i] belongs to jobs[i], so rows follow the order asked for, not the order in which
    // the games ended.
    for (std::size_t i = 0; i < jobs.size(); ++i) {
        const Outcome& r = outcomes[i];
        std::printf("%-6s %-12s %-8s %-12s %8.1f %8.1f %8.1f %6d %6d\n", jobs[i].level.c_str(),
                    jobs[i].vehicle.c_str(), jobs[i].upgrades.c_str(), r.how.c_str(), r.used,
                    r.allowed, r.spare, r.gold, r.flips);
    }
}

// One object keyed by level, with times rounded to hundredths (41.237 becomes 41.24). Levels not
// won are written too, with won false.
void writeTimes(const std::string& path, const std::vector<Job>& jobs,
                const std::vector<Outcome>& outcomes) {
    nlohmann::json t = nlohmann::json::object();
    for (std::size_t i = 0; i < jobs.size(); ++i)
        t[jobs[i].level] = {{"won", outcomes[i].won},
                            {"seconds", std::round(outcomes[i].used * 100) / 100},
                            {"vehicle", jobs[i].vehicle},
                            {"upgrades", jobs[i].upgrades}};
    std::ofstream(path) << t.dump(1) << "\n";
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    std::string error;
    if (!parseOptions(argc, argv, o, error)) {
        std::cerr << "levelcheck: " << error << "\n";
        return 2;
    }
    std::vector<Job> jobs;
    for (const std::string& level : o.levels) jobs.push_back(jobFor(level, o));
    // Sized before the threads start, so slots never move and each worker can write its own
    // without a lock.
    std::vector<Outcome> outcomes(jobs.size());

    auto started = std::chrono::steady_clock::now();
    std::atomic<std::size_t> next{0};
    std::vector<std::thread> workers;
    for (int w = 0; w < std::min<int>(o.jobs, static_cast<int>(jobs.size())); ++w)
        workers.emplace_back([&] {
            // The atomic increment hands each index to one worker. With 3 jobs and 2 workers, 0, 1
            // and 2 are claimed, then 3 and 4 end the two loops. A slow level holds up only its
            // own worker.
            for (std::size_t i; (i = next++) < jobs.size();) outcomes[i] = check(jobs[i], o);
        });
    // The outcomes may be read only once all workers have ended.
    for (auto& t : workers) t.join();
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

    printTable(jobs, outcomes);
    if (!o.times.empty()) writeTimes(o.times, jobs, outcomes);
    // Runs without a report or finish flag count as lost too.
    int lost = static_cast<int>(
        std::count_if(outcomes.begin(), outcomes.end(), [](const Outcome& r) { return !r.won; }));
    std::printf("%zu levels checked in %.1f s wall time, %d jobs at once: %d won, %d not won\n",
                jobs.size(), wall, o.jobs, static_cast<int>(jobs.size()) - lost, lost);
    return lost == 0 ? 0 : 1;
}
