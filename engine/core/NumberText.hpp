#pragma once
// Numbers to and from text the way std::to_chars and std::from_chars do it: no locale, no leading
// space or '+', the whole text or nothing. The browser's C++ library has them for whole numbers
// only, so there the floating ones are made from the C library's, kept to the same rules.
#include <charconv>
#include <string>
#include <type_traits>

#ifdef __EMSCRIPTEN__
#include <cctype>
#include <cstdio>
#include <cstdlib>
#endif

namespace engine {

template <class T>
std::from_chars_result numberFromText(const char* first, const char* last, T& out) {
#ifdef __EMSCRIPTEN__
    if constexpr (std::is_floating_point_v<T>) {
        const std::string text(first, last);
        const char* digits = text.c_str() + (text.size() > 0 && text[0] == '-' ? 1 : 0);
        const bool refused =
            text.empty() ||
            !(std::isdigit(static_cast<unsigned char>(*digits)) || *digits == '.' ||
              *digits == 'i' || *digits == 'I' || *digits == 'n' || *digits == 'N') ||
            (digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X'));
        if (refused) return {first, std::errc::invalid_argument};
        char* end = nullptr;
        const double value = std::strtod(text.c_str(), &end);
        out = static_cast<T>(value);
        return {first + (end - text.c_str()), std::errc()};
    } else
#endif
        return std::from_chars(first, last, out);
}

// The shortest text that reads back as exactly `number`.
template <class T>
std::string numberToText(T number) {
    char text[40];
#ifdef __EMSCRIPTEN__
    if constexpr (std::is_floating_point_v<T>) {
        const int most = std::is_same_v<T, float> ? 9 : 17;
        for (int digits = 1; digits <= most; ++digits) {
            std::snprintf(text, sizeof(text), "%.*g", digits, static_cast<double>(number));
            if (static_cast<T>(std::strtod(text, nullptr)) == number || digits == most) break;
        }
        return text;
    } else
#endif
        return std::string(text, std::to_chars(text, text + sizeof(text), number).ptr);
}

}  // namespace engine
