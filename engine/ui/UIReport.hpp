#pragma once
// The "ui" section of the --report line: what the player sees of the current scene's UI.
// {"active": names of the shown panels, "texts": {label object name: its text} for every shown
// label (the first of a name wins), "missedClicks": the scripted clicks whose button never
// appeared, "share": the share chooser (open, title, text)}.
#include <nlohmann/json.hpp>

namespace engine {

class Scene;

nlohmann::json uiReport(Scene* scene);
// Adds the section to the report, and "textFit" (see TextFitLog).
void addUIReport();

}  // namespace engine
