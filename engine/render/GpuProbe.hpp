#pragma once
// What would draw a window's accelerated renderer ("llvmpipe (LLVM 15.0.6, 256 bits)", "Mali-G78"),
// for "auto" to choose between it and the software renderer, without this process ever loading
// the GL driver: making an accelerated renderer only to read its name left some 60 MB of an
// emulated GPU's pages in the game's peak and cost 40 to 80 ms of every start. The answer is
// remembered in settings.json under "renderer" with the driver's identity, and asked again only
// when that changes; asking is done by a child process that opens a hidden GL window of its own.
#include <optional>
#include <string>

namespace engine {

class GpuProbe {
  public:
    // The name remembered in `settingsFile` for this machine's driver, else asked of a child
    // process (and remembered when `settingsFile` is not empty); empty when there is no GL or it
    // cannot be told (this process already opened the display, which a child must not share).
    static std::string name(const std::string& settingsFile);
    // What the name depends on: the display asked for, the GPUs the kernel has and their
    // drivers, the environment that steers GL, and the system's libraries (a driver installed or
    // updated changes their cache). Read without opening the display.
    static std::string driverIdentity();
    // The name `settingsFile` holds for `identity`, if any.
    static std::optional<std::string> remembered(const std::string& settingsFile,
                                                 const std::string& identity);
    // Notes `name` for `identity`, keeping the rest of the file; false when it cannot be written.
    static bool remember(const std::string& settingsFile, const std::string& identity,
                         const std::string& name);
    // A hidden GL window's renderer name, read in a child process (empty when there is no GL);
    // nothing when the child does not answer within a few seconds.
    static std::optional<std::string> askAside();
    // The renderer name of the GL context current in this process; empty without one.
    static std::string currentGlName();
};

}  // namespace engine
