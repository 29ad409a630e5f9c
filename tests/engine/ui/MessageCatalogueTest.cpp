// The message catalogues: PO files as translators' tools write them, plural rules as gettext
// spells them, the English fallback and the choice of a language from the system's locales.
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "core/Content.hpp"
#include "core/ContentError.hpp"
#include "engine/LogCapture.hpp"
#include "ui/Language.hpp"
#include "ui/MessageCatalogue.hpp"
#include "ui/PluralRule.hpp"

using engine::Content;
using engine::Language;
using engine::MessageCatalogue;
using engine::PluralRule;

namespace {

// Conditionals nest to the right, so the tests run in order and the first that holds gives the
// form. For 21 the last digit is 1 and 21%100 is not 11, which gives form 0. For 111, 111%100 is
// 11 and the last digit is not 2 to 4, which gives form 2. For 12 the digit fits the middle test,
// but 12%100 is neither below 10 nor at least 20, so it gets form 2 as well.
const char* RussianRule =
    "nplurals=3; plural=(n%10==1 && n%100!=11 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || "
    "n%100>=20) ? 1 : 2);";
// Differs from the Russian rule in the first test only: form 0 is for the number 1 itself, not for
// numbers ending in 1. So 21 fails both tests and takes form 2, where the Russian rule gives 0.
const char* PolishRule =
    "nplurals=3; plural=(n==1 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1 : 2);";

TEST(PluralRule, EachLanguagesRulePicksItsFormsForTheNumbersThatTellThemApart) {
    struct Case {
        const char* rule;
        long long n;
        int form;
    };
    // Only the first entry names Case: the list's element type is deduced from it, and the bare
    // braces after it are converted to that type.
    for (const Case& c : {Case{"nplurals=2; plural=(n != 1);", 1, 0},
                          {"nplurals=2; plural=(n != 1);", 0, 1},
                          {"nplurals=2; plural=(n != 1);", 2, 1},
                          {"nplurals=2; plural=(n > 1);", 0, 0},
                          {"nplurals=2; plural=(n > 1);", 1, 0},
                          {"nplurals=2; plural=(n > 1);", 2, 1},
                          {RussianRule, 1, 0},
                          {RussianRule, 21, 0},
                          {RussianRule, 11, 2},
                          {RussianRule, 3, 1},
                          {RussianRule, 22, 1},
                          {RussianRule, 12, 2},
                          {RussianRule, 5, 2},
                          {RussianRule, 111, 2},
                          {RussianRule, 101, 0},
                          {PolishRule, 1, 0},
                          {PolishRule, 21, 2},
                          {PolishRule, 24, 1},
                          {PolishRule, 14, 2},
                          {PolishRule, 0, 2},
                          {"nplurals=1; plural=0;", 7, 0},
                          // A rule that names a form it does not have, or divides by zero,
                          // falls back on the first.
                          {"nplurals=2; plural=n+5;", 1, 0},
                          {"nplurals=2; plural=(n%0);", 3, 0}}) {
        EXPECT_EQ(PluralRule::parse(c.rule).formFor(c.n), c.form) << c.rule << " n=" << c.n;
    }
}

TEST(PluralRule, ARuleThatCannotBeReadIsRefusedSayingWhy) {
    // In order: no count, no expression, a count that is no number, a count of 9, an open
    // parenthesis, a conditional without its ':' part, an unknown character and a variable other
    // than n.
    for (const char* bad :
         {"plural=(n != 1);", "nplurals=2;", "nplurals=x; plural=n;", "nplurals=9; plural=n;",
          "nplurals=2; plural=(n != 1;", "nplurals=2; plural=n ? 1;", "nplurals=2; plural=n $ 1;",
          "nplurals=2; plural=k;"}) {
        EXPECT_THROW(PluralRule::parse(bad), std::invalid_argument) << bad;
    }
    // The parentheses balance, so the rule is well formed and only its depth can get it refused.
    // Without a limit, a parser that calls itself for each '(' could run out of stack here.
    std::string deep =
        "nplurals=2; plural=" + std::string(5000, '(') + "n" + std::string(5000, ')') + ";";
    EXPECT_THROW(PluralRule::parse(deep), std::invalid_argument) << "nested without end";
}

// In a raw string \n and \" stay as two characters each, so the parser has to decode them as it
// would from a file. The literal ends at the first closing parenthesis directly followed by a
// quote, so no text in it may contain that pair.
const char* Polish = R"(# A comment
msgid ""
msgstr ""
"Language: pl\n"
"Plural-Forms: nplurals=3; plural=(n==1 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1 : 2);\n"
"X-Decimal-Mark: ,\n"

#: content/scenes/MainMenu.json
msgid "PLAY"
msgstr "GRAJ"

msgid "Two\nlines \"quoted\""
msgstr "Dwie\n"
"linie \"w cudzysłowie\""

#, fuzzy
msgid "RESUME"
msgstr "WZNÓW?"

msgid "LATER"
msgstr ""

msgid "%d mins"
msgid_plural "%d mins"
msgstr[0] "%d minuta"
msgstr[1] "%d minuty"
msgstr[2] "%d minut"
)";

