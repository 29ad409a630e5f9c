#pragma once
// The end-of-run panel's run file buttons: "EXPORT" writes the level's best run in this vehicle
// to a run file (on a desktop into the data folder's runs/, saying where; in a browser as a
// download), "IMPORT" opens the browser's file picker for a friend's run (a desktop takes a file
// dropped on the window instead, and hides the button).
#include <string>

#include "core/Component.hpp"
#include "core/Registry.hpp"

namespace engine {
class Text;
}

namespace game {

class RunExport : public engine::Behaviour {
    TT_COMPONENT(RunExport)
  public:
    void fields(engine::FieldVisitor& v) override;
    void operations(engine::Operations& ops) override;
    void start() override;
    void update() override;

    // Button actions.
    void ExportRun();
    void ImportRun();

    engine::Ref<engine::Text> Notice;  // on the panel, shown once a button has been pressed
    engine::ObjectRef ImportButton;    // shown where the platform has a file picker
    std::string SavedText = "Saved to";
    std::string DownloadedText = "Downloaded";
    std::string NoBestText = "No best run to export yet";
    std::string FailedText = "Could not save the run";
    std::string ImportedText = "Friend's run imported, raced from the next start:";
    std::string RefusedText = "Not a run file of this game:";

  private:
    void say(const std::string& text);

    int importsSeen_ = 0;
};

}  // namespace game
