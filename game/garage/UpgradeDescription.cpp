/*
 * Answers a tap on an upgrade card by turning it over. The four operations differ only in the card
 * index and label they pass to flip(), which keeps no state of its own: the card's rotation tells
 * which side is showing.
 */
#include "garage/UpgradeDescription.hpp"

#include "core/SceneObject.hpp"
#include "fx/AnimationPlayer.hpp"
#include "ui/Text.hpp"

namespace game {

void UpgradeDescription::fields(engine::FieldVisitor& v) {
    v("BoostText", BoostText);
    v("SuspensionText", SuspensionText);
    v("MotorText", MotorText);
    v("JumpText", JumpText);
    v("TextFlip", TextFlip);
    v("CardFlip", CardFlip);
}

void UpgradeDescription::operations(engine::Operations& ops) {
    ops("BoostDescription", [this] { BoostDescription(); });
    ops("SusPensionDescription", [this] { SusPensionDescription(); });
    ops("MotorDescription", [this] { MotorDescription(); });
    ops("JumpDescription", [this] { JumpDescription(); });
}

void UpgradeDescription::start() {
    for (engine::Text* t : {BoostText.get(), SuspensionText.get(), MotorText.get(), JumpText.get()})
        if (t) t->setEnabled(false);
}

// A card is turned while its rotation holds a turn about the vertical axis.
void UpgradeDescription::flip(int card, const engine::Ref<engine::Text>& text) {
    engine::SceneObject* c = object().child(std::size_t(card));
    if (!c) return;
    // Read once before the clip starts, and used for everything below. With y at 0 the card shows
    // its front, so CardFlip plays, the partner and the face are hidden and the text is enabled.
    const bool turned = c->localRotation().y != 0;
    if (auto* player = c->get<engine::AnimationPlayer>())
        player->play(turned ? TextFlip : CardFlip);
    // Card 2 (motor) is paired with child 6.
    if (engine::SceneObject* partner = object().child(std::size_t(card + 4)))
        partner->setActive(turned);
    if (engine::SceneObject* face = c->child(0)) face->setActive(turned);
    if (text) text->setEnabled(!turned);
}

}  // namespace game
