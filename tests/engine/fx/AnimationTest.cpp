// Sampling animation clips and playing them on objects and UI elements.
#include <gtest/gtest.h>

#include "core/Content.hpp"
#include "core/ContentError.hpp"
#include "core/JsonFieldReader.hpp"
#include "core/Scene.hpp"
#include "core/Time.hpp"
#include "fx/AnimationClip.hpp"
#include "fx/AnimationPlayer.hpp"
#include "physics/CircleCollider.hpp"
#include "render/Camera.hpp"
#include "render/SpriteRenderer.hpp"
#include "ui/Image.hpp"
#include "ui/UIRect.hpp"

using namespace engine;
using nlohmann::json;

namespace {

// The tests pick tracks by their place in this list, from 0 for rotation to 3 for fillAmount. A
// key is its time followed by its values. The rotation keys stand out of time order, so the cases
// for track 0 pass only if loading sorts them.
const json Clip = json::parse(R"({"length": 2, "tracks": [
    {"path": "", "property": "rotation", "keys": [[1, 90], [0, 0], [2, 0]]},
    {"path": "Icon", "property": "position", "keys": [[0, 0, 0], [1, 10, -20]]},
    {"path": "Icon", "property": "color", "keys": [[0, "#ffffffff"], [2, "#ffffff00"]]},
    {"path": "Icon", "property": "fillAmount", "keys": [[0.5, 0.2], [1.5, 1]]}]})");

TEST(AnimationClip, SamplesBetweenKeysAndHoldsOutsideThem) {
    AnimationClip clip = AnimationClip::fromJson(Clip, "test");
    EXPECT_FLOAT_EQ(clip.length(), 2);
    struct Case {
        int track;
        float t;
        float expected[2];
    } cases[] = {
        {0, 0.5f, {45}},        {0, 1.0f, {90}},   {0, 1.75f, {22.5f}},  // keys sorted by time
        {1, 0.25f, {2.5f, -5}}, {1, 3, {10, -20}}, {3, 0.0f, {0.2f}},
        {3, 1.0f, {0.6f}},      {3, 1.9f, {1.0f}},
    };
    // Track 0 at 1.75 is three quarters of the way from 90 back to 0, hence 22.5; track 3 at 1.0
    // is halfway from 0.2 to 1, hence 0.6. Track 1 at 3 is past the clip's length and still holds
    // its last key, so sampling does not wrap.
    for (const auto& c : cases) {
        float v[4];
        AnimationClip::sample(clip.tracks()[c.track], c.t, v);
        EXPECT_NEAR(v[0], c.expected[0], 1e-4f) << "track " << c.track << " at " << c.t;
        // v starts uninitialized and a track of width 1 has no second value, so v[1] is read only
        // for wider tracks.
        if (clip.tracks()[c.track].width > 1) EXPECT_NEAR(v[1], c.expected[1], 1e-4f);
    }
    float colour[4];
    // Alpha falls from 1 to 0 over two seconds, so it is 0.5 at one second; channels run from 0 to
    // 1 with alpha last.
    AnimationClip::sample(clip.tracks()[2], 1, colour);
    EXPECT_NEAR(colour[3], 0.5f, 1e-3f);
}

TEST(AnimationClip, BadClipsAreRefused) {
    // The first four are an unknown property, a scale key with one value where two are needed, a
    // track without keys, and a clip without a track list.
    const char* bad[] = {R"({"tracks": [{"property": "wobble", "keys": [[0, 1]]}]})",
                         R"({"tracks": [{"property": "scale", "keys": [[0, 1]]}]})",
                         R"({"tracks": [{"property": "rotation", "keys": []}]})",
                         R"({"length": 1})",
                         // Wrong JSON types once escaped as JSON errors without the clip's name.
                         R"({"tracks": [{"path": 5, "property": "scale", "keys": [[0, 1, 1]]}]})",
                         R"({"tracks": [{"property": 3, "keys": [[0, 1, 1]]}]})",
                         R"({"tracks": [7]})", R"({"length": "long", "tracks": []})"};
    // Each text is valid JSON, so the parse succeeds and the exception has to come from fromJson.
    // A JSON library exception would not count as a ContentError and would fail the test.
    for (const char* text : bad)
        EXPECT_THROW(AnimationClip::fromJson(json::parse(text), "bad"), ContentError) << text;
}

