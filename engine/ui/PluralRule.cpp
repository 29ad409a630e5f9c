/*
 * Parses the Plural-Forms field of a PO header and picks the plural form for a number.
 * PluralRule::parse() takes the number of forms and gives the C-like expression to Parser, which
 * builds a tree of Nodes by recursive descent. formFor() evaluates that tree for each number and
 * keeps the result within the number of forms. Faults in the text are thrown as
 * std::invalid_argument while parsing, so evaluation has no error path.
 */
#include "ui/PluralRule.hpp"

#include <cctype>
#include <stdexcept>
#include <vector>

namespace engine {

// One step of the expression. `value` counts only for Number and `op` only for Binary; `parts`
// holds one node for Unary, two for Binary, and test, yes and no for Choice. Comparisons and logic
// give 0 or 1 as in C, so a rule such as "n != 1" is itself a form index.
struct PluralRule::Node {
    enum Kind { Number, N, Unary, Binary, Choice } kind = Number;
    long long value = 0;
    std::string op;
    std::vector<std::shared_ptr<const Node>> parts;

    long long eval(long long n) const {
        switch (kind) {
            case Number:
                return value;
            case N:
                return n;
            case Unary:
                return !parts[0]->eval(n);
            case Choice:
                return parts[0]->eval(n) ? parts[1]->eval(n) : parts[2]->eval(n);
            case Binary:
                break;
        }
        const long long a = parts[0]->eval(n);
        // && and || are settled before the right side is evaluated, which is then skipped when the
        // left side decides.
        if (op == "&&") return a && parts[1]->eval(n);
        if (op == "||") return a || parts[1]->eval(n);
        const long long b = parts[1]->eval(n);
        if (op == "==") return a == b;
        if (op == "!=") return a != b;
        if (op == "<") return a < b;
        if (op == ">") return a > b;
        if (op == "<=") return a <= b;
        if (op == ">=") return a >= b;
        if (op == "+") return a + b;
        if (op == "-") return a - b;
        if (op == "*") return a * b;
        if (b == 0) return 0;  // a rule dividing by zero picks the first form, never a crash
        return op == "/" ? a / b : a % b;
    }
};

namespace {

using NodePtr = std::shared_ptr<const PluralRule::Node>;

// Recursive descent over C's precedence levels, from ?: down to ! and parentheses.
class Parser {
  public:
    explicit Parser(const std::string& text) : s_(text) {}

    NodePtr whole() {
        NodePtr e = choice();
        skipSpace();
        // A ';' may end the expression, as it does in PO headers; anything else left over is an
        // error.
        if (i_ < s_.size() && s_[i_] != ';') fail("unexpected '" + std::string(1, s_[i_]) + "'");
        return e;
    }

  private:
    // choice() and unary() each count one level, so a pair of parentheses costs two. A plain "n"
    // uses 2, which leaves room for 31 nested pairs: 2 + 31 * 2 = 64. This keeps a hostile or
    // broken header from exhausting the stack by nesting.
    static constexpr int MaxDepth = 64;

    [[noreturn]] void fail(const std::string& what) const {
        throw std::invalid_argument("plural rule: " + what + " at character " +
                                    std::to_string(i_ + 1));
    }
    void skipSpace() {
        while (i_ < s_.size() && std::isspace(static_cast<unsigned char>(s_[i_]))) ++i_;
    }
    // Moves past `op` if it comes next. On false only spaces have been skipped, so the caller can
    // try another operator at the same place.
    bool take(const char* op) {
        skipSpace();
        const std::string o = op;
        if (s_.compare(i_, o.size(), o) != 0) return false;
        // "<" must not take the first half of "<=", nor "|" of "||".
        if (o.size() == 1 && i_ + 1 < s_.size() && (s_[i_ + 1] == '=' || s_[i_ + 1] == o[0]) &&
            o != "(" && o != ")")
            return false;
        i_ += o.size();
        return true;
    }
    static NodePtr binary(const std::string& op, NodePtr a, NodePtr b) {
        auto node = std::make_shared<PluralRule::Node>();
        node->kind = PluralRule::Node::Binary;
        node->op = op;
        node->parts = {std::move(a), std::move(b)};
        return node;
    }
    // Counts a level for as long as it lives, so every way out of choice() or unary() gives the
    // level back.
    struct Deeper {
        Parser& p;
        explicit Deeper(Parser& parser) : p(parser) {
            if (++p.depth_ > MaxDepth) p.fail("nested too deep");
        }
        ~Deeper() { --p.depth_; }
    };

