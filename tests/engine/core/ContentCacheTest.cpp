// A broken content file is read once. A fluid pool places its cell template forty times; if each
// placement parsed a broken (say, 100,000-deep) file again, one bad file would stall the level for
// seconds instead of being refused once.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>

#include "core/Content.hpp"
#include "core/ContentError.hpp"
#include "engine/ScratchContent.hpp"

using namespace engine;

namespace {

std::string refusal(Content& content, const std::string& file) {
    try {
        content.json(file);
    } catch (const ContentError& e) {
        return e.what();
    }
    return "";
}

TEST(ContentCache, ABrokenFileIsRefusedTheSameWayWithoutBeingReadAgain) {
    const std::string deep = "{\"a\": " + std::string(2000, '[') + std::string(2000, ']') + "}";
    for (const std::string& broken : {std::string("{\"a\": "), deep, std::string("[1e999]")}) {
        enginetest::ScratchContent folder(
            std::map<std::string, std::string>{{"templates/Cell.json", broken}});
        Content content(folder.root());
        const std::string first = refusal(content, "templates/Cell.json");
        ASSERT_FALSE(first.empty()) << broken.substr(0, 20);
        // Mended on disk while the game runs: the refusal stands, so the file was not parsed again.
        std::ofstream(folder.root() + "/templates/Cell.json") << R"({"objects": []})";
        EXPECT_EQ(refusal(content, "templates/Cell.json"), first);
    }
}

TEST(ContentCache, AFileThatWasMissingIsLookedForAgain) {
    enginetest::ScratchContent folder(
        std::map<std::string, std::string>{{"templates/Other.json", R"({"objects": []})"}});
    Content content(folder.root());
    EXPECT_FALSE(refusal(content, "templates/Late.json").empty());
    std::ofstream(folder.root() + "/templates/Late.json") << R"({"objects": []})";
    EXPECT_EQ(refusal(content, "templates/Late.json"), "");
}

}  // namespace
