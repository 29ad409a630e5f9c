/*
 * Keeps the one language in use and turns English texts into it. start() picks a code from the
 * stored choice or the system's locales, and use() reads that code's PO file into a
 * MessageCatalogue and puts both into the state behind speaking(). tr(), trn() and decimal() read
 * that state at every call, so a later use() changes the texts made from then on, not the strings
 * already handed out. Until a use() succeeds the code is English without a catalogue, and English
 * texts pass through.
 */
#include "ui/Language.hpp"

#include <memory>

#include <SDL.h>

#include "core/Content.hpp"
#include "core/ContentError.hpp"
#include "core/Excerpt.hpp"
#include "core/JsonFile.hpp"
#include "core/Log.hpp"
#include "ui/MessageCatalogue.hpp"

namespace engine {

namespace {

struct Speaking {
    std::string code = Language::English;
    std::unique_ptr<MessageCatalogue> catalogue;  // null for English
};

// A static inside a function is made at the first call, so the state is ready whoever asks first.
Speaking& speaking() {
    static Speaking s;
    return s;
}

bool isOffered(const std::vector<Language::Offered>& offered, const std::string& code) {
    for (const Language::Offered& o : offered)
        if (o.code == code) return true;
    return false;
}

}  // namespace

std::vector<Language::Offered> Language::offered(Content& content) {
    std::vector<Offered> list{{English, "English"}};
    const std::string file = content.path("settings/languages.json");
    try {
        const nlohmann::json doc = jsonfile::read(file);
        if (!doc.is_array()) throw ContentError(file + ": expected a list of languages");
        for (const nlohmann::json& entry : doc) {
            // The contains() checks come first because operator[] on a const object needs the key
            // to exist. The code becomes part of a file path in use(), hence isSafeName(). One bad
            // entry throws and so drops the whole list.
            if (!entry.is_object() || !entry.contains("code") || !entry.contains("name") ||
                !entry["code"].is_string() || !entry["name"].is_string() ||
                !Content::isSafeName(entry["code"].get<std::string>()))
                throw ContentError(file + ": " + excerpt(entry) +
                                   " is not {\"code\": ..., \"name\": ...}");
            const std::string code = entry["code"];
            // English is in the list already, so an "en" entry or a repeated code is skipped and
            // the first name stays.
            if (!isOffered(list, code)) list.push_back({code, entry["name"]});
        }
    } catch (const ContentError& e) {
        log(std::string("languages: ") + e.what() + "; English only");
        return {{English, "English"}};
    }
    return list;
}

std::string Language::match(const std::vector<Locale>& preferred,
                            const std::vector<Offered>& offered) {
    // Each locale is tried in all three ways before the next one: with en, de and pt_BR offered,
    // the wishes pt_PT, de give pt_BR, not de.
    for (const auto& [language, country] : preferred) {
        if (!country.empty() && isOffered(offered, language + "_" + country))
            return language + "_" + country;
        if (isOffered(offered, language)) return language;
        for (const Offered& o : offered)
            if (o.code.rfind(language + "_", 0) == 0) return o.code;
    }
    return English;
}

std::vector<Language::Locale> Language::systemLocales() {
    std::vector<Locale> list;
    SDL_Locale* locales = SDL_GetPreferredLocales();
    // The array ends at a null language, and a null array gives an empty list, for which match()
    // answers English. The strings are copied because SDL_free() releases them.
    for (SDL_Locale* l = locales; l && l->language; ++l)
        list.emplace_back(l->language, l->country ? l->country : "");
    SDL_free(locales);
    return list;
}

void Language::start(Content& content, const std::string& stored) {
    const std::vector<Offered> list = offered(content);
    if (!stored.empty() && isOffered(list, stored) && use(content, stored)) return;
    if (!stored.empty())
        log("languages: the stored language '" + excerpt(stored) +
            "' is not offered; the system's is used");
    use(content, match(systemLocales(), list));
}

bool Language::use(Content& content, const std::string& code) {
    if (!isOffered(offered(content), code)) {
        log("languages: '" + excerpt(code) + "' is not offered");
        return false;
    }
    // Loaded in full before speaking() is touched, so a ContentError leaves the old language
    // working.
    std::unique_ptr<MessageCatalogue> catalogue;
    if (code != English) {
        try {
            catalogue = std::make_unique<MessageCatalogue>(
                MessageCatalogue::load(content.path("languages/" + code + ".po")));
        } catch (const ContentError& e) {
            log(std::string("languages: ") + e.what() + "; the language stays " + speaking().code);
            return false;
        }
    }
    speaking() = {code, std::move(catalogue)};
    return true;
}

const std::string& Language::current() {
    return speaking().code;
}

std::string Language::tr(const std::string& english) {
    const MessageCatalogue* c = speaking().catalogue.get();
    const std::string* found = c ? c->find(english) : nullptr;
    return found ? *found : english;
}

std::string Language::trn(const std::string& singular, const std::string& plural, long long n) {
    const MessageCatalogue* c = speaking().catalogue.get();
    const std::string* found = c ? c->findPlural(singular, n) : nullptr;
    return fill(found ? *found : (n == 1 ? singular : plural), std::to_string(n));
}

std::string Language::fill(std::string text, const std::string& value) {
    const std::size_t s = text.find("%s"), d = text.find("%d");
    // npos is the largest size_t, so min() picks the earlier marker, or npos when there is
    // neither. "%d of %s" with "3" becomes "3 of %s".
    const std::size_t at = std::min(s, d);
    if (at != std::string::npos) text.replace(at, 2, value);
    return text;
}

std::string Language::decimal(std::string number) {
    const MessageCatalogue* c = speaking().catalogue.get();
    // The conditional makes a temporary string, which this const reference keeps alive to the end
    // of the function.
    const std::string& mark = c ? c->decimalMark() : std::string(".");
    const std::size_t at = number.find('.');
    if (at != std::string::npos && mark != ".") number.replace(at, 1, mark);
    return number;
}

}  // namespace engine
