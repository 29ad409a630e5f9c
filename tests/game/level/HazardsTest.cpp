// Track hazards driven through their own contact and trigger events: the trampoline's throw and
// re-arm, the pusher's horizontal shove, the ice's materials, and the crash collider.
#include <cmath>

#include <gtest/gtest.h>

#include "audio/AudioSource.hpp"
#include "core/SceneEvents.hpp"
#include "game/level/LevelHarness.hpp"
#include "level/AddPC.hpp"
#include "level/Push.hpp"
#include "level/SliperyIce.hpp"
#include "level/Trampoline.hpp"
#include "level/WinFlag.hpp"
#include "level/lose.hpp"
#include "physics/BoxCollider.hpp"
#include "physics/CircleCollider.hpp"
#include "physics/Collision.hpp"
#include "physics/PhysicsMaterial.hpp"
#include "physics/PolygonCollider.hpp"
#include "physics/RigidBody.hpp"
#include "render/SpriteRenderer.hpp"

using leveltest::LevelHarness;

namespace {

// Shared set-up for the tests that call a hazard's callbacks by hand: each builds the touch
// itself, runs one frame and reads the velocity or event count that results, so no test has to
// steer a body into a hazard.
struct HazardScene {
    LevelHarness h;
    engine::SceneObject* cart = nullptr;
    engine::RigidBody* cartBody = nullptr;
    engine::SceneObject* wheel = nullptr;
    engine::SceneObject* crate = nullptr;

