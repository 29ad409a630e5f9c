/*
 * Turns the text of a PO file into tables from msgid to translation. load() reads the file up to a
 * size limit and hands it to parse(), where a PoReader first splits the lines into Entry records.
 * parse() then sorts them: the header sets language, decimal mark and plural rule, finished
 * entries go to singular_ or plural_, and the others are dropped. The header has to stand before
 * the entries with plural forms, because their number is checked against the rule known at that
 * moment.
 */
#include "ui/MessageCatalogue.hpp"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "core/ContentError.hpp"
#include "core/Excerpt.hpp"

namespace engine {

namespace {

constexpr std::size_t LargestFile = 2 * 1024 * 1024;

// One entry as the file spells it, its keywords' strings joined.
struct Entry {
    std::string context, id, idPlural;
    std::vector<std::string> strings;  // msgstr, or msgstr[0], msgstr[1], ...
    bool fuzzy = false;
    // Set by the first keyword. Until then the entry holds at most a fuzzy mark from its comments,
    // and flush() does not store it.
    bool started = false;
    // The line of the entry's first keyword, kept for parse(), whose checks run when the reader is
    // already at the end of the file.
    int line = 0;
};

// The entries of a PO file, in order; a fault names the file and its line.
class PoReader {
  public:
    explicit PoReader(std::string file) : file_(std::move(file)) {}

    std::vector<Entry> read(std::istream& in) {
        for (std::string s; std::getline(in, s);) {
            ++line_;
            // load() reads in binary mode, so a CRLF file still has its '\r' here; left in, it
            // would count as text after the closing quote.
            if (!s.empty() && s.back() == '\r') s.pop_back();
            readLine(s);
        }
        // Entries are stored when the next one begins; the last has no next one.
        flush();
        return std::move(entries_);
    }

    [[noreturn]] void fail(const std::string& what) const {
        throw ContentError(file_ + ":" + std::to_string(line_) + ": " + what);
    }

  private:
    void readLine(const std::string& s) {
        const std::size_t first = s.find_first_not_of(" \t");
        if (first == std::string::npos) return;
        if (s[first] == '#') {
            // A comment after a msgstr belongs to the next entry, so the finished one is stored
            // before a fuzzy mark can be set on it. A comment between msgid and msgstr leaves the
            // entry open.
            if (!e_.strings.empty()) flush();
            if (s.compare(first, 2, "#,") == 0 && s.find("fuzzy", first) != std::string::npos)
                e_.fuzzy = true;
            return;
        }
        if (s[first] == '"') {
            // A line that starts with a quote continues the last keyword's string: msgid ""
            // followed by "Good " and "luck" gives "Good luck".
            if (!target_) fail("a string before any keyword");
            *target_ += unquote(s, first + 1);
            return;
        }
        const std::size_t space = s.find_first_of(" \t", first);
        const std::size_t quote = space == std::string::npos ? space : s.find('"', space);
        if (quote == std::string::npos) fail("expected a keyword and a quoted string");
        keyword(s.substr(first, space - first));
        *target_ += unquote(s, quote + 1);
    }

    // A quoted string with C escapes, from `s` at `i` (just past the opening quote).
    std::string unquote(const std::string& s, std::size_t i) const {
        std::string out;
        for (; i < s.size(); ++i) {
            const char c = s[i];
            if (c == '"') {
                if (s.find_first_not_of(" \t", i + 1) != std::string::npos)
                    fail("text after the closing quote");
                return out;
            }
            if (c != '\\') {
                out += c;
                continue;
            }
            // A backslash at the end of the line leaves nothing to escape; the loop ends and the
            // missing quote is reported.
            if (++i == s.size()) break;
            switch (s[i]) {
                case 'n':
                    out += '\n';
                    break;
                case 't':
                    out += '\t';
                    break;
                case '"':
                    out += '"';
                    break;
                case '\\':
                    out += '\\';
                    break;
                default:
                    fail(std::string("unknown escape '\\") + s[i] + "'");
            }
        }
        fail("a string without its closing quote");
    }

    void keyword(const std::string& word) {
        const bool startsEntry = word == "msgctxt" || word == "msgid";
        // msgid may follow msgctxt within one entry, so these words close an entry only once it
        // has a msgstr.
        if (startsEntry && !e_.strings.empty()) flush();
        if (!e_.started) e_.line = line_;
        e_.started = true;
        if (word == "msgctxt") {
            target_ = &e_.context;
        } else if (word == "msgid") {
            target_ = &e_.id;
        } else if (word == "msgid_plural") {
            target_ = &e_.idPlural;
        } else if (word == "msgstr" || word.rfind("msgstr[", 0) == 0) {
            std::size_t index = 0;
            // Checked by position: "msgstr[2]" has nine characters, the digit at 7 and the bracket
            // at 8.
            if (word != "msgstr" &&
                (word.size() != 9 || word[8] != ']' || word[7] < '0' || word[7] > '5'))
                fail("'" + excerpt(word) + "' is not msgstr[0] to msgstr[5]");
            if (word != "msgstr") index = std::size_t(word[7] - '0');
            // The index must equal the number of strings so far, which keeps the forms without
            // gaps: msgstr[2] straight after msgstr[0] is 2 against 1 and fails. A plain msgstr
            // counts as 0, so a second one fails too.
            if (index != e_.strings.size()) fail("'" + excerpt(word) + "' out of order");
            e_.strings.emplace_back();
            target_ = &e_.strings.back();
        } else {
            fail("unknown keyword '" + excerpt(word) + "'");
        }
    }

