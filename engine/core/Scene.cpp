/*
 * Owns a scene's objects and carries their components through waking, starting, frame hooks,
 * timers and teardown. A registered component joins the live, unstarted and per-hook lists, is
 * awoken at once or when the outermost build ends, and gets frame hooks only after runStarts has
 * started it. Counters for hierarchy, activity and lifecycle changes form a key that tells the
 * cached lists when to rebuild. destroy() only queues; flushDestroyed runs the teardown hooks,
 * clears the raw pointers out of the lists and frees the memory last. Hooks may add to the lists
 * being walked, so those walks go by index.
 */
#include "core/Scene.hpp"

#include <algorithm>
#include <unordered_set>

#include "core/ContentError.hpp"
#include "core/Log.hpp"
#include "core/SceneLoader.hpp"
#include "core/Time.hpp"

namespace engine {

namespace {
// Game time adds up float frame deltas; a timer due "at 1 s" must not wait a frame for rounding.
constexpr double TimeTolerance = 1e-6;

// A repeat keeps its beat while it keeps up with game time. One that fell behind (an interval
// shorter than a frame) starts again from now, so that it cannot run on in a frozen game to catch
// up with time it has already missed.
double nextDue(double due, float interval, double now) {
    const double step = std::max<double>(interval, 10 * TimeTolerance);  // never due at once
    // Due 1.0, interval 0.5, now 1.2 gives 1.5, on the beat. Due 1.0, interval 0.01, now 1.05 has
    // missed 1.01, so it gives 1.06.
    return due + step > now + TimeTolerance ? due + step : now + step;
}
}  // namespace

Scene::Scene(std::string name, Content* content) : name_(std::move(name)), content_(content) {}

Scene::~Scene() {
    // Components may reach their services (a rigid body its world) while being destroyed, so the
    // objects go first and the services after them.
    destroyAll();
    services_.clear();
}

SceneObject* Scene::createObject(const std::string& name, SceneObject* parent) {
    objects_.push_back(std::make_unique<SceneObject>(*this, name));
    ++hierarchyVersion_;
    // The pointer stays good when objects_ grows, since only the owning unique_ptrs move. Parents
    // and roots_ hold such raw pointers and own nothing.
    SceneObject* o = objects_.back().get();
    if (parent) {
        o->parent_ = parent;
        parent->children_.push_back(o);
    } else {
        roots_.push_back(o);
    }
    return o;
}

SceneObject* Scene::instantiate(const std::string& templateName, Vec3 position, Quat rotation,
                                SceneObject* parent) {
    // Only a ContentError becomes a log line and nullptr; another kind of exception goes on to the
    // caller.
    try {
        return SceneLoader::buildTemplate(*this, templateName, position, rotation, parent);
    } catch (const ContentError& e) {
        log(std::string("cannot create template '") + templateName + "': " + e.what());
        return nullptr;
    }
}

void Scene::destroy(SceneObject* object, float delay) {
    // Until the flush marks it, an object can be queued more than once; markDestroyed returns
    // early the second time.
    if (!object || object->destroyed_) return;
    if (delay > 0)
        delayedDestroy_.emplace_back(Time::time + delay, object);
    else
        toDestroy_.push_back(object);
}

void Scene::destroy(Component* component) {
    if (component && !component->destroyed_) componentsToDestroy_.push_back(component);
}

void Scene::noteMoved(SceneObject& o) {
    // A mark equal to the current round means the object is already listed, so it is listed once
    // however often it moves.
    if (!trackMoves_ || o.movedMark_ == moveRound_) return;
    o.movedMark_ = moveRound_;
    moved_.push_back(&o);
}

void Scene::takeMoved(std::vector<SceneObject*>& out) {
    out.swap(moved_);
    moved_.clear();
    // A new round makes the marks of the old one stale without visiting any object.
    ++moveRound_;
    std::erase_if(out, [](const SceneObject* o) { return o->destroyed_; });
}

SceneObject* Scene::findWithTag(const std::string& tag) const {
    // A kept answer counts only while all three versions still match, so an old pointer is
    // compared by version and not followed.
    auto kept = tagAnswers_.find(tag);
    if (kept != tagAnswers_.end() && kept->second.hierarchy == hierarchyVersion_ &&
        kept->second.activity == activityVersion_ && kept->second.tags == tagVersion_)
        return kept->second.object;
    SceneObject* found = nullptr;
    for (auto& o : objects_)
        if (!o->destroyed_ && o->tag == tag && o->activeInHierarchy()) {
            found = o.get();
            break;
        }
    // A script asking for a made-up tag each frame must not grow the list without end.
    if (tagAnswers_.size() > 64) tagAnswers_.clear();
    // A miss is kept as nullptr too, so asking again for an absent tag costs one lookup.
    tagAnswers_[tag] = {found, hierarchyVersion_, activityVersion_, tagVersion_};
    return found;
}

std::vector<SceneObject*> Scene::findAllWithTag(const std::string& tag) const {
    std::vector<SceneObject*> out;
    for (auto& o : objects_)
        if (!o->destroyed_ && o->tag == tag && o->activeInHierarchy()) out.push_back(o.get());
    return out;
}

SceneObject* Scene::find(const std::string& path) const {
    // Leading slashes are skipped, and a path that is empty or only slashes finds nothing.
    std::size_t start = path.find_first_not_of('/');
    if (start == std::string::npos) return nullptr;
    std::size_t slash = path.find('/', start);
    std::string first =
        path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    for (auto* r : roots_) {
        if (r->name != first || r->destroyed_) continue;
        if (slash == std::string::npos) return r;
        // Roots may share a name: if the rest of the path fails below this one, the next root of
        // that name is tried.
        if (SceneObject* hit = r->find(path.substr(slash + 1))) return hit;
    }
    return nullptr;
}

void Scene::forEachObject(const std::function<void(SceneObject&)>& fn) const {
    // A destroyed object hides its whole subtree. The walk goes by index because fn may add
    // children or roots while it runs.
    std::function<void(SceneObject*)> walk = [&](SceneObject* o) {
        if (o->destroyed_) return;
        fn(*o);
        for (std::size_t i = 0; i < o->children_.size(); ++i) walk(o->children_[i]);
    };
    for (std::size_t i = 0; i < roots_.size(); ++i) walk(roots_[i]);
}

// --- Lifecycle ---------------------------------------------------------------------------------

void Scene::registerComponent(Component* c) {
    live_.push_back(c);
    unstarted_.push_back(c);
    const unsigned hooks = c->frameHooks();
    // Bit h puts the component in list h: a mask of 5 (binary 101) means fixed update and late
    // update, lists 0 and 2.
    for (unsigned h = 0; h < hooked_.size(); ++h)
        if (hooks & (1u << h)) hooked_[h].push_back(c);
    ++hierarchyVersion_;
    // During a build, or below an inactive object, the component stays asleep until endBuild or
    // onActivated reaches it.
    if (building_ == 0 && c->object_->activeInHierarchy()) {
        // Set before awake() runs, so that an activation caused by awake() itself does not awake
        // it a second time.
        c->awoken_ = true;
        ++lifecycleVersion_;
        c->awake();
        // Asked after awake(), which may have switched the component off.
        if (c->isActiveAndEnabled()) c->onEnable();
    }
}

void Scene::awakeObject(SceneObject& o) {
    if (o.destroyed_ || !o.activeInHierarchy()) return;
    for (std::size_t i = 0; i < o.components_.size(); ++i) {
        Component* c = o.components_[i].get();
        if (c->awoken_ || c->destroyed_) continue;
        c->awoken_ = true;
        ++lifecycleVersion_;
        c->awake();
        if (c->isActiveAndEnabled()) c->onEnable();
    }
}

void Scene::endBuild(const std::vector<SceneObject*>& created) {
    // Builds nest, and only the call that brings the count to zero runs creation hooks. A failed
    // build passes an empty list just to leave the building state.
    if (building_ > 0) --building_;
    if (building_ > 0) return;
    for (SceneObject* o : created) awakeObject(*o);
}

void Scene::onActivated(SceneObject& o) {
    // Also ends the recursion at a child that is switched off itself: its subtree stays inactive
    // though the parent came on.
    if (!o.activeSelf_ || o.destroyed_) return;
    for (std::size_t i = 0; i < o.components_.size(); ++i) {
        Component* c = o.components_[i].get();
        if (c->destroyed_) continue;
        if (!c->awoken_) {
            // Left for endBuild, which awakes it once the whole build is in place.
            if (building_ > 0) continue;
            c->awoken_ = true;
            ++lifecycleVersion_;
            c->awake();
        }
        if (c->enabled_) c->onEnable();
    }
    for (std::size_t i = 0; i < o.children_.size(); ++i) onActivated(*o.children_[i]);
}

void Scene::onDeactivated(SceneObject& o) {
    for (std::size_t i = 0; i < o.components_.size(); ++i) {
        Component* c = o.components_[i].get();
        // A component that has not awoken got no onEnable, so it gets no onDisable either.
        if (c->awoken_ && c->enabled_ && !c->destroyed_) c->onDisable();
    }
    for (std::size_t i = 0; i < o.children_.size(); ++i)
        if (o.children_[i]->activeSelf_) onDeactivated(*o.children_[i]);
}

void Scene::runStarts() {
    // Those waiting (inactive panels' parts) stay waiting until something wakes, activates or
    // enables a component, or the hierarchy changes.
    if (startsChecked_ == liveKey()) return;
    // Only those not started yet are looked at (a start may add more, started in this pass).
    bool startedSome = false;
    for (std::size_t i = 0; i < unstarted_.size(); ++i) {
        Component* c = unstarted_[i];
        if (c->started_ || !c->awoken_ || !c->isActiveAndEnabled()) continue;
        c->started_ = true;
        startedSome = true;
        // Makes the hook lists stale, so the next update picks this component up.
        ++lifecycleVersion_;
        c->start();
    }
    // Removed after the walk, because erasing inside it would shift the indexes.
    if (startedSome) std::erase_if(unstarted_, [](const Component* c) { return c->started_; });
    // Kept only after a pass that started none: a start may have enabled a component the pass had
    // already gone by, so the next call has to look again.
    if (!startedSome) startsChecked_ = liveKey();
}

template <class Hook>
void Scene::forHooked(const std::vector<Component*>& hooked, Hook hook, std::size_t from) {
    // The slow walk: it asks every component at its turn, so changes made by earlier hooks count
    // at once.
    for (std::size_t i = from; i < hooked.size(); ++i) {
        Component* c = hooked[i];
        if (c->started_ && c->isActiveAndEnabled()) hook(c);
    }
}

template <class Hook>
void Scene::forLiveHooked(std::size_t which, Hook hook) {
    const std::vector<Component*>& hooked = hooked_[which];
    LiveHooked& live = liveHooked_[which];
    const LiveKey key = liveKey();
    // The list holds indexes into hooked, in creation order: if only the second and fourth of five
    // are live, it holds 1 and 3. It is reused until the key changes.
    if (!(live.key == key)) {
        live.at.clear();
        for (std::size_t i = 0; i < hooked.size(); ++i)
            if (hooked[i]->started_ && hooked[i]->isActiveAndEnabled()) live.at.push_back(i);
        live.key = key;
    }
    for (std::size_t n = 0; n < live.at.size(); ++n) {
        hook(hooked[live.at[n]]);
        // A hook that switched something on or off, or made or started a component: the rest
        // of the pass asks each one, as it goes.
        if (!(liveKey() == key)) return forHooked(hooked, hook, live.at[n] + 1);
    }
}

void Scene::fixedUpdate() {
    forLiveHooked(0, [](Component* c) { c->fixedUpdate(); });
}
void Scene::update() {
    forLiveHooked(1, [](Component* c) { c->update(); });
}
void Scene::lateUpdate() {
    forLiveHooked(2, [](Component* c) { c->lateUpdate(); });
}

template <class Gone>
void Scene::dropComponents(Gone gone) {
    // These lists hold raw pointers, so callers must run this before the components are freed.
    std::erase_if(live_, gone);
    std::erase_if(unstarted_, gone);
    for (auto& hooked : hooked_) std::erase_if(hooked, gone);
}

void Scene::focusChanged(bool focused) {
    // Walks live_ because the per-hook lists cover only the three update hooks.
    forHooked(live_, [focused](Component* c) { c->onApplicationFocus(focused); });
}

// --- Timers ------------------------------------------------------------------------------------

void Scene::addTimer(Component* owner, const std::string& op, float delay, float interval,
                     bool repeat) {
    // A negative delay counts as zero. A timer added from a timer's call can still fire in the
    // same pass, as the pass also reaches new entries.
    timers_.push_back({owner, op, Time::time + std::max(0.0f, delay), interval, repeat});
}

void Scene::cancelTimers(Component* owner) {
    // Only cleared here, not erased, since this may run inside tickTimers' walk; that function
    // erases ownerless entries at its end.
    for (auto& t : timers_)
        if (t.owner == owner) t.owner = nullptr;
}

bool Scene::hasTimer(const Component* owner, const std::string& op) const {
    for (auto& t : timers_)
        if (t.owner == owner && t.op == op) return true;
    return false;
}

void Scene::tickTimers() {
    const double now = Time::time;
    for (std::size_t i = 0; i < timers_.size(); ++i) {
        Timer t = timers_[i];  // calls may append and so move the vector
        // The frame check holds a repeating timer to one call per frame.
        if (!t.owner || t.due > now + TimeTolerance || t.lastFrame == Time::frameCount) continue;
        if (t.repeat) {
            // Rescheduled or retired before the call, so a cancel or a new timer made by the
            // operation is not overwritten afterwards.
            timers_[i].due = nextDue(t.due, t.interval, now);
            timers_[i].lastFrame = Time::frameCount;
        } else {
            timers_[i].owner = nullptr;
        }
        if (!t.owner->destroyed_) t.owner->callOperation(t.op);
    }
    timers_.erase(std::remove_if(timers_.begin(), timers_.end(),
                                 [](const Timer& t) { return t.owner == nullptr; }),
                  timers_.end());
}

// --- Destruction -------------------------------------------------------------------------------

void Scene::markDestroyed(SceneObject& o) {
    if (o.destroyed_) return;
    ++hierarchyVersion_;
    // Children go first, so their teardown hooks run while the parent still counts as existing.
    for (std::size_t i = 0; i < o.children_.size(); ++i) markDestroyed(*o.children_[i]);
    for (auto& c : o.components_) {
        if (c->destroyed_) continue;
        if (c->awoken_) {
            if (c->enabled_ && o.activeInHierarchy()) c->onDisable();
            c->onDestroy();
        }
        c->destroyed_ = true;
        // Without this a timer would keep a pointer to a component about to be freed.
        cancelTimers(c.get());
    }
    o.destroyed_ = true;
}

void Scene::flushDestroyed() {
    const double now = Time::time;
    for (auto it = delayedDestroy_.begin(); it != delayedDestroy_.end();) {
        if (it->first <= now + TimeTolerance) {
            toDestroy_.push_back(it->second);
            it = delayedDestroy_.erase(it);
        } else {
            ++it;
        }
    }
    if (toDestroy_.empty() && componentsToDestroy_.empty()) return;
    ++hierarchyVersion_;

    // The queues are moved out first, so a destroy() made by a teardown hook lands in the fresh
    // queue and waits for the next flush.
    auto components = std::move(componentsToDestroy_);
    componentsToDestroy_.clear();
    // Those that lose a component and stay; the objects that go take theirs with them.
    std::vector<SceneObject*> owners;
    for (Component* c : components) {
        if (c->destroyed_) continue;
        if (c->awoken_) c->onDestroy();
        c->destroyed_ = true;
        cancelTimers(c);
        owners.push_back(c->object_);
    }
    auto objects = std::move(toDestroy_);
    toDestroy_.clear();
    for (SceneObject* o : objects) {
        // Already marked along with its parent, and freed with it, so the link between them needs
        // no undoing.
        if (o->destroyed_ && o->parent_ && o->parent_->destroyed_) continue;
        markDestroyed(*o);
        o->detachFromParent();
        o->parent_ = nullptr;
        o->forgetFrame();
    }
    dropComponents([](const Component* c) { return c->destroyed_; });
    std::erase_if(delayedDestroy_, [](auto& d) { return d.second->destroyed_; });
    // An owner may itself be marked by now, but its memory lasts until objects_ is trimmed at the
    // end.
    for (SceneObject* o : owners)
        std::erase_if(o->components_, [](auto& c) { return c->destroyed_; });
    std::erase_if(moved_, [](const SceneObject* o) { return o->destroyed_; });
    drawn_.forgetDestroyed();
    // Frees the objects and their components, so it comes after every list that points at them has
    // been cleaned.
    std::erase_if(objects_, [](auto& o) { return o->destroyed_; });
}

void Scene::discard(const std::vector<SceneObject*>& created) {
    ++hierarchyVersion_;
    std::unordered_set<const void*> gone;
    for (SceneObject* o : created) {
        markDestroyed(*o);
        gone.insert(o);
        for (auto& c : o->components_) gone.insert(c.get());
    }
    // A separate loop, because markDestroyed above still follows the child links that detaching
    // cuts.
    for (SceneObject* o : created) o->detachFromParent();
    // Only the build's own entries go: they sit at the ends of these lists, so a loop walking
    // them by index (the hooks, a teardown) keeps its place.
    dropComponents([&](const Component* c) { return gone.count(c) > 0; });
    std::erase_if(moved_, [&](const SceneObject* o) { return gone.count(o) > 0; });
    drawn_.forgetDestroyed();
    std::erase_if(objects_, [&](auto& o) { return gone.count(o.get()) > 0; });
}

void Scene::destroyAll() {
    ++hierarchyVersion_;
    // Walks a copy, since teardown hooks may change roots_.
    for (auto* r : std::vector<SceneObject*>(roots_)) markDestroyed(*r);
    // Catches what the roots did not reach, such as objects a teardown hook has just created;
    // those already marked return at once.
    for (std::size_t i = 0; i < objects_.size(); ++i) markDestroyed(*objects_[i]);
    live_.clear();
    unstarted_.clear();
    for (auto& hooked : hooked_) hooked.clear();
    timers_.clear();
    delayedDestroy_.clear();
    toDestroy_.clear();
    componentsToDestroy_.clear();
    roots_.clear();
    moved_.clear();
    drawn_.clear();
    objects_.clear();
}

}  // namespace engine
