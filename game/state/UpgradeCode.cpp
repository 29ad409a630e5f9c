/*
 * Reads and changes single digits of an upgrade code through its decimal text, with raiseLevel
 * asking levelAt for the present digit, while the bought test works on the number itself.
 */
#include "state/UpgradeCode.hpp"

#include <cstdint>
#include <string>

namespace game {
namespace {

constexpr int kCodeLength = 5;

}  // namespace

bool isUnlocked(int code) {
    // Unsigned arithmetic: wraps every value below 10000 far above the range, and cannot overflow.
    return static_cast<std::uint32_t>(code) - 10000u <= 9999u;
}

int levelAt(int code, int position) {
    const std::string text = std::to_string(code);
    if (position < 0 || position >= static_cast<int>(text.size())) return 0;
    const char digit = text[static_cast<size_t>(position)];
    return digit >= '0' && digit <= '9' ? digit - '0' : 0;
}

int raiseLevel(int code, int position) {
    if (code < 10000 || position < UpgradePosition::Boost || position > UpgradePosition::Jump) {
        return code;
    }
    const int level = levelAt(code, position);
    if (level >= MaxUpgradeLevel) return code;
    // A longer code loses its tail: 123456 raised at Motor is cut to "12345" and returns 12355.
    // The guard above ensures five characters, so positions 1..4 lie inside the text.
    std::string text = std::to_string(code).substr(0, kCodeLength);
    text[static_cast<size_t>(position)] = static_cast<char>('0' + level + 1);
    return std::stoi(text);
}

int codeAfterShare(int code) {
    return isUnlocked(code) ? code : BoughtCode;
}

}  // namespace game