    void flush() {
        if (e_.started) {
            if (e_.strings.empty()) fail("an entry without msgstr");
            entries_.push_back(std::move(e_));
        }
        // A moved-from entry has no certain contents, so it is replaced whole. target_ pointed
        // into it and is cleared, which makes a string before the next keyword an error.
        e_ = Entry{};
        target_ = nullptr;
    }

    std::string file_;
    int line_ = 0;
    Entry e_;
    std::string* target_ = nullptr;
    std::vector<Entry> entries_;
};

// Finds the line that begins with the name and its colon, so "Language" does not match
// "Language-Team: x". Spaces before the value are skipped; a missing field and an empty one both
// give "".
std::string headerField(const std::string& header, const std::string& name) {
    std::istringstream lines(header);
    for (std::string l; std::getline(lines, l);)
        if (l.rfind(name + ":", 0) == 0) {
            const std::size_t v = l.find_first_not_of(' ', name.size() + 1);
            return v == std::string::npos ? "" : l.substr(v);
        }
    return "";
}

// One empty form drops the whole plural entry, so a text is never translated for some numbers and
// English for others.
bool anyEmpty(const std::vector<std::string>& strings) {
    for (const std::string& s : strings)
        if (s.empty()) return true;
    return false;
}

}  // namespace

MessageCatalogue MessageCatalogue::parse(const std::string& text, const std::string& file) {
    std::istringstream in(text);
    MessageCatalogue c;
    for (Entry& e : PoReader(file).read(in)) {
        const std::string where = file + ":" + std::to_string(e.line) + ": ";
        // Tested before the fuzzy mark, so a fuzzy header still counts. strings[0] exists because
        // flush() refuses an entry without msgstr.
        if (e.id.empty() && e.context.empty()) {  // the header
            c.language_ = headerField(e.strings[0], "Language");
            const std::string mark = headerField(e.strings[0], "X-Decimal-Mark");
            if (mark == "," || mark == ".")
                c.decimalMark_ = mark;
            else if (!mark.empty())
                throw ContentError(where + "X-Decimal-Mark is not ',' or '.'");
            const std::string rule = headerField(e.strings[0], "Plural-Forms");
            try {
                if (!rule.empty()) c.rule_ = PluralRule::parse(rule);
            } catch (const std::invalid_argument& bad) {
                throw ContentError(where + bad.what());
            }
            continue;
        }
        // A context is for a text that reads differently in two places; the game has none yet,
        // so such an entry is not looked up.
        if (e.fuzzy || !e.context.empty() || anyEmpty(e.strings)) continue;
        if (e.idPlural.empty()) {
            if (e.strings.size() != 1)
                throw ContentError(where + "plural forms without msgid_plural");
            // A later entry with the same msgid replaces this one.
            c.singular_[e.id] = e.strings[0];
        } else {
            // findPlural() indexes the forms with what the rule returns, so there must be one
            // string for each form of the rule.
            if (int(e.strings.size()) != c.rule_.forms())
                throw ContentError(where + "'" + excerpt(e.id) + "' has " +
                                   std::to_string(e.strings.size()) + " plural forms, the rule " +
                                   std::to_string(c.rule_.forms()));
            c.plural_[e.id] = std::move(e.strings);
        }
    }
    return c;
}

MessageCatalogue MessageCatalogue::load(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw ContentError(file + ": cannot be read");
    std::string text;
    // One byte more than allowed is asked for, so a file of exactly the limit passes and a longer
    // one shows by filling the extra byte. gcount() then gives the length really read.
    text.resize(LargestFile + 1);
    in.read(text.data(), std::streamsize(text.size()));
    text.resize(std::size_t(in.gcount()));
    if (text.size() > LargestFile) throw ContentError(file + ": larger than 2 MB");
    return parse(text, file);
}

const std::string* MessageCatalogue::find(const std::string& english) const {
    auto it = singular_.find(english);
    return it == singular_.end() ? nullptr : &it->second;
}

const std::string* MessageCatalogue::findPlural(const std::string& english, long long n) const {
    auto it = plural_.find(english);
    return it == plural_.end() ? nullptr : &it->second[std::size_t(rule_.formFor(n))];
}

// The order is that of the hash maps and not the file's, so callers should not rely on it.
std::vector<std::string> MessageCatalogue::translations() const {
    std::vector<std::string> all;
    for (auto& [id, text] : singular_) all.push_back(text);
    for (auto& [id, forms] : plural_) all.insert(all.end(), forms.begin(), forms.end());
    return all;
}

std::vector<std::string> MessageCatalogue::msgids() const {
    std::vector<std::string> all;
    for (auto& [id, text] : singular_) all.push_back(id);
    for (auto& [id, forms] : plural_) all.push_back(id);
    return all;
}

}  // namespace engine
