/*
 * Checks the choice of the data folder from a flag and two environment variables, and the creation
 * of that folder with its missing parents. create reports by text: an empty string is success,
 * anything else is the reason for failure.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#include "engine/prefs/DataFolder.h"
#include "tests/support/TempFolder.h"

namespace {

// Sets (or, with nullopt, unsets) an environment variable for the life of the object.
class ScopedEnv {
public:
    // Copies the old value, since the text getenv points to may be overwritten by setenv. An empty
    // optional records that the variable was unset, which the destructor must tell from set but
    // empty. The name is kept as a pointer and must outlive the object.
    ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

// Gives -1, a value no mode can have, when stat fails; the mask drops the file type bits.
int modeOf(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? static_cast<int>(st.st_mode & 07777) : -1;
}

TEST(DataFolder, FlagThenXdgThenHome) {
    struct Case {
        std::optional<std::string> flag, xdg, home;
        std::string expected;
    };
    // A relative flag is used as it is, unlike a relative XDG_DATA_HOME.
    const Case cases[] = {
        {"/saves/a", "/xdg", "/home/p", "/saves/a"},
        {"rel/dir", "/xdg", "/home/p", "rel/dir"},
        {"", "/xdg", "/home/p", "/xdg/citybus"},  // an empty flag is no flag
        {std::nullopt, "/xdg", "/home/p", "/xdg/citybus"},
        {std::nullopt, "relative/xdg", "/home/p", "/home/p/.local/share/citybus"},  // XDG rule: absolute only
        {std::nullopt, "", "/home/p", "/home/p/.local/share/citybus"},
        {std::nullopt, std::nullopt, "/home/p", "/home/p/.local/share/citybus"},
    };
    for (const Case& c : cases) {
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        ScopedEnv home("HOME", c.home);
        EXPECT_EQ(engine::DataFolder::resolve(c.flag), c.expected) << "flag " << c.flag.value_or("(none)");
    }
}

TEST(DataFolder, CreatesMissingFoldersUserOnlyAndLeavesExistingOnesAlone) {
    test::TempFolder tmp;
    // A mode other than 0700, so a create that touched the existing folder would show.
    ASSERT_EQ(::chmod(tmp.path().c_str(), 0755), 0);
    const std::string nested = tmp / "share/citybus";
    EXPECT_EQ(engine::DataFolder::create(nested + "/"), "");
    EXPECT_EQ(modeOf(tmp / "share"), 0700);
    EXPECT_EQ(modeOf(nested), 0700);
    EXPECT_EQ(modeOf(tmp.path()), 0755);
    EXPECT_EQ(engine::DataFolder::create(nested), "") << "an existing folder is fine";
}

TEST(DataFolder, AFileInTheWayIsAnErrorNamingIt) {
    test::TempFolder tmp;
    std::ofstream(tmp / "file") << "x";
    const std::string why = engine::DataFolder::create(tmp / "file/citybus");
    EXPECT_NE(why.find(tmp / "file"), std::string::npos) << why;
    EXPECT_EQ(engine::DataFolder::create(""), "empty data folder path");
}

}  // namespace
