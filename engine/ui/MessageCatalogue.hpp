#pragma once
// One language's texts, read from a gettext PO file: each English text (its msgid) to the
// language's, with the plural forms of texts that show a number. An entry left untranslated
// (empty, or marked fuzzy) is not in the catalogue, so the English text shows instead.
#include <string>
#include <unordered_map>
#include <vector>

#include "ui/PluralRule.hpp"

namespace engine {

class MessageCatalogue {
  public:
    // Reads a PO file's text; throws ContentError naming `file`, the line and what is wrong.
    static MessageCatalogue parse(const std::string& text, const std::string& file);
    // parse() of a file on disk; a missing or unreadable file is a ContentError too.
    static MessageCatalogue load(const std::string& file);

    // The translation of `english`, or nullptr.
    const std::string* find(const std::string& english) const;
    // The plural form of `english` (the singular msgid) for `n`, or nullptr.
    const std::string* findPlural(const std::string& english, long long n) const;
    // Every translated text, singular and plural forms (for checking glyphs and fits).
    std::vector<std::string> translations() const;
    std::vector<std::string> msgids() const;
    // The header's "Language:" ("de", "pt_BR"), empty without one.
    const std::string& language() const { return language_; }
    // How the language marks a number's decimals (the header's "X-Decimal-Mark:", else ".").
    const std::string& decimalMark() const { return decimalMark_; }
    std::size_t size() const { return singular_.size() + plural_.size(); }

  private:
    std::unordered_map<std::string, std::string> singular_;
    std::unordered_map<std::string, std::vector<std::string>> plural_;
    PluralRule rule_;
    std::string language_;
    std::string decimalMark_ = ".";
};

}  // namespace engine
