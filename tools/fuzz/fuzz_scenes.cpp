// Content fuzzer: damages the shipped scene and template files, the other JSON content the game
// reads (settings, physics materials and settings, key and pad maps, animations) and the data
// folder's window settings (see SceneMutator), and runs the game on each damaged copy in a child
// process for a few frames: headless, or in a window on SDL's dummy driver for the window settings,
// which only a windowed start reads. A child that dies of a
// signal, throws past the game, trips a sanitizer or outlives its time is a failure, reported with
// the seed and mutation index that make it again.
//
//   fuzz_scenes [--seed S] [--count N] [--first I] [--jobs J] [--timeout SEC] [--frames F]
//               [--keep DIR] [--verbose]
//
// Exit status 0 when every run ended in a game result (ran, or refused the file), 1 otherwise.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "GameModule.hpp"
#include "SceneMutator.hpp"
#include "app/Application.hpp"
#include "core/Content.hpp"

namespace fs = std::filesystem;
using fuzz::SceneMutator;
using nlohmann::json;

namespace {

// Seed, first and count decide which damage is made; jobs, timeout and frames decide only how it
// is run. The same seed and index therefore give the same file with any number of jobs.
struct Options {
    std::uint64_t seed = 1;
    long count = 100;
    long first = 0;
    int jobs = 2;
    double timeout = 10;
    int frames = 30;
    std::string keep;
    bool verbose = false;
};

// A file to damage and the scene to run it in.
struct Target {
    std::string file;   // content-relative, or data-folder-relative when `inData`
    std::string scene;  // catalogue name
    std::string text;
    bool inData = false;
};

// What a windowed start finds in the data folder after a player resized the window.
const char* WindowSettingsFile = "settings.json";
const char* WindowSettingsText =
    R"({"window": {"width": 900, "height": 500, "fullscreen": false}, "kept": [1, "two"]})";

// A file that cannot be opened gives an empty string rather than an error; for JSON the parse that
// follows then throws.
std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void writeFile(const fs::path& p, const std::string& text) {
    // The unnamed stream closes at the end of the statement, so the file is complete on disk
    // before a child is started to read it.
    std::ofstream(p, std::ios::binary | std::ios::trunc) << text;
}

// Gathers values and keys alike, at every depth, because a template may be named in either place.
void strings(const json& v, std::set<std::string>& out) {
    if (v.is_string()) out.insert(v.get<std::string>());
    if (v.is_structured())
        for (auto& e : v) strings(e, out);
    if (v.is_object())
        for (auto& [k, e] : v.items()) out.insert(k);
}

// Content files read once per run rather than per scene, with the scene that reads them.
void addSettingsFiles(const fs::path& root, std::vector<Target>& out) {
    for (auto [folder, scene] : {std::pair{"settings", "F0"}, std::pair{"physics", "F0"},
                                 std::pair{"animations", "MainMenu"}}) {
        std::vector<std::string> files;
        for (auto& e : fs::directory_iterator(root / folder))
            if (e.path().extension() == ".json")
                files.push_back(fs::relative(e.path(), root).string());
        std::sort(files.begin(), files.end());
        for (const std::string& rel : files) out.push_back({rel, scene, readFile(root / rel)});
    }
    out.push_back({WindowSettingsFile, "F0", WindowSettingsText, true});
}

// Every scene and template, each template with a scene that reaches it through template names
// (placements and script fields alike), so its damage is loaded.
std::vector<Target> targets(const fs::path& root, std::vector<std::string>& names) {
    json catalogue = json::parse(readFile(root / "scenes/catalogue.json"));
    std::map<std::string, std::set<std::string>> mentions;  // file -> strings in it
    std::vector<Target> out;
    std::vector<std::string> templates;
    for (auto& e : fs::recursive_directory_iterator(root / "templates"))
        if (e.path().extension() == ".json") {
            std::string rel = fs::relative(e.path(), root).string();
            templates.push_back(rel.substr(10, rel.size() - 15));  // "templates/" ... ".json"
        }
    std::sort(templates.begin(), templates.end());
    auto mentionsOf = [&](const std::string& rel) -> const std::set<std::string>& {
        auto it = mentions.find(rel);
        if (it == mentions.end()) {
            it = mentions.emplace(rel, std::set<std::string>()).first;
            strings(json::parse(readFile(root / rel)), it->second);
        }
        return it->second;
    };
    std::map<std::string, std::string> sceneOf;  // template -> first scene reaching it
    for (auto& [scene, file] : catalogue["scenes"].items()) {
        std::string rel = "scenes/" + file.get<std::string>();
        out.push_back({rel, scene, readFile(root / rel)});
        std::vector<std::string> todo{rel};
        std::set<std::string> seen;
        while (!todo.empty()) {
            std::string f = todo.back();
            todo.pop_back();
            for (const std::string& t : templates)
                if (mentionsOf(f).count(t) && seen.insert(t).second) {
                    sceneOf.emplace(t, scene);
                    todo.push_back("templates/" + t + ".json");
                }
        }
    }
    for (const std::string& t : templates) {
        std::string rel = "templates/" + t + ".json";
        auto it = sceneOf.find(t);
        out.push_back({rel, it == sceneOf.end() ? "F0" : it->second, readFile(root / rel)});
        names.push_back(t);
    }
    addSettingsFiles(root, out);
    return out;
}

// One child: the game on a scratch copy of the content folder, headless unless `windowed`.
int runChild(const std::string& root, const std::string& scene, const std::string& frames,
             const std::string& dataDir, bool windowed) {
    engine::Content::setDefaultRoot(root);
    game::registerGame();
    std::string sceneArg = scene, framesArg = frames, dataArg = dataDir;
    // Every frame is drawn (a headless run draws only for a screenshot), on a small screen: the
    // damaged sizes reach the renderer too.
    std::string shotArg = dataDir + "/shot.png";
    std::vector<const char*> args = {"torque-trails", "--scene",         sceneArg.c_str(),
                                     "--frames",      framesArg.c_str(), "--data-dir",
                                     dataArg.c_str(), "--size",          "320x180",
                                     "--screenshot",  shotArg.c_str()};
    if (!windowed) args.insert(args.begin() + 1, "--headless");
    std::vector<char*> argv;
    for (const char* a : args) argv.push_back(const_cast<char*>(a));
    try {
        return engine::runApplication(int(argv.size()), argv.data());
    } catch (const std::exception& e) {
        std::cerr << "fuzz: uncaught exception: " << e.what() << std::endl;
        return 3;
    }
}

// One place for a child to run, used again and again. A pid of 0 means the slot is free; otherwise
// the remaining fields describe the run in progress.
struct Slot {
    fs::path dir;  // holds content/, data/ and log.txt
    pid_t pid = 0;
    long index = -1;
    const Target* target = nullptr;
    std::string description;
    std::string mutated;
    std::chrono::steady_clock::time_point started;
    // Remembers that the timeout ended the child, since a SIGKILL alone would look like a crash.
    bool killed = false;
};

pid_t launch(Slot& s, const std::string& self, const Options& o) {
    fs::remove_all(s.dir / "data");
    fs::create_directories(s.dir / "data");
    if (s.target->inData) writeFile(s.dir / "data" / s.target->file, s.mutated);
    pid_t pid = fork();
    if (pid != 0) return pid;
    int log = open((s.dir / "log.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(log, 1);
    dup2(log, 2);
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("ALSOFT_DRIVERS", "null", 0);
    // Sanitizers report with their own exit codes, so a report is told from a refused file.
    setenv("ASAN_OPTIONS", "exitcode=86:detect_leaks=1:abort_on_error=0", 0);
    setenv("UBSAN_OPTIONS", "exitcode=87:print_stacktrace=1:halt_on_error=1", 0);
    std::string root = (s.dir / "content").string(), data = (s.dir / "data").string();
    std::string frames = std::to_string(o.frames);
    execl(self.c_str(), self.c_str(), "--run", root.c_str(), s.target->scene.c_str(),
          frames.c_str(), data.c_str(), s.target->inData ? "windowed" : "headless",
          static_cast<char*>(nullptr));
    _exit(127);
}

// "" for a run that ended in a game result, else what went wrong.
std::string verdict(int status, bool killed, const std::string& log, double timeout) {
    // The order of the checks matters. A timed-out child died of a signal, and an unhandled
    // exception aborts with one, so both would be called crashes if the signal were looked at
    // first.
    auto has = [&](const char* s) { return log.find(s) != std::string::npos; };
    if (killed) return "hang (over " + std::to_string(int(timeout)) + " s)";
    if (has("ERROR: AddressSanitizer") || has("ERROR: LeakSanitizer") || has("runtime error:") ||
        (WIFEXITED(status) && (WEXITSTATUS(status) == 86 || WEXITSTATUS(status) == 87)))
        return "sanitizer report";
    if (has("terminate called") || has("fuzz: uncaught exception") ||
        (WIFEXITED(status) && WEXITSTATUS(status) == 3))
        return "uncaught exception";
    if (WIFSIGNALED(status)) return std::string("crash (") + strsignal(WTERMSIG(status)) + ")";
    // Status 0 means the game ran and 1 that it refused the file; both are proper answers to
    // damaged content.
    if (WIFEXITED(status) && WEXITSTATUS(status) <= 1) return "";
    return "exit status " + std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1);
}

// The lines of a log worth showing: the sanitizer's or the abort's, else its end.
std::string excerpt(const std::string& log) {
    std::vector<std::string> lines;
    std::istringstream in(log);
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    // The first telling line wins and up to 12 lines are shown from there, each cut to 300
    // characters.
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i].find("ERROR:") != std::string::npos ||
            lines[i].find("runtime error:") != std::string::npos ||
            lines[i].find("terminate called") != std::string::npos ||
            lines[i].find("Assertion") != std::string::npos) {
            std::string out;
            for (std::size_t k = i; k < std::min(lines.size(), i + 12); ++k)
                out += "    " + lines[k].substr(0, 300) + "\n";
            return out;
        }
    std::string out;
    // The comparison keeps the unsigned subtraction from wrapping: 10 lines start at 6, 3 lines
    // start at 0.
    for (std::size_t k = lines.size() > 4 ? lines.size() - 4 : 0; k < lines.size(); ++k)
        out += "    " + lines[k].substr(0, 300) + "\n";
    return out;
}

