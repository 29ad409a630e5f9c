// Run files: a drive survives the trip through a file within the coding's resolution, a 60 s drive
// stays small, and no damaged or foreign file gets through decode (a table of the ways a file goes
// wrong, then a few thousand random damages with the checksum made to fit, so the parsing behind
// it is reached).
#include "state/RunFile.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <random>
#include <string>

#include "game/app/GameProcess.hpp"
#include "level/RunFiles.hpp"
#include "platform/Store.hpp"
#include "state/ImportedRuns.hpp"

using game::GhostTrack;
using game::RunFile;

namespace {

// A drive like a real one: a chassis rolling forward over hills, two wheels turning with it.
GhostTrack driveOf(float seconds, int wheels = 2) {
    GhostTrack track(wheels, 0.02f);
    const auto samples = static_cast<int>(std::lround(seconds / 0.02f)) + 1;
    std::vector<game::GhostPose> poses(static_cast<std::size_t>(wheels) + 1);
    for (int i = 0; i < samples; ++i) {
        const float t = i * 0.02f, x = 12 * t + 0.4f * std::sin(t);
        poses[0] = {x, 3 * std::sin(x / 9), 12 * std::cos(x / 9)};
        for (int w = 1; w <= wheels; ++w)
            poses[w] = {x + 1.6f * (w - 1.5f), poses[0].y - 0.8f, -x * 57.3f / 0.45f};
        track.add(poses);
    }
    return track;
}

RunFile runOf(float seconds, int wheels = 2) {
    RunFile run;
    run.level = "F0";
    run.vehicle = "Jeep";
    run.upgrades = {1, 2, 3, 4};
    run.seconds = seconds;
    run.gameVersion = game::gameVersion();
    run.drive = driveOf(seconds, wheels);
    return run;
}

// The CRC-32 the file ends with, made to fit what is before it.
void refit(std::string& bytes) {
    std::uint32_t c = 0xFFFFFFFFu;
    for (std::size_t i = 0; i + 4 < bytes.size(); ++i) {
        c ^= static_cast<unsigned char>(bytes[i]);
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    }
    c ^= 0xFFFFFFFFu;
    for (int i = 0; i < 4; ++i) bytes[bytes.size() - 4 + i] = static_cast<char>(c >> (8 * i));
}

// Offsets in a file of level "F0" and vehicle "Jeep" (mark 4, version 1, 1+2, 1+4).
constexpr std::size_t VersionAt = 4, LevelAt = 6, VehicleAt = 9, UpgradesAt = 13, TimeAt = 17;
// Then the game's version (its length, its text), the wheels and the interval.
std::size_t samplesAt() {
    return TimeAt + 4 + 1 + std::strlen(game::gameVersion()) + 1 + 4;
}

TEST(RunFileTest, ADriveComesBackWithinTheCodingsResolutionAndA60SecondRunIsSmall) {
    const RunFile run = runOf(60);
    const std::string bytes = run.encode();
    EXPECT_LT(bytes.size(), 40u * 1024) << "a 60 s run takes " << bytes.size() << " bytes";
    std::string why;
    auto back = RunFile::decode(bytes, why);
    ASSERT_TRUE(back) << why;
    EXPECT_EQ(back->level, "F0");
    EXPECT_EQ(back->vehicle, "Jeep");
    EXPECT_EQ(back->upgrades, run.upgrades);
    EXPECT_EQ(back->seconds, run.seconds);
    EXPECT_EQ(back->gameVersion, run.gameVersion);
    ASSERT_EQ(back->drive.samples(), run.drive.samples());
    ASSERT_EQ(back->drive.wheels(), 2);
    EXPECT_FLOAT_EQ(back->drive.interval(), 0.02f);
    for (std::size_t i = 0; i < run.drive.samples(); i += 7)
        for (int part = 0; part < 3; ++part) {
            const auto a = run.drive.sample(i, part), b = back->drive.sample(i, part);
            // Positions to a thousandth, angles to a hundredth of a degree (and float rounding
            // of angles that have turned many times).
            EXPECT_NEAR(a.x, b.x, 6e-4) << i;
            EXPECT_NEAR(a.y, b.y, 6e-4) << i;
            EXPECT_NEAR(a.angle, b.angle, 6e-3 + std::fabs(a.angle) * 1e-6) << i;
        }
    EXPECT_EQ(run.fileName(), "F0-Jeep-60.00.ttrun");
}

TEST(RunFileTest, EveryKindOfBadFileIsRefusedWithItsReason) {
    const std::string good = runOf(2).encode();
    struct Case {
        const char* name;
        std::string bytes;
        const char* reason;
    };
    auto changed = [&](std::size_t at, char value, bool fit = true) {
        std::string b = good;
        b[at] = value;
        if (fit) refit(b);
        return b;
    };
    auto withSamples = [&](std::uint32_t n) {
        std::string b = good;
        for (int i = 0; i < 4; ++i) b[samplesAt() + i] = static_cast<char>(n >> (8 * i));
        refit(b);
        return b;
    };
    auto withLevel = [&](const char* level) {
        std::string b = good;
        b[LevelAt] = level[0];
        b[LevelAt + 1] = level[1];
        refit(b);
        return b;
    };
    auto withTime = [&](float seconds) {
        std::string b = good;
        std::memcpy(&b[TimeAt], &seconds, 4);
        refit(b);
        return b;
    };
    std::string huge = runOf(2).encode();
    {
        RunFile far = runOf(2);
        GhostTrack track(2, 0.02f);
        for (std::size_t i = 0; i < far.drive.samples(); ++i)
            track.add({{i == 50 ? 3e7f : 1.0f, 0, 0}, {0, 0, 0}, {0, 0, 0}});
        far.drive = track;
        huge = far.encode();
    }
    std::string padded = good;
    padded.insert(padded.size() - 4, "\x01\x02\x03");
    refit(padded);
    std::string cut = good.substr(0, good.size() / 2);
    cut += "0000";
    refit(cut);
    const Case cases[] = {
        {"empty", "", "not a run file"},
        {"wrong mark", changed(0, 'X', false), "not a run file"},
        {"a stored ghost", std::string("TTG1") + std::string(40, '\0'), "not a run file"},
        {"newer version", changed(VersionAt, 2), "format version 2"},
        {"one flipped bit", changed(good.size() / 2, good[good.size() / 2] ^ 4, false), "checksum"},
        {"truncated", good.substr(0, good.size() - 9), "checksum"},
        {"truncated, checksum refitted", cut, "samples"},
        {"level past its world's last", withLevel("C9"), "level \"C9\" is not a level"},
        {"level of no world", withLevel("X0"), "level \"X0\" is not a level"},
        {"unknown vehicle", changed(VehicleAt, 'B'), "vehicle \"Beep\" is not a vehicle"},
        {"upgrade above 9", changed(UpgradesAt + 2, 12), "upgrade level above 9"},
        {"more samples than the drive", withSamples(200), "samples"},
        {"fewer samples than the drive", withSamples(50), "not the length of its drive"},
        {"no samples", withSamples(0), "out of range"},
        {"a billion samples", withSamples(1000000000), "out of range"},
        {"time not the drive's", withTime(7.5f), "not the length of its drive"},
        {"time NaN", withTime(std::nanf("")), "not the length of its drive"},
        {"a place beyond any track", huge, "no place on a track"},
        {"bytes past the drive", padded, "bytes past"},
    };
    for (const Case& c : cases) {
        std::string why;
        auto run = RunFile::decode(c.bytes, why);
        EXPECT_FALSE(run) << c.name;
        EXPECT_NE(why.find(c.reason), std::string::npos) << c.name << ": " << why;
    }
}

TEST(RunFileTest, AFileTooLargeForARunIsRefusedUnreadAndOneMissingSaysSo) {
    gametest::TempDir dir;
    const std::string big = (dir.path / "big.ttrun").string();
    {
        std::ofstream out(big, std::ios::binary);
        out.seekp(100 * 1024 * 1024 - 1);
        out.put('\0');
    }
    std::string why;
    EXPECT_FALSE(RunFile::read(big, why));
    EXPECT_NE(why.find("more than a run file can hold"), std::string::npos) << why;
    EXPECT_NE(why.find("big.ttrun"), std::string::npos) << why;
    EXPECT_FALSE(RunFile::read((dir.path / "none.ttrun").string(), why));
    EXPECT_NE(why.find("cannot be read"), std::string::npos) << why;

    const std::string path = (dir.path / "ok.ttrun").string();
    ASSERT_TRUE(runOf(3).write(path, why)) << why;
    auto back = RunFile::read(path, why);
    ASSERT_TRUE(back) << why;
    EXPECT_EQ(back->drive.samples(), runOf(3).drive.samples());
}

// Random damage, the checksum refitted so that the parsing behind it is what meets the damage:
// every file either is refused with a reason or reads as a run whose every value is a place.
TEST(RunFileTest, RandomDamageIsRefusedOrReadsAsASoundRun) {
    const std::string good = runOf(1.5f, 3).encode();
    std::mt19937 random(20270103);
    int refused = 0;
    for (int round = 0; round < 3000; ++round) {
        std::string b = good;
        const int damages = 1 + static_cast<int>(random() % 4);
        for (int d = 0; d < damages; ++d) {
            const std::size_t at = random() % b.size();
            switch (random() % 5) {
                case 0:
                    b[at] = static_cast<char>(b[at] ^ (1 << (random() % 8)));
                    break;
                case 1:
                    b[at] = static_cast<char>(random());
                    break;
                case 2:
                    b.insert(at, 1 + random() % 6, static_cast<char>(random()));
                    break;
                case 3:
                    b.erase(at, 1 + random() % 6);
                    break;
                default:
                    b[at] = static_cast<char>(0xFF);
                    break;
            }
            if (b.size() < 8) b = good;
        }
        if (round % 10 != 0) refit(b);
        std::string why;
        auto run = RunFile::decode(b, why);
        if (!run) {
            EXPECT_FALSE(why.empty()) << "round " << round;
            ++refused;
            continue;
        }
        EXPECT_TRUE(game::isRaceLevel(run->level)) << round;
        EXPECT_TRUE(std::isfinite(run->seconds)) << round;
        for (std::size_t i = 0; i < run->drive.samples(); ++i)
            for (int part = 0; part < run->drive.parts(); ++part) {
                const auto p = run->drive.sample(i, part);
                ASSERT_TRUE(std::isfinite(p.x) && std::fabs(p.x) <= 1e7f) << round;
                ASSERT_TRUE(std::isfinite(p.angle)) << round;
            }
    }
    EXPECT_GT(refused, 2000) << "most damage must be caught";
}

}  // namespace

