/*
 * Shows the player's settings on labels and sliders and carries changes back. Most toggles flip a
 * field of the current PlayerSettings and call changed(), which saves and then redraws every
 * value. The volumes differ: a drag reaches the settings and the audio mix at once, but saving
 * waits until the panel closes or is destroyed. The ghost bypasses PlayerSettings and goes to the
 * running GhostRun or to the store. While listening_ is false, slider movements are ignored.
 */
#include "frontend/SettingsPanel.hpp"

#include "audio/AudioMix.hpp"
#include "core/Content.hpp"
#include "core/SceneObject.hpp"
#include "fx/ParticleEffect.hpp"
#include "level/GhostRun.hpp"
#include "platform/PlayerSettings.hpp"
#include "platform/Store.hpp"
#include "state/BestRuns.hpp"
#include "ui/Language.hpp"
#include "ui/ScrollBar.hpp"
#include "ui/Text.hpp"

namespace game {

namespace {
using engine::PlayerSettings;

void set(const engine::Ref<engine::Text>& label, const std::string& text) {
    if (label) label->text = text;
}

const char* onOff(bool on) {
    return on ? engine::untranslated("ON") : engine::untranslated("OFF");
}

// Falls back to the bare code when there is no content or the language is not among those offered,
// so the label is never left without a value to show.
std::string languageName(const std::string& code) {
    engine::Content* content = engine::Content::current();
    if (!content) return code;
    for (const auto& o : engine::Language::offered(*content))
        if (o.code == code) return o.name;
    return code;
}
}  // namespace

void SettingsPanel::fields(engine::FieldVisitor& v) {
    v("Panel", Panel);
    v("EffectsSlider", EffectsSlider);
    v("MusicSlider", MusicSlider);
    v("LanguageValue", LanguageValue);
    v("LeftHandedValue", LeftHandedValue);
    v("LookAheadValue", LookAheadValue);
    v("VibrationValue", VibrationValue);
    v("QualityValue", QualityValue);
    v("GhostValue", GhostValue);
}

void SettingsPanel::operations(engine::Operations& ops) {
    ops("Open", [this] { Open(); });
    ops("Close", [this] { Close(); });
    ops("NextLanguage", [this] { NextLanguage(); });
    ops("ToggleLeftHanded", [this] { ToggleLeftHanded(); });
    ops("ToggleLookAhead", [this] { ToggleLookAhead(); });
    ops("ToggleVibration", [this] { ToggleVibration(); });
    ops("ToggleQuality", [this] { ToggleQuality(); });
    ops("ToggleGhost", [this] { ToggleGhost(); });
}

void SettingsPanel::start() {
    showValues();
    // The sliders' listeners come after their values are shown, so showing them saves nothing.
    for (engine::ScrollBar* slider : {EffectsSlider.get(), MusicSlider.get()})
        if (slider) slider->addListener([this](float) { volumesMoved(); });
    listening_ = true;
}

void SettingsPanel::onDestroy() {
    // A slider's last drag is kept even when the scene goes before the panel is closed.
    saveVolumes();
}

// Writes only if a slider has moved since the last call, so closing an untouched panel saves
// nothing, and the destruction that follows a close does not save a second time.
void SettingsPanel::saveVolumes() {
    if (volumesMoved_) PlayerSettings::saveCurrent();
    volumesMoved_ = false;
}

// The values are read again before the panel appears, because they may have changed elsewhere
// while it was hidden.
void SettingsPanel::Open() {
    showValues();
    if (Panel) Panel->setActive(true);
}

void SettingsPanel::Close() {
    saveVolumes();
    if (Panel) Panel->setActive(false);
}

// listening_ is off while the sliders are set, so a listener that runs because of setValue does
// not count as a drag and mark the volumes for saving. Without a store the ghost reads as ON.
void SettingsPanel::showValues() {
    const PlayerSettings& s = PlayerSettings::current();
    listening_ = false;
    if (EffectsSlider) EffectsSlider->setValue(s.effectsVolume);
    if (MusicSlider) MusicSlider->setValue(s.musicVolume);
    listening_ = true;
    set(LanguageValue, languageName(engine::Language::current()));
    set(LeftHandedValue, onOff(s.leftHanded));
    set(LookAheadValue,
        s.farLookAhead ? engine::untranslated("FAR") : engine::untranslated("NORMAL"));
    set(VibrationValue, onOff(s.vibration));
    set(QualityValue,
        s.batterySaver ? engine::untranslated("BATTERY SAVER") : engine::untranslated("FULL"));
    engine::Store* store = engine::Store::current();
    set(GhostValue, onOff(!store || bestruns::ghostShown(*store)));
}

void SettingsPanel::changed() {
    PlayerSettings::saveCurrent();
    showValues();
}

// Either slider's listener ends here, so both volumes are read each time; a slider missing from
// the scene leaves its stored volume alone. No save happens here, as one drag can call this many
// times.
void SettingsPanel::volumesMoved() {
    if (!listening_) return;
    PlayerSettings& s = PlayerSettings::current();
    if (EffectsSlider) s.effectsVolume = EffectsSlider->value;
    if (MusicSlider) s.musicVolume = MusicSlider->value;
    engine::AudioMix::set(s.effectsVolume, s.musicVolume);
    volumesMoved_ = true;
}

// Steps to the entry after the current one and wraps at the end: with three languages on offer and
// the last in use, at is 2 and (2 + 1) % 3 gives 0, the first.
void SettingsPanel::NextLanguage() {
    engine::Content* content = engine::Content::current();
    if (!content) return;
    const auto offered = engine::Language::offered(*content);
    std::size_t at = 0;
    while (at < offered.size() && offered[at].code != engine::Language::current()) ++at;
    const std::string& next = offered[(at + 1) % offered.size()].code;
    // The new code is stored only once the language has been taken into use; on failure the
    // setting, the saved file and the labels stay as they were.
    if (!engine::Language::use(*content, next)) return;
    PlayerSettings::current().language = next;
    changed();
}

void SettingsPanel::ToggleLeftHanded() {
    PlayerSettings::current().leftHanded = !PlayerSettings::current().leftHanded;
    changed();
}

void SettingsPanel::ToggleLookAhead() {
    PlayerSettings::current().farLookAhead = !PlayerSettings::current().farLookAhead;
    changed();
}

void SettingsPanel::ToggleVibration() {
    PlayerSettings::current().vibration = !PlayerSettings::current().vibration;
    changed();
}

void SettingsPanel::ToggleQuality() {
    PlayerSettings& s = PlayerSettings::current();
    s.batterySaver = !s.batterySaver;
    // The particle share is a static of ParticleEffect, separate from the setting, so it has to be
    // set along with the flag; 1 is the full share.
    engine::ParticleEffect::emittedShare = s.batterySaver ? PlayerSettings::SaverParticles : 1;
    changed();
}

void SettingsPanel::ToggleGhost() {
    // In a level the pause card's own toggle shows or hides the ghost at once.
    if (GhostRun* run = GhostRun::current())
        run->ToggleGhost();
    else if (engine::Store* store = engine::Store::current())
        bestruns::setGhostShown(*store, !bestruns::ghostShown(*store));
    // No changed() here: PlayerSettings was not touched, so only the labels need refreshing, and
    // the ghost's value is read back from the store.
    showValues();
}

}  // namespace game
