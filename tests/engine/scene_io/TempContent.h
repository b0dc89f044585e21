/*
 * Gives a test its own content folder on disk. The constructor makes the folder and fills it,
 * write() and file() take paths relative to it, and the destructor deletes it.
 */
#pragma once

#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>

namespace test {

/// A content folder in the temp directory, made from a copy of the fixture content and/or files
/// given by relative path; removed again on destruction.
class TempContent {
public:
    static std::string fixtureDir() {
        return std::string(CITYBUS_SOURCE_DIR) + "/tests/engine/scene_io/fixtures/content";
    }

    explicit TempContent(const std::map<std::string, std::string>& files = {}, bool copyFixture = false) {
        std::random_device rd;
        // Two random draws in the name keep test processes running side by side apart.
        dir_ = std::filesystem::temp_directory_path() /
               ("citybus-content-" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(dir_);
        if (copyFixture) std::filesystem::copy(fixtureDir(), dir_, std::filesystem::copy_options::recursive);
        // Written after the copy, so a given file replaces the fixture's file of the same path.
        for (const auto& [path, text] : files) write(path, text);
    }
    // The error code overload keeps a failed removal from throwing out of the destructor.
    ~TempContent() {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    // A copy would delete the same folder twice.
    TempContent(const TempContent&) = delete;
    TempContent& operator=(const TempContent&) = delete;

    void write(const std::string& relative, const std::string& text) const {
        const std::filesystem::path p = dir_ / relative;
        std::filesystem::create_directories(p.parent_path());
        // Binary keeps the bytes and size as given; the temporary stream closes at the end of the
        // statement.
        std::ofstream(p, std::ios::binary) << text;
    }
    [[nodiscard]] std::string dir() const { return dir_.string(); }
    [[nodiscard]] std::string file(const std::string& relative) const { return (dir_ / relative).string(); }

private:
    std::filesystem::path dir_;
};

}  // namespace test