    NodePtr choice() {
        Deeper d(*this);
        NodePtr test = level(0);
        if (!take("?")) return test;
        NodePtr yes = choice();
        if (!take(":")) fail("':' expected");
        // Calling choice() again groups to the right: "a ? 0 : b ? 1 : 2" reads as "a ? 0 : (b ? 1
        // : 2)".
        NodePtr no = choice();
        auto node = std::make_shared<PluralRule::Node>();
        node->kind = PluralRule::Node::Choice;
        node->parts = {std::move(test), std::move(yes), std::move(no)};
        return node;
    }
    // Binary operators from the loosest (||) to the tightest (* / %).
    NodePtr level(int at) {
        static const std::vector<std::vector<const char*>> levels = {
            {"||"}, {"&&"}, {"==", "!="}, {"<=", ">=", "<", ">"}, {"+", "-"}, {"*", "/", "%"}};
        if (at == int(levels.size())) return unary();
        NodePtr left = level(at + 1);
        // Each operator found wraps what was read so far as its left side, so equal operators
        // group to the left: "n - 2 - 1" is (n - 2) - 1, which is 2 for n = 5. The right side is
        // read one level tighter to keep it so.
        for (bool more = true; more;) {
            more = false;
            for (const char* op : levels[at])
                if (take(op)) {
                    left = binary(op, left, level(at + 1));
                    more = true;
                    break;
                }
        }
        return left;
    }
    NodePtr unary() {
        Deeper d(*this);
        auto node = std::make_shared<PluralRule::Node>();
        if (take("!")) {
            node->kind = PluralRule::Node::Unary;
            node->parts = {unary()};
            return node;
        }
        if (take("(")) {
            NodePtr inner = choice();
            if (!take(")")) fail("')' expected");
            return inner;
        }
        skipSpace();
        if (i_ < s_.size() && s_[i_] == 'n') {
            ++i_;
            node->kind = PluralRule::Node::N;
            return node;
        }
        if (i_ >= s_.size() || !std::isdigit(static_cast<unsigned char>(s_[i_])))
            fail("a number, n or '(' expected");
        // The limit is tested before each digit, so the value stays below ten thousand million and
        // cannot overflow. Digits beyond that stay unread and are then reported as unexpected.
        while (i_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[i_])) &&
               node->value < 1000000000)
            node->value = node->value * 10 + (s_[i_++] - '0');
        return node;
    }

    // A reference, not a copy: the text must outlive the parser. Both uses below build and run the
    // parser in one expression, so their temporary strings last long enough.
    const std::string& s_;
    std::size_t i_ = 0;
    int depth_ = 0;
};

std::string after(const std::string& header, const std::string& key) {
    const std::size_t at = header.find(key);
    if (at == std::string::npos) throw std::invalid_argument("plural rule: no '" + key + "'");
    return header.substr(at + key.size());
}

}  // namespace

// The rule of a catalogue whose header has no Plural-Forms: form 0 for 1, form 1 for every other
// number.
PluralRule::PluralRule() : expression_(Parser("n != 1").whole()) {}

PluralRule PluralRule::parse(const std::string& header) {
    PluralRule rule;
    const std::string forms = after(header, "nplurals=");
    std::size_t used = 0;
    int count = 0;
    try {
        // stoi() stops at the first character that is no digit, so "3; plural=..." gives 3.
        count = std::stoi(forms, &used);
    } catch (const std::exception&) {
        throw std::invalid_argument("plural rule: nplurals is not a whole number");
    }
    if (count < 1 || count > 6) throw std::invalid_argument("plural rule: nplurals is not 1 to 6");
    rule.forms_ = count;
    // "plural=" cannot match inside "nplurals=", where an s stands before the equals sign.
    rule.expression_ = Parser(after(header, "plural=")).whole();
    return rule;
}

int PluralRule::formFor(long long n) const {
    // The sign is dropped, so -1 takes the form of 1. With "n%10==1 && n%100!=11 ? 0 : n != 0 ? 1
    // : 2" and three forms, 21 gives 0, 11 gives 1 and 0 gives 2. A result outside the forms
    // becomes 0, because findPlural() uses it as an index.
    const long long form = expression_->eval(n < 0 ? -n : n);
    return form < 0 || form >= forms_ ? 0 : int(form);
}

}  // namespace engine
