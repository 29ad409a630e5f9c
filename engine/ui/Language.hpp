#pragma once
// The language the game speaks: every text the player sees goes through tr() (or trn() where it
// shows a number), whose argument is the English text; a text the current catalogue lacks shows in
// English. The languages offered are those of settings/languages.json, each with a catalogue
// languages/<code>.po (English has none: its texts are the msgids).
#include <string>
#include <utility>
#include <vector>

namespace engine {

class Content;

class Language {
  public:
    static constexpr const char* English = "en";

    struct Offered {
        std::string code;  // "de", "pt_BR"
        std::string name;  // as its speakers write it: "Deutsch"
    };
    // A locale as the system lists it: language and country ("pt", "BR"; country may be empty).
    using Locale = std::pair<std::string, std::string>;

    // settings/languages.json of `content`; English alone where the file is missing or broken
    // (with a log line).
    static std::vector<Offered> offered(Content& content);
    // The first of `preferred` that is offered: language and country first ("pt_BR"), then the
    // language alone, then any offered code of that language ("pt" finds "pt_BR"); else English.
    static std::string match(const std::vector<Locale>& preferred,
                             const std::vector<Offered>& offered);
    // The system's preferred locales, most wanted first (SDL's; in a page, the browser's).
    static std::vector<Locale> systemLocales();

    // At start-up: the stored choice if it is offered (else a log line), else the system's.
    static void start(Content& content, const std::string& stored);
    // Speaks `code` from now on, read from its catalogue; false (with a log line, the language
    // unchanged) when it is not offered or its catalogue cannot be read.
    static bool use(Content& content, const std::string& code);
    static const std::string& current();

    // `english` as the current language writes it.
    static std::string tr(const std::string& english);
    // The form for `n` of a text that shows a number, "%d" in it replaced by `n`. `singular` is the
    // msgid; English takes `plural` for every n but 1.
    static std::string trn(const std::string& singular, const std::string& plural, long long n);
    // `text` with its first "%s" or "%d" replaced by `value`.
    static std::string fill(std::string text, const std::string& value);
    // A decimal number as the current language writes it ("51.36" -> "51,36").
    static std::string decimal(std::string number);
};

// An English text that is translated where it is drawn (a label's text, an overlay's title): it
// names the text for the catalogue tool, which looks for these names, and changes nothing.
constexpr const char* untranslated(const char* english) {
    return english;
}

// Shorthands for the game's texts; the catalogue extraction tool looks for these names.
inline std::string tr(const std::string& english) {
    return Language::tr(english);
}
// `english` as the current language writes it, its "%s" or "%d" replaced by `value`.
inline std::string trf(const std::string& english, const std::string& value) {
    return Language::fill(Language::tr(english), value);
}
inline std::string trn(const std::string& singular, const std::string& plural, long long n) {
    return Language::trn(singular, plural, n);
}

}  // namespace engine