namespace {

// A file dropped on the window (or picked in the browser) is kept as the friend's run of its level
// and vehicle; a refused one keeps nothing, and both are noted for the panel to say so.
TEST(RunFileTest, AGivenFileIsImportedOrRefusedAndNoted) {
    gametest::TempDir dir;
    auto store = engine::Store::open(dir.str());
    engine::Store::setCurrent(store.get());
    const std::string good = (dir.path / "F0-Jeep-3.00.ttrun").string();
    const std::string bad = (dir.path / "bad.ttrun").string();
    std::string why;
    ASSERT_TRUE(runOf(3).write(good, why)) << why;
    std::ofstream(bad, std::ios::binary) << "TTRN but nothing after it";
    const int before = game::runfiles::lastImport().count;

    game::runfiles::importGiven(bad);
    EXPECT_FALSE(game::importedruns::has(*store, "F0", "Jeep"));
    EXPECT_EQ(game::runfiles::lastImport().count, before + 1);
    EXPECT_FALSE(game::runfiles::lastImport().kept);

    game::runfiles::importGiven(good);
    auto kept = game::importedruns::load(*store, "F0", "Jeep");
    ASSERT_TRUE(kept);
    EXPECT_FLOAT_EQ(kept->seconds, 3);
    EXPECT_EQ(kept->ghost.samples(), runOf(3).drive.samples());
    EXPECT_TRUE(game::runfiles::lastImport().kept);
    EXPECT_EQ(game::runfiles::lastImport().name, "F0-Jeep-3.00.ttrun");
    engine::Store::setCurrent(nullptr);
}

}  // namespace
