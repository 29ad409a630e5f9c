#pragma once
// Files that the player hands to the game or takes from it: a file dropped on the window, the
// browser's file picker, the browser's download. The game sets one handler for files it is given
// (dropped or picked); with none set they are ignored.
#include <functional>
#include <string>

namespace engine::platform {

void setFileHandler(std::function<void(const std::string& path)> handler);
// Hands the file at `path` to the handler (the window calls it for each dropped file).
void fileGiven(const std::string& path);

// Whether the platform has a file picker of its own (the browser's); a desktop takes drops.
bool canPickFiles();
// Opens the browser's file picker; the chosen file is copied into the page's memory and handed to
// the handler. Nothing on a desktop.
void pickFile();
// Offers the file at `path` as a download named `name` (the browser's); false where files stay
// where they are written (a desktop).
bool offerDownload(const std::string& path, const std::string& name);

}  // namespace engine::platform
