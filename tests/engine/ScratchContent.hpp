#pragma once
// A content folder written by a test into a temporary directory: the files a content author would
// write (scenes, templates, art, recipes), with "Probe" in the scene catalogue.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace enginetest {

class ScratchContent {
  public:
    // `files` maps content-relative paths to their text; "scenes/Probe.json" is the scene.
    explicit ScratchContent(const std::map<std::string, std::string>& files) {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        root_ = std::filesystem::temp_directory_path() /
                ("tt-scratch-" + std::string(test->test_suite_name()) + "-" + test->name() + "-" +
                 std::to_string(counter()++));
        std::filesystem::remove_all(root_);
        write("scenes/catalogue.json", R"({"scenes": {"Probe": "Probe.json"}})");
        for (auto& [path, text] : files) write(path, text);
    }
    ~ScratchContent() { std::filesystem::remove_all(root_); }
    ScratchContent(const ScratchContent&) = delete;
    ScratchContent& operator=(const ScratchContent&) = delete;

    std::string root() const { return root_.string(); }

  private:
    static int& counter() {
        static int n = 0;
        return n;
    }
    void write(const std::string& path, const std::string& text) {
        std::filesystem::path file = root_ / path;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }
    std::filesystem::path root_;
};

}  // namespace enginetest
