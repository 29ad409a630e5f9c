#pragma once
// Runs the real game executable headless and reads its --report line.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <unistd.h>

#include <nlohmann/json.hpp>

namespace gametest {

struct RunResult {
    int exitCode = -1;
    nlohmann::json report;  // null when no report line was printed
    std::string output;
    std::string errors;  // what it wrote to stderr
};

// `headless` false: a real window, on SDL's dummy video driver (no screen needed).
// `env`: variables set for the game alone ("LANG=de_DE.UTF-8").
inline RunResult runGame(const std::string& args, bool headless = true,
                         const std::string& env = "") {
    char errorsFile[] = "/tmp/tt-stderr-XXXXXX";
    int fd = mkstemp(errorsFile);
    if (fd >= 0) close(fd);
    std::string cmd = env + " SDL_VIDEODRIVER=dummy ALSOFT_DRIVERS=null '" + TT_GAME_BINARY + "'" +
                      (headless ? " --headless" : "") + " --report " + args + " 2>'" + errorsFile +
                      "'";
    RunResult r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    char buf[4096];
    while (std::fgets(buf, sizeof buf, p)) r.output += buf;
    int status = pclose(p);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    {
        std::ifstream in(errorsFile);
        r.errors.assign(std::istreambuf_iterator<char>(in), {});
    }
    std::remove(errorsFile);
    // The report is the last line that starts a JSON object.
    std::size_t end = r.output.find_last_not_of('\n');
    if (end == std::string::npos) return r;
    std::size_t start = r.output.rfind('\n', end);
    start = start == std::string::npos ? 0 : start + 1;
    if (r.output[start] == '{')
        r.report = nlohmann::json::parse(r.output.substr(start, end - start + 1), nullptr, false);
    return r;
}

// A fresh folder under the system's temporary folder, removed with the object.
struct TempDir {
    std::filesystem::path path;
    TempDir() {
        char tmpl[] = "/tmp/tt-test-XXXXXX";
        path = mkdtemp(tmpl);
    }
    ~TempDir() { std::filesystem::remove_all(path); }
    std::string str() const { return path.string(); }
};

}  // namespace gametest
