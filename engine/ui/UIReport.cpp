/*
 * Builds a JSON picture of the UI and registers it, with the text fit list, as report sections.
 * uiReport walks the scene once for shown panels and labels, then adds the state of the click
 * driver, the input system, the language and the share sheet. Without a scene the panel and label
 * lists stay empty and the focus is null.
 */
#include "ui/UIReport.hpp"

#include "core/Engine.hpp"
#include "core/Report.hpp"
#include "platform/Platform.hpp"
#include "ui/Button.hpp"
#include "ui/ClickDriver.hpp"
#include "ui/Language.hpp"
#include "ui/Text.hpp"
#include "ui/TextFitLog.hpp"
#include "ui/UIInputSystem.hpp"
#include "ui/UIPanel.hpp"

namespace engine {

nlohmann::json uiReport(Scene* scene) {
    nlohmann::json active = nlohmann::json::array();
    nlohmann::json texts = nlohmann::json::object();
    if (scene)
        scene->forEachObject([&](SceneObject& o) {
            if (!o.activeInHierarchy()) return;
            if (o.get<UIPanel>()) active.push_back(o.name);
            auto* label = o.get<Text>();
            if (label && label->enabled() && !texts.contains(o.name))
                texts[o.name] = tr(label->text);
        });
    nlohmann::json missed = nlohmann::json::array();
    if (ClickDriver* clicks = ClickDriver::current())
        for (const std::string& name : clicks->missed()) missed.push_back(name);
    nlohmann::json focus = nullptr;
    UIInputSystem* input = UIInputSystem::current();
    // Finding the focus needs both the input system and a scene; without either, "focus" stays
    // null.
    Button* focused = input && scene ? input->focus().focused(*scene, *input) : nullptr;
    if (focused) focus = focused->object().path();
    const platform::ShareSheet& sheet = platform::shareSheet();
    return {{"active", active},
            {"focus", focus},
            {"language", Language::current()},
            {"texts", texts},
            {"missedClicks", missed},
            {"share", {{"open", sheet.open}, {"title", sheet.title}, {"text", sheet.text}}}};
}

void addUIReport() {
    Report::add("textFit", [] { return TextFitLog::report(); });
    Report::add("ui", [] {
        // Looked up when the section is made, not when it is registered, so it shows the scene
        // current at that time.
        Engine* e = Engine::current();
        return uiReport(e ? e->scene() : nullptr);
    });
}

}  // namespace engine