// Animated values reach transforms, screen rectangles and fills: an animated UI scale of 2^31 once
// carried the rectangle maths past an int. Each property is bounded at load, and the refusal names
// the clip, the track and the value.
TEST(AnimationClip, ValuesPastTheirPropertysRangeAreRefused) {
    struct Case {
        const char* track;
        // The property whose value is out of range, or "key time" when the time of the key is at
        // fault.
        const char* says;
    };
    // Only the first entry names Case: it gives the list its element type, which bare braces
    // cannot do.
    for (const Case& c : {
             Case{R"({"property": "scale", "keys": [[0, 1, 1], [1, 2147483648, 1]]})", "scale"},
             {R"({"property": "scale", "keys": [[0, 1e30, 1e30]]})", "scale"},
             {R"({"property": "position", "keys": [[0, 0, 1e9]]})", "position"},
             {R"({"property": "rotation", "keys": [[0, -1e30]]})", "rotation"},
             {R"({"property": "turnY", "keys": [[0, 1e39]]})", "turnY"},
             {R"({"property": "fillAmount", "keys": [[0, 5]]})", "fillAmount"},
             {R"({"property": "color", "keys": [[0, 2, 0, 0, 1]]})", "color"},
             {R"({"property": "scale", "keys": [[-1, 1, 1]]})", "key time"},
             {R"({"property": "scale", "keys": [[1e30, 1, 1]]})", "key time"},
         }) {
        SCOPED_TRACE(c.track);
        json doc = json::parse(std::string(R"({"tracks": [)") + c.track + "]}");
        // Caught by hand because the message is checked as well as the type. Each document has a
        // single track, so the message has to say track 0.
        try {
            AnimationClip::fromJson(doc, "Bad");
            ADD_FAILURE() << "accepted";
        } catch (const ContentError& e) {
            for (const char* word : {"'Bad'", "track 0", c.says})
                EXPECT_NE(std::string(e.what()).find(word), std::string::npos) << e.what();
        }
    }
    EXPECT_THROW(AnimationClip::fromJson(json::parse(R"({"length": 1e9, "tracks": []})"), "Bad"),
                 ContentError);
    // A player's speed adds to its played time every frame.
    Scene scene{"Speed", nullptr};
    std::vector<PendingRef> pending;
    // -1e39 is beyond what a float can hold, while 1000 is an ordinary float and is refused only
    // because speed has a bound of its own.
    for (const char* speed : {"1e30", "-1e39", "1000"}) {
        json entry =
            json::parse(std::string(R"({"type": "AnimationPlayer", "speed": )") + speed + "}");
        JsonFieldReader reader(entry, "Probe.json: object 'A'", "AnimationPlayer", nullptr, scene,
                               pending);
        AnimationPlayer player;
        EXPECT_THROW(player.fields(reader), ContentError) << speed;
    }
    // The shipped clips' own extremes pass.
    EXPECT_NO_THROW(AnimationClip::fromJson(json::parse(R"({"length": 4, "tracks": [
        {"property": "scale", "keys": [[0, 0.15, 1.18]]},
        {"property": "rotation", "keys": [[0, -360], [4, 9]]},
        {"property": "position", "keys": [[0, -140, 120]]}]})"),
                                            "Good"));
}

// A button with an icon below it, and a player on the button that drives both. Members are made in
// the order written, so content comes before the scene that points to it, and each object before
// the components added to it.
struct Played : ::testing::Test {
    Content content{std::string(TT_FIXTURES_DIR) + "/content"};
    Scene scene{"Anim", &content};
    SceneObject* root = scene.createObject("Button");
    SceneObject* icon = scene.createObject("Icon", root);
    Image* image = icon->add<Image>();
    // With a UIRect on the icon, a position track moves anchoredPosition and leaves the local
    // position alone.
    UIRect* rect = icon->add<UIRect>();
    AnimationPlayer* player = nullptr;
    void SetUp() override {
        // Set before the player is given a clip by name. TearDown clears it again, because this
        // content dies with the fixture and the global pointer would dangle.
        Content::setCurrent(&content);
        player = root->add<AnimationPlayer>();
        // Each test calls play() itself, so the clock starts at a known moment.
        player->playOnAwake = false;
        ASSERT_TRUE(player->setClip("Pulse"));
    }
    void TearDown() override { Content::setCurrent(nullptr); }
};

