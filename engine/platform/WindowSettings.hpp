#pragma once
// The desktop window as the player left it: its size (in window points) and whether it filled the
// screen, kept in settings.json in the data folder next to the progress, under "window":
//   {"window": {"width": 1600, "height": 900, "fullscreen": false}}
// Beside it the player may cap the frame rate in play to save a battery ("maxFps": 30 or 60, 0 for
// the display's rate), which the game reads and never writes.
// A stored value that is missing, of the wrong type or out of range is ignored with a log line
// naming the file and the field; the rest still counts.
#include <optional>
#include <string>

namespace engine {

struct WindowSettings {
    static constexpr int MinSize = 64, MaxSize = 8192;

    std::optional<int> width, height;  // both or neither
    std::optional<bool> fullscreen;
    std::optional<int> maxFps;  // read only: save() leaves the file's own value

    // What `file` holds; nothing for a file that is not there yet (a first start).
    static WindowSettings load(const std::string& file);
    // Writes the window's part of `file`, keeping whatever else the file holds; false (with a log
    // line) when it cannot be written.
    bool save(const std::string& file) const;
    static std::string fileIn(const std::string& dataDir) { return dataDir + "/settings.json"; }

    bool operator==(const WindowSettings& o) const {
        return width == o.width && height == o.height && fullscreen == o.fullscreen;
    }
};

}  // namespace engine