    HazardScene() {
        // A constructor cannot use the fatal ASSERT macros, so a failed load is recorded here and
        // the lookups below still run.
        EXPECT_TRUE(h.loadFixture("Hazards.json"));
        h.frame();
        cart = h.find("Cart");
        cartBody = cart->get<engine::RigidBody>();
        wheel = h.find("Cart/Wheel");
        crate = h.find("Crate");
    }
    static engine::Collision touchBy(engine::SceneObject* o) {
        // Only the object and its collider are filled in; contact points, normals and speeds keep
        // their defaults, so a hazard that starts reading those needs them set here too.
        engine::Collision c;
        c.other = o;
        c.otherCollider = o->get<engine::Collider>();
        return c;
    }
    // Velocity change of `rb` over one step after `act`.
    engine::Vec2 kick(engine::RigidBody* rb, const std::function<void()>& act) {
        // Starting from rest makes the velocity after the frame equal to the change. The force has
        // to be applied before the frame, because only a physics step turns it into velocity.
        rb->setVelocity({0, 0});
        act();
        h.frame();
        return rb->velocity();
    }
    long events(const char* name) { return engine::SceneEvents::of(h.scene()).count(name); }
};

TEST(HazardsTest, ATrampolineThrowsTheWholeVehicleOnceUntilItRearmsHalfASecondLater) {
    HazardScene s;
    auto* t = s.h.find("Trampoline")->get<game::Trampoline>();
    t->FroceFactor = 1000;
    // A wheel landing throws the body it hangs on: 1000 for one step of 0.02 s on mass 2.
    engine::Vec2 v = s.kick(s.cartBody, [&] { t->onCollisionEnter(s.touchBy(s.wheel)); });
    EXPECT_NEAR(v.y, 10, 0.05);
    EXPECT_NEAR(v.x, 0, 1e-4);
    EXPECT_EQ(t->SR->picture, t->TrigeredTrampoline);
    EXPECT_TRUE(t->AS->isPlaying());
    EXPECT_EQ(s.events("trampolineThrow"), 1);

    s.h.frames(20);  // 0.42 s after the throw: still pressed
    v = s.kick(s.cartBody, [&] { t->onCollisionEnter(s.touchBy(s.wheel)); });
    EXPECT_NEAR(v.y, 0, 1e-4) << "a second bounce within half a second is not thrown";
    // Two kicks and 20 frames have made 22 steps, or 0.44 s; four more reach 0.52 s, past the half
    // second. The refused bounce must not restart the wait, or the trampoline would still be
    // pressed here.
    s.h.frames(4);
    EXPECT_EQ(t->SR->picture, t->trampoline);
    v = s.kick(s.cartBody, [&] { t->onCollisionEnter(s.touchBy(s.wheel)); });
    EXPECT_NEAR(v.y, 10, 0.05);
    EXPECT_EQ(s.events("trampolineThrow"), 2);
}

TEST(HazardsTest, ALooseObjectWithItsOwnBodyIsThrownItselfAndOneWithoutIsNot) {
    HazardScene s;
    auto* t = s.h.find("Trampoline")->get<game::Trampoline>();
    t->FroceFactor = 1000;
    auto* crateBody = s.crate->get<engine::RigidBody>();
    engine::Vec2 v = s.kick(crateBody, [&] { t->onCollisionEnter(s.touchBy(s.crate)); });
    // 1000 * 0.02 s / 4 = 5, half of what the cart of mass 2 gets from the same force.
    EXPECT_NEAR(v.y, 5, 0.05);  // mass 4
    // Re-arms at once instead of after half a second. Otherwise the next touch would be refused
    // because the trampoline is still pressed, and would prove nothing about static objects.
    t->ReturnToNormal();
    t->onCollisionEnter(s.touchBy(s.h.find("Ice")));  // static: nothing to throw
    // A touch that throws nothing must not use up the throw.
    EXPECT_TRUE(t->armed());
    EXPECT_EQ(s.events("trampolineThrow"), 1);
}

TEST(HazardsTest, APusherShovesAlongItsOwnXOncePerEnteringPart) {
    HazardScene s;
    struct Case {
        const char* pusher;
        // Expected speed after one step: 1000 * 0.02 / 2 = 10, signed by the way the pusher's x
        // axis points. PushUp's axis has no horizontal part, so it gives 0.
        float vx;
    } cases[] = {{"PushRight", 10}, {"PushLeft", -10}, {"PushUp", 0}};
    for (auto c : cases) {
        auto* push = s.h.find(c.pusher)->get<game::Push>();
        push->PushFactor = 1000;
        engine::Vec2 v = s.kick(s.cartBody, [&] { push->onTriggerEnter(s.touchBy(s.wheel)); });
        EXPECT_NEAR(v.x, c.vx, 0.05) << c.pusher;
        EXPECT_NEAR(v.y, 0, 1e-4) << c.pusher << ": never up or down";
    }
    auto* push = s.h.find("PushRight")->get<game::Push>();
    // Both parts enter before the same step, so their forces add up: 2 * 1000 * 0.02 / 2 = 20.
    // Unlike the trampoline, a pusher has no latch between touches.
    engine::Vec2 v = s.kick(s.cartBody, [&] {
        push->onTriggerEnter(s.touchBy(s.wheel));
        push->onTriggerEnter(s.touchBy(s.h.find("Cart/Hull")));
    });
    EXPECT_NEAR(v.x, 20, 0.1) << "wheel and hull each shove";
    EXPECT_TRUE(push->AS->isPlaying());
    // The crate has no parent: it is not shoved.
    v = s.kick(s.crate->get<engine::RigidBody>(),
               [&] { push->onTriggerEnter(s.touchBy(s.crate)); });
    EXPECT_EQ(v.x, 0);
    // Three from the table, PushUp's included although it moved nothing, and two from wheel and
    // hull; the crate's touch adds none.
    EXPECT_EQ(s.events("pusherShove"), 5);
}

TEST(HazardsTest, IceTakesAWheelsGripWhileItTouchesAndGivesItBackWhenItLeaves) {
    HazardScene s;
    auto* ice = s.h.find("Ice")->get<game::SliperyIce>();
    auto* circle = s.wheel->get<engine::CircleCollider>();
    auto* hull = s.h.find("Cart/Hull")->get<engine::BoxCollider>();
    ice->onCollisionStay(s.touchBy(s.wheel));
    ice->onCollisionStay(s.touchBy(s.h.find("Cart/Hull")));
    EXPECT_EQ(circle->material(), "ZeroFriction");
    EXPECT_EQ(circle->sharedMaterial().friction, 0);
    EXPECT_EQ(hull->material(), "") << "only wheels (circles) change";
    s.h.frame();
    // Two parts touched the ice before this frame, yet it counts as one contact.
    EXPECT_EQ(s.events("iceContact"), 1);
    s.h.frame();
    EXPECT_EQ(s.events("iceContact"), 1) << "a step without a touch is not counted";
    ice->onCollisionExit(s.touchBy(s.wheel));
    EXPECT_EQ(circle->material(), "NormailFrictipon");
}

TEST(HazardsTest, TheCrashColliderComesOnceInTheFirstFrameOfTheLoss) {
    HazardScene s;
    auto* add = s.crate->get<game::AddPC>();
    s.h.frames(3);
    EXPECT_EQ(s.crate->get<engine::PolygonCollider>(), nullptr);
    game::lose::Lose = true;
    s.h.frame();
    EXPECT_TRUE(add->IsAdded);
    EXPECT_EQ(s.crate->getAll<engine::PolygonCollider>().size(), 1u);
    // A disabled collider still counts as present, so the frames that follow must not add a second
    // one while the loss lasts.
    s.crate->get<engine::PolygonCollider>()->setEnabled(false);
    s.h.frames(3);
    EXPECT_EQ(s.crate->getAll<engine::PolygonCollider>().size(), 1u);

    // An object that has one already gets no second.
    auto* other = s.h.scene().createObject("Part");
    other->add<engine::PolygonCollider>();
    other->add<game::AddPC>();
    s.h.frames(2);
    EXPECT_EQ(other->getAll<engine::PolygonCollider>().size(), 1u);
    // The loss flag is still set, so only the collider already there keeps this one from being
    // added.
    EXPECT_FALSE(other->get<game::AddPC>()->IsAdded);
    // The flag is static and outlives the scene; left set, it would carry the loss into whatever
    // runs next in this process.
    game::lose::Lose = false;
}

}  // namespace