TEST_F(Played, ALoopingPlayerWrapsAndMovesUiElementsByTheirAnchoredPosition) {
    player->loop = true;
    player->play();
    for (float step : {0.5f, 2.0f}) {  // 0.5 s, then 2.5 s which wraps to 0.5 s
        player->advance(step);
        EXPECT_TRUE(player->isPlaying());
        // The figures fit the tracks of Clip above at 0.5 s: 45 is halfway to 90, (5, -10) is
        // halfway to (10, -20), and alpha is 1 - 0.5 / 2 = 0.75.
        EXPECT_NEAR(root->localEulerZ(), 45, 1e-3f);
        EXPECT_NEAR(rect->anchoredPosition.x, 5, 1e-4f);
        EXPECT_NEAR(rect->anchoredPosition.y, -10, 1e-4f);
        EXPECT_EQ(icon->localPosition(), Vec3(0, 0, 0));
        EXPECT_NEAR(image->color.a, 0.75f, 1e-3f);
        EXPECT_NEAR(image->fillAmount, 0.2f, 1e-4f);
        EXPECT_NEAR(root->localScale().x, 1.5f, 1e-4f);
    }
}

TEST_F(Played, AOneShotPlayerStopsOnItsLastFrame) {
    player->loop = false;
    player->play();
    player->advance(1.5f);
    EXPECT_TRUE(player->isPlaying());
    // The clock would reach 2.5 s, past the end at 2 s. The step that ends playback must still set
    // the last pose, or the values would stay as they were at 1.5 s.
    player->advance(1.0f);
    EXPECT_FALSE(player->isPlaying());
    EXPECT_NEAR(image->fillAmount, 1.0f, 1e-4f);
    EXPECT_NEAR(image->color.a, 0.0f, 1e-4f);
    EXPECT_NEAR(root->localScale().y, 2.0f, 1e-4f);
    player->stop();
    // After stop(), more time changes nothing, and the last pose stays instead of going back to
    // the first.
    player->advance(1.0f);
    EXPECT_NEAR(root->localScale().y, 2.0f, 1e-4f);
}

TEST_F(Played, UnknownClipsAreRefusedAndNothingPlays) {
    AnimationPlayer* other = icon->add<AnimationPlayer>();
    EXPECT_FALSE(other->setClip("NoSuchClip"));
    // With no clip set, play() has no effect and the player does not report itself as playing.
    other->play();
    EXPECT_FALSE(other->isPlaying());
}

// A world picture animated in place (a coin's spin) is posed only near the screen; its clock runs
// on far away, so it comes back in the pose of its time. One with a collider is always posed: what
// it touches must not depend on where the camera is.
TEST(AnimatedPicture, FarFromTheScreenWaitsAndComesBackInThePoseOfItsTime) {
    Content content{std::string(TT_FIXTURES_DIR) + "/content"};
    Content::setCurrent(&content);
    {
        // Lives in its own block, so the scene and its players are gone before the current content
        // is cleared.
        Scene scene{"Far", &content};
        SceneObject* camera = scene.createObject("Camera");
        camera->tag = "MainCamera";
        camera->add<Camera>();
        auto spinning = [&](const char* name, float x, bool solid) {
            SceneObject* o = scene.createObject(name);
            o->setLocalPosition({x, 0, 0});
            o->add<SpriteRenderer>()->size = {1, 1};
            // The collider is the only difference between Far and Solid, so Solid shows the pose
            // that Far would have if it were not waiting.
            if (solid) o->add<CircleCollider>();
            auto* player = o->add<AnimationPlayer>();
            player->playOnAwake = false;
            EXPECT_TRUE(player->setClip("Pulse"));
            player->play();
            return player;
        };
        AnimationPlayer* near = spinning("Near", 2, false);
        AnimationPlayer* far = spinning("Far", 500, false);
        AnimationPlayer* solid = spinning("Solid", 500, true);
        auto frame = [&](float dt) {
            // No engine runs here, so the frame count and time are moved on by hand before the
            // players advance.
            ++Time::frameCount;
            Time::time += dt;
            for (AnimationPlayer* p : {near, far, solid}) p->advance(dt);
        };
        frame(0.5f);
        EXPECT_NEAR(near->object().localEulerZ(), 45, 1e-3f);
        EXPECT_NEAR(solid->object().localEulerZ(), 45, 1e-3f);
        EXPECT_NEAR(far->object().localEulerZ(), 0, 1e-3f) << "posed far from the screen";
        // Brings Far and Solid onto the screen and leaves Near about 500 units behind.
        camera->setPosition({500, 0, 0});
        frame(0.25f);
        EXPECT_NEAR(far->object().localEulerZ(), solid->object().localEulerZ(), 1e-3f);
        // The clock has reached 0.5 + 0.25 = 0.75 s, and 0.75 of 90 is 67.5. Had it stood still
        // while far away, the angle would be 22.5.
        EXPECT_NEAR(far->object().localEulerZ(), 67.5f, 1e-3f);
        EXPECT_NEAR(near->object().localEulerZ(), 45, 1e-3f) << "left behind: waits";
    }
    Content::setCurrent(nullptr);
}

}  // namespace