bool parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Moves the loop's own index on, so the value is not read as an option next time round. A
        // missing value becomes an empty string, which the number conversions reject by throwing.
        auto next = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
        try {
            if (a == "--seed")
                o.seed = std::stoull(next());
            else if (a == "--count")
                o.count = std::stol(next());
            else if (a == "--first")
                o.first = std::stol(next());
            else if (a == "--jobs")
                o.jobs = std::max(1, std::stoi(next()));
            else if (a == "--timeout")
                o.timeout = std::stod(next());
            else if (a == "--frames")
                o.frames = std::stoi(next());
            else if (a == "--keep")
                o.keep = next();
            else if (a == "--verbose")
                o.verbose = true;
            else
                return false;
        } catch (const std::exception&) {
            return false;
        }
    }
    // A job count below 1 was raised to 1 above; these values are refused instead.
    return o.count >= 0 && o.first >= 0 && o.timeout > 0 && o.frames > 0;
}

class Fuzzer {
  public:
    Fuzzer(const Options& o, std::string self) : o_(o), self_(std::move(self)) {
        fs::path shipped = engine::Content::defaultRoot();
        targets_ = targets(shipped, names_);
        // The process id in the name keeps two fuzzers running side by side out of each other's
        // folders.
        scratch_ = fs::temp_directory_path() / ("tt-fuzz-" + std::to_string(getpid()));
        slots_.resize(std::size_t(o.jobs));
        for (std::size_t j = 0; j < slots_.size(); ++j) {
            slots_[j].dir = scratch_ / std::to_string(j);
            fs::create_directories(slots_[j].dir);
            // A full copy for each slot, because children run at the same time and must not load
            // the damage meant for another.
            fs::copy(shipped, slots_[j].dir / "content", fs::copy_options::recursive);
        }
        if (!o.keep.empty()) fs::create_directories(o.keep);
    }
    ~Fuzzer() {
        // The form with an error code does not throw for a file that cannot be removed, which in a
        // destructor would end the program.
        std::error_code ec;
        fs::remove_all(scratch_, ec);
    }

