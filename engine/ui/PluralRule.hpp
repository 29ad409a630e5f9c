#pragma once
// A catalogue's "Plural-Forms" rule: which of its plural texts a number takes, written as the C
// expression translators' tools use ("n != 1", "n%10==1 && n%100!=11 ? 0 : ...").
#include <memory>
#include <string>

namespace engine {

class PluralRule {
  public:
    // "n != 1" with two forms, as English counts.
    PluralRule();
    // Reads a header's value ("nplurals=3; plural=(n==1 ? 0 : 1);"); throws std::invalid_argument
    // saying what it could not read.
    static PluralRule parse(const std::string& header);

    int forms() const { return forms_; }
    // The form for `n`, always within 0 .. forms() - 1.
    int formFor(long long n) const;

    struct Node;

  private:
    int forms_ = 2;
    std::shared_ptr<const Node> expression_;
};

}  // namespace engine