TEST(MessageCatalogue, APoFileGivesItsTextsWithTheirFormsAndLeavesOutWhatIsNotTranslated) {
    MessageCatalogue c = MessageCatalogue::parse(Polish, "pl.po");
    EXPECT_EQ(c.language(), "pl");
    EXPECT_EQ(c.decimalMark(), ",");
    ASSERT_NE(c.find("PLAY"), nullptr);
    EXPECT_EQ(*c.find("PLAY"), "GRAJ");
    ASSERT_NE(c.find("Two\nlines \"quoted\""), nullptr) << "escapes and continued strings";
    EXPECT_EQ(*c.find("Two\nlines \"quoted\""), "Dwie\nlinie \"w cudzysłowie\"");
    EXPECT_EQ(c.find("RESUME"), nullptr) << "a fuzzy entry is not a translation";
    EXPECT_EQ(c.find("LATER"), nullptr) << "an empty one neither";
    struct Case {
        long long n;
        const char* form;
    };
    // By the header's rule 22 ends in 2 and 22%100 is at least 20, giving msgstr[1], while 12
    // falls between 10 and 19 and gives msgstr[2].
    for (Case k : {Case{1, "%d minuta"},
                   {3, "%d minuty"},
                   {5, "%d minut"},
                   {22, "%d minuty"},
                   {12, "%d minut"}}) {
        ASSERT_NE(c.findPlural("%d mins", k.n), nullptr) << k.n;
        EXPECT_EQ(*c.findPlural("%d mins", k.n), k.form) << k.n;
    }
    // One for PLAY, one for the quoted text and three plural forms; the header, the fuzzy entry
    // and the empty one are not counted.
    EXPECT_EQ(c.translations().size(), 5u);
}

TEST(MessageCatalogue, ABrokenFileIsRefusedNamingFileAndLine) {
    struct Case {
        const char* text;
        const char* says;
    };
    for (const Case& c :
         {Case{"msgid \"A\"\nmsgstr \"B", "x.po:2: a string without its closing quote"},
          {"msgid \"A\"\n", "x.po:1: an entry without msgstr"},
          {"msgid \"A\"\nmsgstr \"B\" junk", "x.po:2: text after the closing quote"},
          {"msgid \"A\"\nmsgstr \"\\q\"", "x.po:2: unknown escape"},
          {"\"stray\"\n", "x.po:1: a string before any keyword"},
          {"msgtext \"A\"\n", "x.po:1: unknown keyword 'msgtext'"},
          {"msgid \"A\"\nmsgid_plural \"As\"\nmsgstr[1] \"B\"\n",
           "x.po:3: 'msgstr[1]' out of order"},
          {"msgid \"A\"\nmsgid_plural \"As\"\nmsgstr[0] \"B\"\n", "x.po:1: 'A' has 1 plural forms"},
          {"msgid \"\"\nmsgstr \"Plural-Forms: nplurals=2; plural=(n;\\n\"\n",
           "x.po:1: plural rule: ')' expected"}}) {
        // Caught by hand because the message is compared, not just the type; the wanted text may
        // stand anywhere in it.
        try {
            MessageCatalogue::parse(c.text, "x.po");
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const engine::ContentError& e) {
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos)
                << e.what() << " / wanted " << c.says;
        }
    }
}

// A content folder with its language list and one catalogue.
struct Languages : ::testing::Test {
    std::filesystem::path dir;
    std::unique_ptr<Content> content;
    void SetUp() override {
        // mkdtemp writes the unique name over the X's, so this must be a writable array and not a
        // pointer to a literal.
        char tmpl[] = "/tmp/tt-lang-XXXXXX";
        dir = mkdtemp(tmpl);
        std::filesystem::create_directories(dir / "settings");
        std::filesystem::create_directories(dir / "languages");
        // English is not listed, and pt_BR has no catalogue: it serves only the matching of
        // locales. Each temporary stream closes at the end of its statement, so the files are
        // complete before Content is made.
        std::ofstream(dir / "settings/languages.json")
            << R"([{"code": "pl", "name": "Polski"}, {"code": "pt_BR", "name": "Português"},
                  {"code": "fr", "name": "Français"}])";
        std::ofstream(dir / "languages/pl.po") << Polish;
        std::ofstream(dir / "languages/fr.po") << "msgid \"PLAY\"\nmsgstr \"JOUER";
        content = std::make_unique<Content>(dir.string());
    }
    void TearDown() override {
        // The language in use is static state that outlives the fixture; without this reset the
        // next test would start in Polish.
        Language::use(*content, Language::English);
        std::filesystem::remove_all(dir);
    }
};

