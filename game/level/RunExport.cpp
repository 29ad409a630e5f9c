/*
 * Turns two button presses into run file traffic and reports each outcome in one line of text.
 * Export runs straight through: runfiles::exportBest writes the file and the answer of
 * offerDownload picks the message. Import comes in two halves: ImportRun just opens the picker,
 * and update later notices the result by comparing the counter in runfiles::lastImport with the
 * one it last saw.
 */
#include "level/RunExport.hpp"

#include <filesystem>

#include "audio/AudioSource.hpp"
#include "core/Log.hpp"
#include "core/Scene.hpp"
#include "core/SceneObject.hpp"
#include "level/RunFiles.hpp"
#include "platform/FileTransfer.hpp"
#include "platform/Store.hpp"
#include "ui/Language.hpp"
#include "ui/Text.hpp"

namespace game {

void RunExport::fields(engine::FieldVisitor& v) {
    v("Notice", Notice);
    v("ImportButton", ImportButton);
    v("SavedText", SavedText);
    v("DownloadedText", DownloadedText);
    v("NoBestText", NoBestText);
    v("FailedText", FailedText);
    v("ImportedText", ImportedText);
    v("RefusedText", RefusedText);
}

void RunExport::operations(engine::Operations& ops) {
    ops("ExportRun", [this] { ExportRun(); });
    ops("ImportRun", [this] { ImportRun(); });
}

void RunExport::start() {
    if (Notice) Notice->object().setActive(false);
    if (ImportButton) ImportButton->setActive(engine::platform::canPickFiles());
    // Takes the present count as already seen, so an import made before this level started is not
    // announced here.
    importsSeen_ = runfiles::lastImport().count;
}

// A file dropped or picked while the level runs: say how it went.
void RunExport::update() {
    const runfiles::ImportNote& note = runfiles::lastImport();
    if (note.count == importsSeen_) return;
    importsSeen_ = note.count;
    say(engine::tr(note.kept ? ImportedText : RefusedText) + " " + note.name);
}

void RunExport::ExportRun() {
    engine::Store* store = engine::Store::current();
    if (!store) return;
    std::string why;
    const std::optional<std::string> path = runfiles::exportBest(*store, scene().name(), why);
    if (!path) {
        engine::log("export run: " + why);
        // The two cases are told apart by the opening words of exportBest's reason, so rewording
        // "no best run of ..." there would turn a missing best into FailedText.
        say(why.rfind("no best", 0) == 0 ? NoBestText : FailedText);
        return;
    }
    const std::string name = std::filesystem::path(*path).filename().string();
    // Without a download the notice carries the full path, not just the file name.
    if (engine::platform::offerDownload(*path, name))
        say(engine::tr(DownloadedText) + " " + name);
    else
        say(engine::tr(SavedText) + " " + *path);
    engine::log("export run: wrote " + *path);
}

// The picked file arrives later, through the file handler the run files set (RunFiles).
void RunExport::ImportRun() {
    engine::platform::pickFile();
}

void RunExport::say(const std::string& text) {
    if (auto* click = object().get<engine::AudioSource>()) click->play();
    if (!Notice) return;
    Notice->text = text;
    Notice->object().setActive(true);
}

}  // namespace game