namespace {

// Far down the track nothing is looked at each step, yet what a script moves there meanwhile (a
// group carrying its coin, a pusher) must be where the cart finds it, and all of it must work.
TEST(HazardsTest, FarAwayACoinAPusherAndATrampolineMovedMeanwhileWorkWhenTheCartArrives) {
    LevelHarness h;
    ASSERT_TRUE(h.loadFixture("FarAway.json"));
    h.frame();
    auto* cart = h.find("Cart")->get<engine::RigidBody>();
    // 50 units a second is one unit per 0.02 s step, which is what the frame limits below are
    // measured against.
    cart->setVelocity({50, 0});
    h.frames(5);
    h.find("Coins")->setPosition({50, 0, 0});  // the coin from 250 to 300
    h.find("Pusher")->setPosition({350, -2, 0});
    // The count is static and may not start at zero, so the checks compare against this value.
    int gold = game::WinFlag::GoldCollected;
    auto events = [&](const char* name) { return engine::SceneEvents::of(h.scene()).count(name); };
    // The returned condition outlives this call, so it holds its own copies of x and the cart
    // pointer.
    auto reached = [&](float x) { return [&h, cart, x] { return cart->position().x > x; }; };

    // 290 lies beyond the coin's old place at 250 and short of its new one at 300, so gold gained
    // by now would mean the trigger had stayed behind.
    ASSERT_TRUE(h.runUntil(reached(290), 400));
    EXPECT_EQ(game::WinFlag::GoldCollected, gold) << "the coin was left where it had been";
    ASSERT_TRUE(h.runUntil(reached(310), 50));
    EXPECT_EQ(game::WinFlag::GoldCollected, gold + 10);
    EXPECT_EQ(h.find("Coins/Coin"), nullptr) << "collected";

    // At 310 the cart has passed the pusher's old place at 300 but not its new one at 350.
    EXPECT_EQ(events("pusherShove"), 0) << "the pusher was left at 300";
    ASSERT_TRUE(h.runUntil(reached(360), 50));
    EXPECT_GT(events("pusherShove"), 0);
    // The cart started at 50, so a speed above 51 shows that the shove really accelerated it and
    // was not merely counted.
    EXPECT_GT(cart->velocity().x, 51);

    ASSERT_TRUE(h.runUntil([&] { return events("trampolineThrow") > 0; }, 200));
    // The event is counted when the touch is handled; one more step lets the throw's force show in
    // the velocity.
    h.frame();
    EXPECT_GT(cart->velocity().y, 20) << "thrown up";
}

}  // namespace
