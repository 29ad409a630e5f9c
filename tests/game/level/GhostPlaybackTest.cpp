// The ghost in a level: what a won run records, and where a stored drive is drawn frame by frame.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "audio/AudioSource.hpp"
#include "game/level/LevelHarness.hpp"
#include "level/GhostRun.hpp"
#include "level/WinFlag.hpp"
#include "level/lose.hpp"
#include "physics/Collider.hpp"
#include "physics/RigidBody.hpp"
#include "render/SpriteRenderer.hpp"
#include "state/BestRuns.hpp"
#include "ui/Text.hpp"

using game::GhostPose;
using game::GhostRun;
using game::GhostTrack;
using leveltest::LevelHarness;
namespace bestruns = game::bestruns;

namespace {

constexpr int MaxFrames = 60 * 60 * 3;

// A drive for F0's Jeep (chassis and two wheels) that moves and turns every part at its own pace.
GhostTrack madeUpDrive(int samples) {
    GhostTrack track(2, 0.02f);
    for (int i = 0; i < samples; ++i) {
        const float t = i * 0.02f;
        track.add({{3 + 6 * t, 2 + std::sin(t), 15 * t},
                   {2 + 6 * t, 1.2f, std::fmod(400 * t, 360.0f)},
                   {4.5f + 6 * t, 1.3f + 0.1f * t, std::fmod(380 * t, 360.0f)}});
    }
    return track;
}

void collect(const engine::SceneObject& o, std::vector<const engine::SceneObject*>& out) {
    out.push_back(&o);
    for (const engine::SceneObject* c : o.children()) collect(*c, out);
}

TEST(GhostPlaybackTest, AStoredDriveIsDrawnAtItsSamplesFrameByFrameAsPicturesOnly) {
    LevelHarness h;
    // Longer than F0 can be won in, as a stored best always is.
    const GhostTrack drive = madeUpDrive(1500);
    h.store().setRecord(bestruns::recordKey("F0", "Jeep"), {drive.duration(), drive.encode()});
    ASSERT_TRUE(h.load("F0"));
    // Frames of uneven length run one or two physics steps each and end between steps: the
    // ghost keeps level with the live vehicle, drawn a share of a step behind its last step.
    int between = 0;
    for (int f = 0; f < 120; ++f) {
        h.engine().frame(f % 3 == 0 ? 0.03f : 0.02f);
        GhostRun* run = GhostRun::current();
        ASSERT_NE(run, nullptr);
        ASSERT_TRUE(run->car().built());
        const float t = run->drawnDriveTime();
        EXPECT_LE(t, run->driveTime()) << "frame " << f;
        EXPECT_GE(t, run->driveTime() - 0.02f - 1e-5f) << "frame " << f;
        between += std::fabs(std::remainder(t, 0.02f)) > 0.005f;
        for (int part = 0; part < 3; ++part) {
            const engine::SceneObject* drawn = run->car().part(part);
            ASSERT_NE(drawn, nullptr);
            const GhostPose want = drive.at(t, part);
            EXPECT_NEAR(drawn->position().x, want.x, 1e-3) << "frame " << f << " part " << part;
            EXPECT_NEAR(drawn->position().y, want.y, 1e-3) << "frame " << f << " part " << part;
            EXPECT_NEAR(std::remainder(drawn->eulerZ() - want.angle, 360.0f), 0, 0.05)
                << "frame " << f << " part " << part;
        }
    }
    EXPECT_GT(between, 20) << "frames ending half way through a step draw it between samples";
    // Past its end the ghost waits at its last sample.
    h.frames(1500);
    EXPECT_NEAR(GhostRun::current()->car().part(0)->position().x, drive.sample(1499, 0).x, 1e-3);

    // Pictures of the vehicle, see-through, and nothing that could touch, sound or act.
    std::vector<const engine::SceneObject*> ghost;
    collect(*GhostRun::current()->car().part(0)->parent(), ghost);
    int pictures = 0;
    for (const engine::SceneObject* o : ghost)
        for (const auto& c : o->components()) {
            auto* picture = dynamic_cast<engine::SpriteRenderer*>(c.get());
            ASSERT_NE(picture, nullptr) << o->path() << " carries a " << c->typeName();
            EXPECT_LT(picture->color.a, 0.6f) << o->path();
            ++pictures;
        }
    EXPECT_GE(pictures, 3) << "the body and both wheels at least";
    // The HUD shows the difference: the Jeep, standing still, is behind.
    engine::Text* diff = GhostRun::current()->GhostDiff.get();
    ASSERT_NE(diff, nullptr);
    EXPECT_TRUE(diff->object().activeInHierarchy());
    EXPECT_EQ(diff->text.substr(0, 1), "+");
}

TEST(GhostPlaybackTest, TheToggleHidesGhostAndDifferenceAndTheNextVisitRemembers) {
    LevelHarness h;
    const GhostTrack drive = madeUpDrive(1500);
    h.store().setRecord(bestruns::recordKey("F0", "Jeep"), {drive.duration(), drive.encode()});
    ASSERT_TRUE(h.load("F0"));
    h.frames(5);
    GhostRun* run = GhostRun::current();
    engine::SceneObject* ghost = run->car().part(0)->parent();
    ASSERT_TRUE(ghost->activeInHierarchy());
    run->ToggleGhost();
    h.frames(2);
    EXPECT_FALSE(ghost->activeInHierarchy());
    EXPECT_FALSE(run->GhostDiff->object().activeInHierarchy());
    EXPECT_FALSE(run->GhostOn->activeSelf());

    ASSERT_TRUE(h.load("F0"));
    h.frames(5);
    run = GhostRun::current();
    EXPECT_FALSE(run->ghostShown());
    EXPECT_FALSE(run->car().part(0)->parent()->activeInHierarchy());
    run->ToggleGhost();
    h.frames(1);
    EXPECT_TRUE(run->car().part(0)->parent()->activeInHierarchy());
    EXPECT_TRUE(bestruns::ghostShown(h.store()));
}

// A won run keeps its drive: one sample per physics step, each where the vehicle then was.
TEST(GhostPlaybackTest, AWonRunStoresWhereTheVehicleWasAtEveryStep) {
    LevelHarness h;
    ASSERT_TRUE(h.load("F0"));
    h.gas = true;
    std::vector<GhostPose> seen;  // the chassis after each frame of one step
    engine::SceneObject* jeep = nullptr;
    ASSERT_TRUE(h.runUntil(
        [&] {
            if (!jeep) jeep = h.tagged("BackWheel")->parent();
            seen.push_back({jeep->position().x, jeep->position().y, jeep->eulerZ()});
            return game::WinFlag::WIN || game::lose::Lose;
        },
        MaxFrames));
    ASSERT_TRUE(game::WinFlag::WIN);
    h.frame();
    auto best = bestruns::load(h.store(), "F0", "Jeep");
    ASSERT_TRUE(best);
    EXPECT_TRUE(GhostRun::current()->NewBest->activeSelf());
    EXPECT_EQ(GhostRun::current()->BestTime->text, GhostRun::bestText(best->seconds));
    EXPECT_GE(1.0f / best->ghost.interval(), 25.0f);
    EXPECT_NEAR(best->seconds, best->ghost.duration(), 1e-3);
    // The level's least time is well below a real drive, and not nothing.
    EXPECT_GT(GhostRun::current()->leastSeconds(), 10);
    EXPECT_LT(GhostRun::current()->leastSeconds(), best->seconds * 0.75f);
    // seen[k] is the vehicle after k steps, as sample k is.
    ASSERT_GE(seen.size(), best->ghost.samples());
    for (std::size_t k = 0; k < best->ghost.samples(); k += 97) {
        EXPECT_NEAR(best->ghost.sample(k, 0).x, seen[k].x, 1e-4) << "sample " << k;
        EXPECT_NEAR(best->ghost.sample(k, 0).y, seen[k].y, 1e-4) << "sample " << k;
        EXPECT_NEAR(std::remainder(best->ghost.sample(k, 0).angle - seen[k].angle, 360.0f), 0, 1e-2)
            << "sample " << k;
    }
}

}  // namespace
