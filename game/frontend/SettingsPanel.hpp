#pragma once
// The settings panel of the main menu and the pause menu: the two volumes on sliders, the
// language, left-handed pedals, the camera's look-ahead, vibration on a crash, graphics quality
// and the ghost. Each change counts at once and is kept in the data folder's settings (the
// ghost in the store, beside the pause card's own toggle of it). The panel is the object `Panel`
// (shown by Open, hidden by Close); the behaviour sits on an object that stays active.
#include "core/Component.hpp"
#include "core/Ref.hpp"
#include "core/Registry.hpp"

namespace engine {
class ScrollBar;
class Text;
}  // namespace engine

namespace game {

class SettingsPanel : public engine::Behaviour {
    TT_COMPONENT(SettingsPanel)
  public:
    void fields(engine::FieldVisitor& v) override;
    void operations(engine::Operations& ops) override;
    void start() override;
    void onDestroy() override;

    void Open();
    void Close();
    void NextLanguage();
    void ToggleLeftHanded();
    void ToggleLookAhead();
    void ToggleVibration();
    void ToggleQuality();
    void ToggleGhost();

    engine::ObjectRef Panel;
    engine::Ref<engine::ScrollBar> EffectsSlider, MusicSlider;
    engine::Ref<engine::Text> LanguageValue, LeftHandedValue, LookAheadValue, VibrationValue,
        QualityValue, GhostValue;

  private:
    void showValues();
    void changed();
    void volumesMoved();
    void saveVolumes();
    bool listening_ = false;
    bool volumesMoved_ = false;  // since they were last kept
};

}  // namespace game
