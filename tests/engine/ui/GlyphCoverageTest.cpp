// Every text of every shipped catalogue can be drawn: each of its characters is in each of the
// game's fonts (a missing one would show as an empty box).
#include <filesystem>
#include <string>

#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include "core/Content.hpp"
#include "core/JsonFile.hpp"
#include "ui/MessageCatalogue.hpp"

namespace {

// The code points of a UTF-8 text; a byte that starts no character is a fault of its own.
std::vector<Uint32> codePoints(const std::string& s, bool& valid) {
    std::vector<Uint32> out;
    valid = true;
    for (std::size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        const int length = c < 0x80         ? 1
                           : (c >> 5) == 6  ? 2
                           : (c >> 4) == 14 ? 3
                           : (c >> 3) == 30 ? 4
                                            : 0;
        if (length == 0 || i + length > s.size()) {
            valid = false;
            return out;
        }
        Uint32 cp = length == 1 ? c : c & (0x7F >> length);
        for (int k = 1; k < length; ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        out.push_back(cp);
        i += std::size_t(length);
    }
    return out;
}

TEST(GlyphCoverage, TheFontsHaveEveryCharacterOfEveryCatalogue) {
    ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
    const std::string root = engine::Content::defaultRoot();
    const nlohmann::json fonts = engine::jsonfile::read(root + "/settings/fonts.json");
    int catalogues = 0;
    for (const auto& entry : std::filesystem::directory_iterator(root + "/languages")) {
        if (entry.path().extension() != ".po") continue;
        ++catalogues;
        const auto catalogue = engine::MessageCatalogue::load(entry.path().string());
        EXPECT_GT(catalogue.size(), 50u) << entry.path();
        for (auto& [name, file] : fonts.items()) {
            TTF_Font* font = TTF_OpenFont(file.get<std::string>().c_str(), 24);
            ASSERT_NE(font, nullptr) << file << ": " << TTF_GetError();
            for (const std::string& text : catalogue.translations()) {
                bool valid = false;
                for (Uint32 cp : codePoints(text, valid))
                    if (cp != '\n')
                        EXPECT_TRUE(TTF_GlyphIsProvided32(font, cp))
                            << entry.path().filename() << ": font " << name << " lacks U+"
                            << std::hex << cp << " of \"" << text << "\"";
                EXPECT_TRUE(valid) << entry.path().filename() << ": not UTF-8: " << text;
            }
            TTF_CloseFont(font);
        }
    }
    EXPECT_GE(catalogues, 8);
    TTF_Quit();
}

}  // namespace
