#pragma once
// Test names for a table of cases: the case's `name` with every character GoogleTest refuses
// turned into '_'.
#include <cctype>
#include <string>

namespace enginetest {

struct CaseName {
    template <class Info>
    std::string operator()(const Info& info) const {
        std::string name;
        for (const char* ch = info.param.name; *ch; ++ch)
            name += std::isalnum(static_cast<unsigned char>(*ch)) ? *ch : '_';
        return name;
    }
};

}  // namespace enginetest