TEST_F(Languages, TheSystemsFirstOfferedLocaleIsChosenByLanguageAndCountry) {
    const auto offered = Language::offered(*content);
    ASSERT_EQ(offered.size(), 4u);
    EXPECT_EQ(offered[0].code, "en") << "English is always offered, first";
    struct Case {
        std::vector<Language::Locale> preferred;
        const char* chosen;
    };
    // Preferences are tried in order. German is not offered, so French is next and matches despite
    // the other country; Portuguese of Portugal, or of no country, takes the Brazilian one.
    // English counts as a match, so it wins over the Polish after it.
    for (const Case& c : {Case{{{"pl", "PL"}}, "pl"},
                          {{{"de", "DE"}, {"fr", "CA"}}, "fr"},
                          {{{"pt", "BR"}}, "pt_BR"},
                          {{{"pt", "PT"}}, "pt_BR"},
                          {{{"pt", ""}}, "pt_BR"},
                          {{{"C", ""}}, "en"},
                          {{{"en", "GB"}, {"pl", "PL"}}, "en"},
                          {{}, "en"}}) {
        EXPECT_EQ(Language::match(c.preferred, offered), c.chosen)
            << (c.preferred.empty() ? "" : c.preferred[0].first);
    }
}

TEST_F(Languages, TextsComeFromTheCatalogueWithEnglishWhereItHasNone) {
    ASSERT_TRUE(Language::use(*content, "pl"));
    EXPECT_EQ(Language::current(), "pl");
    EXPECT_EQ(engine::tr("PLAY"), "GRAJ");
    EXPECT_EQ(engine::tr("LATER"), "LATER") << "untranslated: English";
    EXPECT_EQ(engine::tr("Out of fuel"), "Out of fuel") << "a text not in the catalogue: English";
    // 23 ends in 3 and 23%100 is at least 20, so form 1 is taken and the number put in for %d.
    EXPECT_EQ(engine::trn("%d mins", "%d mins", 23), "23 minuty");
    // Without a catalogue entry the two English texts are chosen between by English's own rule,
    // not the Polish one.
    EXPECT_EQ(engine::trn("Need %d more gold", "Need %d more golds", 1), "Need 1 more gold");
    EXPECT_EQ(engine::trn("Need %d more gold", "Need %d more golds", 4), "Need 4 more golds");
    EXPECT_EQ(Language::decimal("51.36"), "51,36");
    // trf puts its argument in as it is, so the point stays; only Language::decimal changes the
    // mark.
    EXPECT_EQ(engine::trf("Best: %s", "1.5"), "Best: 1.5");

    // Capturing starts here so that the count below covers just the three refusals, one line each.
    enginetest::LogCapture log;
    EXPECT_FALSE(Language::use(*content, "fr")) << "a broken catalogue";
    EXPECT_FALSE(Language::use(*content, "de")) << "a language not offered";
    EXPECT_FALSE(Language::use(*content, "../pl")) << "not a language's name";
    EXPECT_EQ(Language::current(), "pl") << "a refused language leaves the one spoken";
    ASSERT_EQ(log.lines.size(), 3u);
    EXPECT_NE(log.lines[0].find("fr.po:2"), std::string::npos) << log.lines[0];

    ASSERT_TRUE(Language::use(*content, "en"));
    EXPECT_EQ(engine::tr("PLAY"), "PLAY");
    EXPECT_EQ(Language::decimal("51.36"), "51.36");
}

TEST_F(Languages, AStoredChoiceWinsOverTheSystemsAndABadOneIsLogged) {
    Language::start(*content, "pl");
    EXPECT_EQ(Language::current(), "pl");
    enginetest::LogCapture log;
    Language::start(*content, "xx");
    // The outcome depends on the machine's locales, so the expected language is worked out the
    // same way instead of being named. Unlike a refused use, start does not simply keep the
    // language spoken before.
    EXPECT_EQ(Language::current(),
              Language::match(Language::systemLocales(), Language::offered(*content)));
    ASSERT_FALSE(log.lines.empty());
    EXPECT_NE(log.lines.back().find("'xx' is not offered"), std::string::npos) << log.lines.back();
}

}  // namespace