    int run() {
        SceneMutator mutator(names_);
        // The range is half open: first 40 with count 1 runs index 40 alone.
        long next = o_.first, end = o_.first + o_.count, busy = 0;
        // Goes on after the last index has been handed out, until every child still running has
        // been collected.
        while (next < end || busy > 0) {
            for (Slot& s : slots_)
                if (s.pid == 0 && next < end) {
                    start(s, mutator, next++);
                    ++busy;
                }
            // Polling does not block, so without this short sleep the loop would take a whole
            // processor from the children.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            for (Slot& s : slots_)
                if (s.pid != 0 && poll(s)) --busy;
        }
        std::cout << "fuzz: seed " << o_.seed << ", mutations " << o_.first << ".." << end - 1
                  << ": " << o_.count << " runs, " << counts_["ran"] << " ran, "
                  << counts_["refused"] << " refused, " << failures_ << " failed";
        for (auto& [kind, n] : counts_)
            if (kind != "ran" && kind != "refused") std::cout << "; " << kind << ": " << n;
        std::cout << std::endl;
        // A refused file is no failure, so a run in which every file was refused still returns 0.
        return failures_ == 0 ? 0 : 1;
    }

  private:
    void start(Slot& s, const SceneMutator& mutator, long index) {
        s.index = index;
        s.target = &targets_[std::size_t(mix(index) % targets_.size())];
        SceneMutator::Result r = mutator.mutate(s.target->text, mix(index) >> 8);
        s.description = r.description;
        s.mutated = std::move(r.text);
        if (!s.target->inData) writeFile(s.dir / "content" / s.target->file, s.mutated);
        s.killed = false;
        s.started = std::chrono::steady_clock::now();
        s.pid = launch(s, self_, o_);
    }

