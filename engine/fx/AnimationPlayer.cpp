/*
 * Runs a clip's clock and writes the sampled values onto the objects its tracks name. update
 * scales the frame time by speed and hands it to advance, which moves the clock, ends a clip that
 * does not loop and calls sample; sample looks up each track's target by path on every call, and
 * apply sets the property. Nothing moves until setClip has succeeded, which play sees to when a
 * clip is named but not loaded.
 */
#include "fx/AnimationPlayer.hpp"

#include <algorithm>
#include <cmath>

#include "core/FieldLimits.hpp"
#include "core/Scene.hpp"
#include "core/SceneObject.hpp"
#include "core/Time.hpp"
#include "fx/AnimationClip.hpp"
#include "physics/Collider.hpp"
#include "render/FrameView.hpp"
#include "render/LineRenderer.hpp"
#include "render/SpriteRenderer.hpp"
#include "ui/Graphic.hpp"
#include "ui/Image.hpp"
#include "ui/UIRect.hpp"

namespace engine {

namespace {
// All graphics, sprites and lines on this one object take the colour, alpha included; its children
// do not.
void applyColor(SceneObject& o, Color c) {
    for (auto& comp : o.components()) {
        if (auto* g = dynamic_cast<Graphic*>(comp.get())) g->color = c;
        if (auto* s = dynamic_cast<SpriteRenderer*>(comp.get())) s->color = c;
        if (auto* l = dynamic_cast<LineRenderer*>(comp.get())) l->color = c;
    }
}

void apply(SceneObject& o, AnimationClip::Property p, const float v[4]) {
    switch (p) {
        case AnimationClip::Property::Position:
            if (auto* r = o.get<UIRect>())
                r->anchoredPosition = {v[0], v[1]};
            else
                o.setLocalPosition({v[0], v[1], o.localPosition().z});
            break;
        case AnimationClip::Property::Rotation:
            o.setLocalEulerZ(v[0]);
            break;
        case AnimationClip::Property::TurnY:
            o.setLocalRotation(Quat::fromEuler(0, v[0], 0));
            break;
        case AnimationClip::Property::Scale:
            o.setLocalScale({v[0], v[1], o.localScale().z});
            break;
        case AnimationClip::Property::Color:
            applyColor(o, {v[0], v[1], v[2], v[3]});
            break;
        case AnimationClip::Property::FillAmount:
            if (auto* img = o.get<Image>()) img->fillAmount = clamp01(v[0]);
            break;
    }
}
}  // namespace

void AnimationPlayer::fields(FieldVisitor& v) {
    v("clip", clip);
    v("playOnAwake", playOnAwake);
    v("loop", loop);
    v("speed", speed);
    v("unscaledTime", unscaledTime);
    // Played time grows by speed every frame; the clips run at 1.
    requireWithin("AnimationPlayer.speed", speed, -MaxSpeed, MaxSpeed);
}

void AnimationPlayer::operations(Operations& ops) {
    ops("Play", [this] { play(); });
    ops("Stop", [this] { stop(); });
}

void AnimationPlayer::awake() {
    if (!clip.empty()) setClip(clip);
    // setClip leaves the player stopped, so play comes after it. Testing clip_ keeps play from
    // trying, and logging, a failed load a second time.
    if (playOnAwake && clip_) play();
}

bool AnimationPlayer::setClip(const std::string& name) {
    const AnimationClip* c = AnimationClip::load(name);
    // On failure nothing has changed yet: the previous clip stays chosen and goes on playing.
    if (!c) return false;
    clip = name;
    clip_ = c;
    time_ = 0;
    playing_ = false;
    return true;
}

void AnimationPlayer::play() {
    if (!clip_ && !clip.empty()) setClip(clip);
    if (!clip_) return;
    time_ = 0;
    playing_ = true;
    // Poses the objects at once rather than at the next update.
    sample(0);
}

void AnimationPlayer::update() {
    if (playing_) advance((unscaledTime ? Time::unscaledDeltaTime : Time::deltaTime) * speed);
}

void AnimationPlayer::advance(float dt) {
    if (!clip_ || !playing_) return;
    time_ += dt;
    // The end pose is applied even far from the screen, because once playing_ is false no later
    // frame would apply it.
    if (!loop && time_ >= clip_->length()) {
        time_ = clip_->length();
        sample(time_);
        playing_ = false;
        return;
    }
    if (!farAway()) sample(time_);
}

bool AnimationPlayer::farAway() {
    // The component lookups run only when the hierarchy version has changed; other frames use the
    // kept answer.
    if (judged_ != scene().hierarchyVersion()) {
        judged_ = scene().hierarchyVersion();
        SpriteRenderer* sprite = object().get<SpriteRenderer>();
        bool inPlace = sprite && sprite->size.x != 0 && sprite->size.y != 0 &&
                       !object().get<UIRect>() && !object().getInChildren<Collider>();
        sprite_ = inPlace ? sprite : nullptr;
        view_ = &scene().service<FrameView>();
    }
    const SpriteRenderer* sprite = sprite_.get();
    // Also taken when the sprite has gone since it was judged: the clip is then posed as usual.
    if (!sprite) return false;
    // The parents' scale is left out: the margin around the view is far wider than a picture.
    Vec3 scale = object().localScale();
    // The whole size serves as the half extent and a scale below 1 counts as 1. The scale read is
    // the last one posed, which goes stale while posing is skipped, so a coin left at 0.1 must not
    // be judged by that.
    Vec2 half{sprite->size.x * std::max(1.0f, std::abs(scale.x)),
              sprite->size.y * std::max(1.0f, std::abs(scale.y))};
    return !view_->near(object().position().xy(), half);
}

void AnimationPlayer::sample(float t) {
    if (!clip_) return;
    float len = clip_->length();
    // fmod keeps the sign of t, so running backwards needs the correction: with length 4, t = -1
    // becomes 3. A clip of length 0 is not wrapped, as fmod by 0 gives NaN.
    if (loop && len > 0) t = std::fmod(t, len), t = t < 0 ? t + len : t;
    for (const auto& track : clip_->tracks()) {
        SceneObject* target = track.path.empty() ? &object() : object().find(track.path);
        // A track whose child is not there is skipped, and the other tracks still play.
        if (!target) continue;
        float v[4];
        AnimationClip::sample(track, t, v);
        apply(*target, track.property, v);
    }
}

}  // namespace engine
