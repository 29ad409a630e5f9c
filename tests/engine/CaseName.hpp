#pragma once
// Test names for a table of cases: the case's "name" with everything but letters and digits
// turned into '_', as GoogleTest wants them.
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