    // Scrambles seed and index together, so that neighbouring indexes land on unrelated targets
    // and seeds.
    std::uint64_t mix(long index) const {
        std::uint64_t z =
            o_.seed * 0x9E3779B97F4A7C15ull + std::uint64_t(index) * 0xD1B54A32D192ED03ull;
        z = (z ^ (z >> 31)) * 0xBF58476D1CE4E5B9ull;
        return z ^ (z >> 29);
    }

    // True once the slot's child is done and reported.
    bool poll(Slot& s) {
        int status = 0;
        pid_t done = waitpid(s.pid, &status, WNOHANG);
        if (done == 0) {
            double age =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - s.started).count();
            if (age > o_.timeout && !s.killed) {
                kill(s.pid, SIGKILL);
                s.killed = true;
            }
            return false;
        }
        std::string log = readFile(s.dir / "log.txt");
        std::string bad = verdict(status, s.killed, log, o_.timeout);
        if (bad.empty()) {
            ++counts_[WEXITSTATUS(status) == 0 ? "ran" : "refused"];
            if (o_.verbose)
                std::cout << "fuzz: #" << s.index << " " << s.target->file << ": "
                          << (WEXITSTATUS(status) == 0 ? "ran" : "refused") << std::endl;
        } else {
            report(s, bad, log);
        }
        if (!s.target->inData) writeFile(s.dir / "content" / s.target->file, s.target->text);
        s.pid = 0;
        return true;
    }

    void report(const Slot& s, const std::string& bad, const std::string& log) {
        ++failures_;
        // Counts by the first word, so "hang (over 10 s)" goes under "hang" and crashes from
        // different signals share one entry.
        ++counts_[bad.substr(0, bad.find(' '))];
        std::cout << "FUZZ FAILURE: " << bad << ": seed " << o_.seed << " mutation " << s.index
                  << ": " << s.target->file << " (scene " << s.target->scene
                  << "): " << s.description.substr(0, 400) << "\n"
                  << excerpt(log) << "  again: fuzz_scenes --seed " << o_.seed << " --first "
                  << s.index << " --count 1 --keep DIR" << std::endl;
        if (!o_.keep.empty()) {
            std::string stem = "seed" + std::to_string(o_.seed) + "-" + std::to_string(s.index);
            std::string flat = s.target->file;
            // Slashes become underscores, so "scenes/a.json" is kept as "scenes_a.json" and the
            // folder needs no subfolders.
            std::replace(flat.begin(), flat.end(), '/', '_');
            writeFile(fs::path(o_.keep) / (stem + "-" + flat), s.mutated);
            writeFile(fs::path(o_.keep) / (stem + ".log"), log);
        }
    }

    Options o_;
    std::string self_;
    std::vector<std::string> names_;
    // Slots point into this list, so it must not change after the constructor has filled it.
    std::vector<Target> targets_;
    fs::path scratch_;
    std::vector<Slot> slots_;
    std::map<std::string, long> counts_;
    long failures_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc == 7 && std::string(argv[1]) == "--run")
        return runChild(argv[2], argv[3], argv[4], argv[5], std::string(argv[6]) == "windowed");
    Options o;
    if (!parse(argc, argv, o)) {
        std::cerr << "usage: fuzz_scenes [--seed S] [--count N] [--first I] [--jobs J] "
                     "[--timeout SEC] [--frames F] [--keep DIR] [--verbose]\n";
        return 2;
    }
    std::error_code ec;
    std::string self = fs::read_symlink("/proc/self/exe", ec).string();
    if (ec) self = argv[0];
    Fuzzer fuzzer(o, self);
    return fuzzer.run();
}
