// The game in the player's language, through the real executable: the system's locale on a first
// start, the choice kept in the data folder's settings, and every screen's texts inside their
// boxes in every language at a desktop's and a phone's size.
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "game/app/GameProcess.hpp"

using gametest::runGame;
using gametest::TempDir;

namespace {

// Runs the game headless with `lang` as its locale. LANGUAGE is emptied so that a value from the
// tester's own environment cannot reach the game and change the outcome.
gametest::RunResult inLocale(const std::string& lang, const std::string& args) {
    return runGame(args, true, "LANG=" + lang + " LANGUAGE=");
}

// Covers an exact match, a region that falls back to the same language's other one (pt_PT gets
// pt_BR), and locales without a translation (Japanese and plain C), which get English.
TEST(LanguageProcessTest, AFirstStartSpeaksTheSystemsLanguageAndEnglishWhereItHasNone) {
    struct Case {
        const char* lang;
        const char* code;
        const char* play;  // the main menu's play button
    };
    // The first element names its type so that the list's type can be deduced; the others follow
    // it.
    for (const Case& c : {Case{"de_DE.UTF-8", "de", "SPIELEN"},
                          {"ru_RU.UTF-8", "ru", "ИГРАТЬ"},
                          {"pt_BR.UTF-8", "pt_BR", "JOGAR"},
                          {"pt_PT.UTF-8", "pt_BR", "JOGAR"},
                          {"tr_TR.UTF-8", "tr", "OYNA"},
                          {"ja_JP.UTF-8", "en", "PLAY"},
                          {"C.UTF-8", "en", "PLAY"}}) {
        // A new folder for each case, as a first start must find no stored choice.
        TempDir dir;
        auto r = inLocale(c.lang, "--fixed-frame-time 0.02 --frames 30 --data-dir " + dir.str());
        ASSERT_EQ(r.exitCode, 0) << c.lang << r.errors;
        EXPECT_EQ(r.report["ui"]["language"], c.code) << c.lang;
        EXPECT_EQ(r.report["ui"]["texts"]["Label"], c.play) << c.lang;
        EXPECT_FALSE(std::filesystem::exists(dir.path / "settings.json"))
            << "the system's language is not a choice to keep";
    }
}

// The system is German in every case, so "fr" can come only from the file, and "de" shows that a
// bad value fell back to the system's language instead of to English. The bad ones are an unknown
// code, a number, and a player section that is no object.
TEST(LanguageProcessTest, TheStoredChoiceWinsOverTheSystemsAndABadOneIsLoggedAndIgnored) {
    struct Case {
        const char* stored;
        const char* code;
        const char* says;  // in the log; nullptr for nothing
    };
    for (const Case& c :
         {Case{R"({"player": {"language": "fr"}})", "fr", nullptr},
          {R"({"player": {"language": "xx"}})", "de", "the stored language 'xx' is not offered"},
          {R"({"player": {"language": 7}})", "de", "player.language: 7 is not a language's code"},
          {R"({"player": "fr"})", "de", "player: expected an object"}}) {
        TempDir dir;
        // The temporary stream closes at the end of this statement, so the file is complete before
        // the game starts.
        std::ofstream(dir.path / "settings.json") << c.stored;
        auto r =
            inLocale("de_DE.UTF-8", "--fixed-frame-time 0.02 --frames 30 --data-dir " + dir.str());
        ASSERT_EQ(r.exitCode, 0) << c.stored << r.errors;
        EXPECT_EQ(r.report["ui"]["language"], c.code) << c.stored;
        if (c.says) {
            EXPECT_NE(r.errors.find(c.says), std::string::npos) << r.errors;
        }
    }
}

TEST(LanguageProcessTest, TextsTheCodeComposesComeInTheLanguageWithItsNumbers) {
    TempDir dir;
    auto r = inLocale("ru_RU.UTF-8", "--fixed-frame-time 0.02 --data-dir " + dir.str() +
                                         " --store FirstLunch=1 --store GoldCount=100 --click "
                                         "OpenMotoSelectPanel,ArmyBuy");
    ASSERT_EQ(r.exitCode, 0) << r.errors;
    // The number is worked out, not fixed text: 100 gold in the store against a price of 3000
    // leaves 2900 missing.
    EXPECT_EQ(r.report["garage"]["notice"], "Не хватает 2900 золотых");
    // The same folder after a Russian run: that language came from the system and was not stored,
    // so German applies now.
    auto best = inLocale("de_DE.UTF-8",
                         "--fixed-frame-time 0.1 --scene F0 --hold gas --data-dir " + dir.str());
    ASSERT_EQ(best.exitCode, 0) << best.errors;
    const std::string status = best.report["ui"]["texts"]["MissionStatusText"].get<std::string>();
    EXPECT_EQ(status, "Mission erfüllt") << best.report["ui"]["texts"].dump();
}

// Every screen of the game, each tour in one run: the report's textFit lists the labels drawn past
// their boxes or shrunk too small to read. The levels' frames are long (five physics steps each):
// the same runs, with fewer frames to draw.
const char* Tours[] = {
    "--fixed-frame-time 0.02 --store FirstLunch=1 --store Jeep=10000 --store GoldCount=10 --click "
    "Statistics,CloseButton,SettingsButton,CloseButton,OpenMotoSelectPanel,UpgradeButton,BoostCard,"
    "MotorUpg,ArmyBuy,Play,"
    "OpenForestPanel,BackToLVLPanel,OpenDesertPanel",
    "--fixed-frame-time 0.1 --scene F0 --hold gas --keys 10:Escape,14:Escape",
    "--fixed-frame-time 0.1 --scene F0 --keys 5:Escape --click SettingsButton --frames 40",
    "--fixed-frame-time 0.1 --scene LearnToPlay --autopilot --click-wait 600 --click "
    "GotIt,GotIt,GotIt",
};

// The parameter is a locale; the fixture itself needs no set-up.
class EveryScreenFits : public ::testing::TestWithParam<const char*> {};

// Four tours at two sizes make eight runs for each language. A run that exits with an error ends
// the test for that language, while a label that does not fit is noted and the remaining runs go
// on.
TEST_P(EveryScreenFits, AtADesktopsAndAPhonesSize) {
    for (const char* size : {"1280x720", "2340x1080"})
        for (const char* tour : Tours) {
            // Each run gets its own folder, so gold, purchases and settings from one tour cannot
            // change the screens of the next.
            TempDir dir;
            // The test never opens the picture; it is deleted with the folder.
            const std::string shot = (dir.path / "shot.png").string();
            auto r = inLocale(GetParam(), std::string(tour) + " --size " + size + " --screenshot " +
                                              shot + " --data-dir " + dir.str());
            ASSERT_EQ(r.exitCode, 0) << tour << r.errors;
            // A missed click would mean a screen was not visited, and the empty textFit below
            // would then say nothing about it.
            EXPECT_TRUE(r.report["ui"]["missedClicks"].empty()) << tour;
            EXPECT_TRUE(r.report["textFit"].empty())
                << GetParam() << " " << size << " " << tour << "\n"
                << r.report["textFit"].dump(1);
        }
}

INSTANTIATE_TEST_SUITE_P(Languages, EveryScreenFits,
                         ::testing::Values("C.UTF-8", "de_DE.UTF-8", "fr_FR.UTF-8", "es_ES.UTF-8",
                                           "pt_BR.UTF-8", "it_IT.UTF-8", "pl_PL.UTF-8",
                                           "ru_RU.UTF-8", "tr_TR.UTF-8"),
                         [](const auto& info) {
                             // Test names may hold only letters, digits and underscores, so the
                             // part from the dot on is cut: "de_DE.UTF-8" becomes "de_DE" and
                             // "C.UTF-8" becomes "C". Two locales that differ only after the dot
                             // would clash.
                             std::string name = info.param;
                             return name.substr(0, name.find('.'));
                         });

}  // namespace

