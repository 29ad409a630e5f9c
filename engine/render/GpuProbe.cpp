/*
 * Finds the GL renderer's name while keeping the driver out of this process. name() first compares
 * the driver identity with the one in the settings file, and on a mismatch forks a child that
 * sends the name back through a pipe. An empty name is a valid answer, while nullopt means that
 * nothing was learnt; the two are kept apart until name() returns.
 */
#include "render/GpuProbe.hpp"

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

#ifndef __EMSCRIPTEN__
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <nlohmann/json.hpp>

#include "core/Log.hpp"
#include "platform/SettingsFile.hpp"

namespace engine {

namespace {

constexpr const char* Part = "the renderer found";

}  // namespace

std::string GpuProbe::currentGlName() {
    using GetString = const unsigned char* (*)(unsigned);
    // GL is reached through a looked-up pointer, so nothing here links to it; a null pointer or a
    // null name both end as an empty string.
    auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    constexpr unsigned GlRenderer = 0x1F01;
    const unsigned char* name = get ? get(GlRenderer) : nullptr;
    return name ? reinterpret_cast<const char*>(name) : "";
}

namespace {

#ifndef __EMSCRIPTEN__
// In the child: the name on `out`, then gone without running anything of the parent's exit.
[[noreturn]] void answer(int out) {
    std::string name;
    // Each failed step leaves the name empty, which the parent reads as a machine without GL.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
        SDL_Window* w = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        SDL_GLContext gl = w ? SDL_GL_CreateContext(w) : nullptr;
        if (gl) name = GpuProbe::currentGlName();
    }
    // A pipe may take fewer bytes than offered, so the rest is sent from where the last write
    // stopped.
    for (std::size_t at = 0; at < name.size();) {
        ssize_t n = write(out, name.data() + at, name.size() - at);
        if (n <= 0) break;
        at += std::size_t(n);
    }
    _exit(0);
}
#endif

}  // namespace

// The parts are joined into one string compared as a whole, such as "DISPLAY=:0;card0:i915;", so a
// change in one of them makes the remembered name stale. Unset variables add nothing.
std::string GpuProbe::driverIdentity() {
    std::string id;
    for (const char* var :
         {"SDL_VIDEODRIVER", "DISPLAY", "WAYLAND_DISPLAY", "LIBGL_ALWAYS_SOFTWARE",
          "GALLIUM_DRIVER", "MESA_LOADER_DRIVER_OVERRIDE", "DRI_PRIME", "__GLX_VENDOR_LIBRARY_NAME",
          "__EGL_VENDOR_LIBRARY_FILENAMES", "LIBGL_DRIVERS_PATH", "SDL_VIDEO_GL_DRIVER"})
        if (const char* v = std::getenv(var)) id += std::string(var) + "=" + v + ";";
    namespace fs = std::filesystem;
    // With an error code a missing directory gives an empty listing instead of an exception.
    std::error_code ec;
    for (const auto& node : fs::directory_iterator("/sys/class/drm", ec)) {
        // An entry without a driver link still counts, with nothing after its colon.
        fs::path driver = fs::read_symlink(node.path() / "device" / "driver", ec);
        id += node.path().filename().string() + ":" + (ec ? "" : driver.filename().string()) + ";";
    }
    if (fs::exists("/dev/nvidia0", ec)) id += "nvidia0;";
    auto written = fs::last_write_time("/etc/ld.so.cache", ec);
    if (!ec)
        id += "libs@" + std::to_string(static_cast<long long>(written.time_since_epoch().count()));
    return id;
}

std::optional<std::string> GpuProbe::remembered(const std::string& settingsFile,
                                                const std::string& identity) {
    if (settingsFile.empty()) return std::nullopt;
    bool present = false;
    nlohmann::json doc = SettingsFile::read(settingsFile, present, Part);
    auto found = doc.find("renderer");
    if (found == doc.end() || !found->is_object()) return std::nullopt;
    // Both keys are checked for presence and type before use, so a hand-edited file leads to a new
    // question rather than an exception.
    auto driver = found->find("driver"), gpu = found->find("gpu");
    if (driver == found->end() || gpu == found->end() || !driver->is_string() ||
        !gpu->is_string() || driver->get<std::string>() != identity)
        return std::nullopt;
    return gpu->get<std::string>();
}

bool GpuProbe::remember(const std::string& settingsFile, const std::string& identity,
                        const std::string& name) {
    if (settingsFile.empty()) return false;
    bool present = false;
    nlohmann::json doc = SettingsFile::read(settingsFile, present, Part);
    // Replaces the whole "renderer" entry, so name and identity always change together; other keys
    // stay as read.
    doc["renderer"] = {{"driver", identity}, {"gpu", name}};
    return SettingsFile::write(settingsFile, doc);
}

std::optional<std::string> GpuProbe::askAside() {
#ifdef __EMSCRIPTEN__
    return std::nullopt;
#else
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return std::nullopt;
    std::fflush(nullptr);  // or the child's exit could write out what this process still holds
    pid_t child = fork();
    if (child == 0) {
        close(pipeEnds[0]);
        answer(pipeEnds[1]);
    }
    // The parent must drop its own write end, or the read below would never see the end of the
    // data.
    close(pipeEnds[1]);
    std::string name;
    bool answered = false;
    if (child > 0) {
        // A driver that hangs must not hold the game's start for long.
        pollfd wait{pipeEnds[0], POLLIN, 0};
        char buf[256];
        // The limit of 5000 ms applies to each wait, and the name is complete only when read
        // returns 0.
        while (poll(&wait, 1, 5000) > 0) {
            ssize_t n = read(pipeEnds[0], buf, sizeof buf);
            if (n <= 0) {
                answered = n == 0;
                break;
            }
            name.append(buf, std::size_t(n));
        }
        if (!answered) kill(child, SIGKILL);
        int status = 0;
        // Reaps the child, killed or not, so no zombie remains.
        waitpid(child, &status, 0);
        // A crashed child closes the pipe too; its exit status tells that from a true empty
        // answer.
        answered = answered && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    close(pipeEnds[0]);
    if (!answered) return std::nullopt;
    return name;
#endif
}

std::string GpuProbe::name(const std::string& settingsFile) {
    const std::string identity = driverIdentity();
    if (auto known = remembered(settingsFile, identity)) return *known;
    // Tested after the lookup, so a remembered name is still found once video is open.
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) return "";
    std::optional<std::string> gpu = askAside();
    if (!gpu) return "";
    // An empty name is stored as well, so a machine without GL is not asked at every start; a
    // failed attempt is not stored.
    remember(settingsFile, identity, *gpu);
    return *gpu;
}

}  // namespace engine