namespace {

// Each click on the language button moves one language on, so two clicks lead from English to
// French. The order of the offered languages is therefore part of what this test relies on.
TEST(SettingsPanelProcessTest, FrenchChosenInThePanelShowsOnTheNextScreenAndTheNextStart) {
    TempDir dir;
    // English first (the system's), then German, then French.
    auto r = inLocale("C.UTF-8", "--fixed-frame-time 0.02 --data-dir " + dir.str() +
                                     " --click SettingsButton,LanguageValueButton,"
                                     "LanguageValueButton,CloseButton,OpenMotoSelectPanel");
    ASSERT_EQ(r.exitCode, 0) << r.errors;
    EXPECT_TRUE(r.report["ui"]["missedClicks"].empty()) << r.report["ui"].dump();
    EXPECT_EQ(r.report["ui"]["language"], "fr");
    EXPECT_EQ(r.report["ui"]["texts"]["Title"], "GARAGE");
    // Read on the garage screen, opened after the choice, so a newly opened screen must use the
    // new language without a restart.
    EXPECT_EQ(r.report["ui"]["texts"]["Ready"], "JOUER") << r.report["ui"]["texts"].dump();
    std::ifstream stored(dir.path / "settings.json");
    EXPECT_EQ(nlohmann::json::parse(stored, nullptr, false)["player"]["language"], "fr");

    // The system is now German, which tells the stored choice apart from both the system's
    // language and the English default.
    auto next =
        inLocale("de_DE.UTF-8", "--fixed-frame-time 0.02 --frames 30 --data-dir " + dir.str());
    ASSERT_EQ(next.exitCode, 0) << next.errors;
    EXPECT_EQ(next.report["ui"]["language"], "fr") << "the choice wins over the system's";
    EXPECT_EQ(next.report["ui"]["texts"]["Label"], "JOUER");
}

// The first run flips settings from the main menu; the second starts in a level with the same
// folder and flips only the quality back from the pause menu. The other values it reports must
// therefore have come from the file.
TEST(SettingsPanelProcessTest, EachSettingIsKeptForTheNextStartFromTheMenuAndThePauseMenu) {
    TempDir dir;
    auto menu = inLocale("C.UTF-8", "--fixed-frame-time 0.02 --data-dir " + dir.str() +
                                        " --click SettingsButton,LeftHandedValueButton,"
                                        "LookAheadValueButton,VibrationValueButton,"
                                        "QualityValueButton,GhostValueButton");
    ASSERT_EQ(menu.exitCode, 0) << menu.errors;
    EXPECT_TRUE(menu.report["ui"]["missedClicks"].empty());
    EXPECT_EQ(menu.report["ui"]["texts"]["GhostValue"], "OFF");
    EXPECT_EQ(menu.report["ui"]["texts"]["QualityValue"], "BATTERY SAVER");
    // Escape at frame 20 opens the pause menu, where the settings button is then clicked.
    auto level = inLocale("C.UTF-8",
                          "--fixed-frame-time 0.02 --scene F0 --keys 20:Escape "
                          "--click SettingsButton,QualityValueButton,CloseButton "
                          "--data-dir " +
                              dir.str());
    ASSERT_EQ(level.exitCode, 0) << level.errors;
    EXPECT_TRUE(level.report["ui"]["missedClicks"].empty()) << level.report["ui"].dump();
    const nlohmann::json& s = level.report["settings"];
    EXPECT_EQ(s["leftHanded"], true);
    EXPECT_EQ(s["farLookAhead"], true);
    EXPECT_EQ(s["vibration"], false);
    EXPECT_EQ(s["batterySaver"], false) << "turned on in the menu, off again in the pause menu";
    std::ifstream stored(dir.path / "settings.json");
    // A copy, not a reference: the parsed document is a temporary that is gone after this
    // statement.
    const nlohmann::json player = nlohmann::json::parse(stored, nullptr, false)["player"];
    EXPECT_EQ(player["leftHanded"], true);
    // The file must hold the later choice from the pause menu, and the line above shows that
    // saving it did not lose the earlier ones.
    EXPECT_EQ(player["batterySaver"], false);
}

}  // namespace
