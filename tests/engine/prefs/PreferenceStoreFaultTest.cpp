/*
 * Damages, blocks or fills the place where a PreferenceStore keeps its file, then checks that the
 * store goes on working and reports the trouble once. Each test prepares a folder, opens a store
 * on it and reads back values, kept-aside files, the captured log or the one-time save notice.
 * Where a test alters the file of a real store, an inner block closes that store first. The
 * permission tests run in a forked child, whose failed expectations travel back as an exit status.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "tests/support/TempFolder.h"

namespace {

using engine::PreferenceStore;
namespace fs = std::filesystem;

// A file that cannot be opened gives an empty string, not an error.
std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The temporary stream closes at the end of the statement, so the bytes are in the file when this
// returns.
void writeAll(const std::string& path, const std::string& bytes, std::ios::openmode mode = std::ios::trunc) {
    std::ofstream(path, std::ios::binary | mode) << bytes;
}

// The same seed gives the same bytes, so a failure can be repeated; each byte is the low 8 bits of
// one generator output.
std::string randomBytes(std::size_t n, unsigned seed) {
    std::mt19937 rng(seed);
    std::string s(n, '\0');
    for (char& c : s) c = static_cast<char>(rng());
    return s;
}

// The files beside the store whose names mark them as moved aside.
std::vector<std::string> asideFiles(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) {
        const std::string name = e.path().filename().string();
        // Searching backward from position 0 can match only at the start, so this is a prefix
        // test.
        if (name.rfind("prefs.sqlite.damaged-", 0) == 0) names.push_back(e.path().string());
    }
    // Directory order is unspecified; sorting makes indexes into the result repeatable.
    std::sort(names.begin(), names.end());
    return names;
}

// ".../prefs.sqlite.damaged-YYYYMMDD-HHMMSS"
bool isDatedAsideName(const std::string& path) {
    const std::string stem = "prefs.sqlite.damaged-";
    const std::size_t at = path.rfind(stem);
    if (at == std::string::npos) return false;
    const std::string stamp = path.substr(at + stem.size());
    // 8 date digits, a dash and 6 time digits make 15, with the dash at index 8. Only the shape is
    // checked: a month of 99 would pass.
    if (stamp.size() != 15 || stamp[8] != '-') return false;
    for (std::size_t k = 0; k < stamp.size(); ++k)
        if (k != 8 && (stamp[k] < '0' || stamp[k] > '9')) return false;
    return true;
}

// Captured log lines that contain `part`.
std::vector<std::string> linesWith(const std::string& part) {
    std::vector<std::string> out;
    for (const std::string& line : engine::Log::captured())
        if (line.find(part) != std::string::npos) out.push_back(line);
    return out;
}

class PreferenceStoreFaults : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::setStdout(false);
        engine::Log::beginCapture();
    }
    void TearDown() override {
        engine::Log::endCapture();
        engine::Log::setStdout(true);
    }

    // A store file holding a few real values, closed again.
    void seed(const std::string& folder) {
        PreferenceStore store({.folder = folder});
        store.setInt("cash", 500);
        store.setFloat("tiltsens", 0.75f);
    }

    // Must stay above file, whose initializer uses it.
    test::TempFolder dir;
    std::string file = dir / "prefs.sqlite";
};

// The kinds of damage a store file meets: each is kept aside and a fresh store starts.
TEST_F(PreferenceStoreFaults, DamagedFileIsMovedAsideNamedInOneLineAndAFreshStoreStarts) {
    struct Case {
        const char* what;
        std::function<void(const std::string& folder, const std::string& file)> damage;
    };
    const Case cases[] = {
        {"random bytes", [](const std::string&, const std::string& f) { writeAll(f, randomBytes(8192, 1)); }},
        {"random bytes with a write-ahead log beside them",
         [](const std::string&, const std::string& f) {
             writeAll(f, randomBytes(8192, 2));
             writeAll(f + "-wal", randomBytes(4096, 3));
         }},
        {"a real store whose table pages were overwritten",
         [this](const std::string& folder, const std::string& f) {
             {
                 PreferenceStore store({.folder = folder});
                 for (int n = 0; n < 300; ++n) store.setInt("key" + std::to_string(n), n);
             }
             // Opening for both reading and writing keeps the rest of the file; out alone would
             // truncate it. The first 4096 bytes stay intact, so the file still begins as a real
             // database, and the next 12288 are overwritten.
             std::fstream io(f, std::ios::binary | std::ios::in | std::ios::out);
             io.seekp(4096);
             io << randomBytes(3 * 4096, 4);
         }},
        {"text", [](const std::string&, const std::string& f) { writeAll(f, "cash=11000\n"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempFolder folder;
        const std::string f = folder / "prefs.sqlite";
        c.damage(folder.path(), f);
        const std::string damagedBytes = readAll(f);
        // Starts the capture afresh, so lines from the damaging step, which may open a store
        // itself, are not counted below.
        engine::Log::beginCapture();

        PreferenceStore store({.folder = folder.path()});

        const auto aside = asideFiles(folder.path());
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_TRUE(isDatedAsideName(aside[0])) << aside[0];
        EXPECT_EQ(readAll(aside[0]), damagedBytes) << "kept as it was";
        const auto lines = linesWith("damaged");
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find(aside[0]), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find(f), std::string::npos) << lines[0];

        EXPECT_TRUE(store.persistent());
        EXPECT_FALSE(store.saveFailed());
        // One of the cases had saved key1: nothing from the damaged file may turn up in the fresh
        // store.
        EXPECT_FALSE(store.hasKey("key1"));
        store.setInt("cash", 11000);
        // A second store has to read the file, so this shows that the value was saved and not just
        // held in memory.
        PreferenceStore again({.folder = folder.path()});
        EXPECT_EQ(again.getInt("cash"), 11000);
    }
}

TEST_F(PreferenceStoreFaults, DamageTwiceInOneSecondKeepsBothCopies) {
    writeAll(file, randomBytes(4096, 5));
    { PreferenceStore store({.folder = dir.path()}); }
    // Other bytes than the first time, so comparing the two kept files shows that the second did
    // not replace the first.
    writeAll(file, randomBytes(4096, 6));
    { PreferenceStore store({.folder = dir.path()}); }
    const auto aside = asideFiles(dir.path());
    ASSERT_EQ(aside.size(), 2u);
    EXPECT_NE(readAll(aside[0]), readAll(aside[1]));
}

TEST_F(PreferenceStoreFaults, ForeignDatabaseWithAnotherTableOfTheSameNameIsMovedAside) {
    {
        PreferenceStore store({.folder = dir.path()});
        store.setInt("cash", 1);
    }
    // A valid SQLite file from elsewhere: its table "prefs" has other columns than ours (the
    // schema text rewritten in place, same length).
    std::string bytes = readAll(file);
    // Both texts have the same length, so no offset inside the file shifts and it stays a
    // well-formed database, but one whose table has no key column.
    const std::string from = "key TEXT PRIMARY KEY NOT NULL";
    const std::string to = "nam TEXT PRIMARY KEY NOT NULL";
    ASSERT_NE(bytes.find(from), std::string::npos) << "the store must have been checkpointed on close";
    bytes.replace(bytes.find(from), from.size(), to);
    writeAll(file, bytes);

    PreferenceStore store({.folder = dir.path()});
    EXPECT_EQ(asideFiles(dir.path()).size(), 1u);
    EXPECT_TRUE(store.persistent());
    EXPECT_FALSE(store.hasKey("cash"));
}

TEST_F(PreferenceStoreFaults, FolderThatCannotBeCreatedKeepsValuesInMemory) {
    // A regular file where a parent folder is needed, which stops even root.
    writeAll(dir / "file", "x");
    PreferenceStore store({.folder = dir / "file/citybus"});
    EXPECT_TRUE(store.saveFailed());
    EXPECT_FALSE(store.persistent());
    const auto lines = linesWith("progress cannot be saved");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(dir / "file"), std::string::npos) << lines[0];
    store.setInt("cash", 3);
    EXPECT_EQ(store.getInt("cash"), 3);
    EXPECT_EQ(store.takeSaveNotice(), engine::SaveNotice::Stopped);
    EXPECT_EQ(store.takeSaveNotice(), engine::SaveNotice::None) << "told once";
}

// A disk that fills for a while: nothing set meanwhile is lost, and the player hears of it once
// when saving stops and once when it works again.
TEST_F(PreferenceStoreFaults, FullDiskKeepsWhatIsSetAndWritesItWhenSpaceReturns) {
    // Declared outside the block because the last checks need it after the first store is closed.
    int failedAt = -1;
    {
        // A 3-page cap: the table fills its one page, then the next split finds the "disk" full.
        PreferenceStore store({.folder = dir.path(), .retryIntervalMs = 0, .maxPageCount = 3});
        // Stops at the first set that cannot be saved; 5000 only bounds the loop.
        for (int n = 0; n < 5000 && failedAt < 0; ++n) {
            store.setInt("progress" + std::to_string(n), n);
            if (store.saveFailed()) failedAt = n;
        }
        // Above 0, so progress0 was saved before the space ran out, which the second store below
        // relies on.
        ASSERT_GT(failedAt, 0);
        EXPECT_EQ(store.getInt("progress" + std::to_string(failedAt), -1), failedAt) << "kept in memory";
        store.setInt("cash", 9);
        store.retryPending();
        EXPECT_EQ(store.getInt("cash"), 9);
        // The set that failed and cash; the earlier ones are already on disk.
        EXPECT_EQ(store.pendingWrites(), 2u);
        EXPECT_EQ(linesWith("progress cannot be saved").size(), 1u) << "one line, however many sets follow";
        EXPECT_EQ(store.takeSaveNotice(), engine::SaveNotice::Stopped);
        EXPECT_EQ(store.takeSaveNotice(), engine::SaveNotice::None);
        {
            PreferenceStore meanwhile({.folder = dir.path()});
            // This store knows only what is in the file. The default of -1 tells a stored 0 from a
            // missing key.
            EXPECT_EQ(meanwhile.getInt("progress0", -1), 0) << "what was saved stays";
            EXPECT_FALSE(meanwhile.hasKey("cash"));
        }

        store.setPageLimit(0);  // space again
        store.retryPending();
        EXPECT_FALSE(store.saveFailed());
        EXPECT_EQ(store.pendingWrites(), 0u);
        EXPECT_EQ(store.takeSaveNotice(), engine::SaveNotice::Resumed);
        EXPECT_EQ(linesWith("progress is saved again").size(), 1u);
        PreferenceStore other({.folder = dir.path()});
        EXPECT_EQ(other.getInt("cash"), 9) << "written while the first copy is still running";
    }
    PreferenceStore store({.folder = dir.path()});
    EXPECT_FALSE(store.saveFailed());
    EXPECT_EQ(store.getInt("progress" + std::to_string(failedAt), -1), failedAt);
    EXPECT_EQ(store.getInt("cash"), 9);
}

// Runs `body` in a child process that cannot write `folder` although the folder's mode says
// so (root ignores modes: the child gives up root first). Returns the child's exit status.
int withoutWriteAccess(const std::string& root, const std::string& folder, const std::function<void()>& body,
                       mode_t fileMode = 0400) {
    const bool root_user = ::geteuid() == 0;
    if (root_user) {
        // The unprivileged child must reach the folder and own what it finds there.
        ::chmod(root.c_str(), 0711);
        for (const auto& e : fs::recursive_directory_iterator(folder))
            (void)::chown(e.path().c_str(), 65534, 65534);
        (void)::chown(folder.c_str(), 65534, 65534);
    }
    for (const auto& e : fs::directory_iterator(folder)) ::chmod(e.path().c_str(), fileMode);
    ::chmod(folder.c_str(), 0500);
    // Text still buffered would be copied into the child and could be printed twice.
    fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        // The group goes first: after setuid the process no longer has the right to change it.
        if (root_user && (::setgid(65534) != 0 || ::setuid(65534) != 0)) _exit(3);
        body();
        // The child's failed expectations are recorded in its own memory, so the exit status has
        // to carry them to the parent. _exit skips destructors and exit handlers, which keeps the
        // child from removing the temporary folders the parent still uses.
        _exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    ::chmod(folder.c_str(), 0700);
    // 0 means no failed expectation, 1 a failed one, 3 that root could not be given up, and 128
    // plus the signal number that a signal ended the child.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

TEST_F(PreferenceStoreFaults, ReadOnlyFolderStartsFromTheSavedValuesAndTellsOnce) {
    // A folder that cannot be written, whether or not the file itself could be.
    for (const mode_t fileMode : {0400, 0600}) {
        SCOPED_TRACE(fileMode == 0400 ? "read-only file" : "writable file");
        test::TempFolder root;
        const std::string folder = root / "citybus";
        seed(folder);
        const std::string before = readAll(folder + "/prefs.sqlite");
        const int status = withoutWriteAccess(
            root.path(), folder,
            [&] {
                engine::Log::beginCapture();
                PreferenceStore store({.folder = folder});
                EXPECT_TRUE(store.saveFailed());
                EXPECT_FALSE(store.persistent());
                EXPECT_EQ(store.getInt("cash"), 500) << "the saved progress is still shown";
                EXPECT_EQ(store.getFloat("tiltsens"), 0.75f);
                store.setInt("cash", 600);
                store.setInt("levelno", 2);
                EXPECT_EQ(store.getInt("cash"), 600);
                EXPECT_EQ(store.getInt("levelno"), 2);
                EXPECT_EQ(linesWith("progress cannot be saved").size(), 1u);
                EXPECT_EQ(store.takeSaveNotice(), engine::SaveNotice::Stopped);
                EXPECT_EQ(store.takeSaveNotice(), engine::SaveNotice::None);
            },
            fileMode);
        EXPECT_EQ(status, 0);
        EXPECT_EQ(readAll(folder + "/prefs.sqlite"), before) << "a read-only folder is left untouched";
        PreferenceStore store({.folder = folder});
        // The 600 and levelno lived only in the child's memory, so the file still says 500.
        EXPECT_EQ(store.getInt("cash"), 500);
        EXPECT_FALSE(store.hasKey("levelno"));
    }
}

// Nothing can be read and nothing created, so values start at their defaults and live in memory.
TEST_F(PreferenceStoreFaults, ReadOnlyFolderWithoutAStoreRunsOnEmpty) {
    const std::string folder = dir / "citybus";
    ASSERT_TRUE(fs::create_directory(folder));
    const int status = withoutWriteAccess(dir.path(), folder, [&] {
        engine::Log::beginCapture();
        PreferenceStore store({.folder = folder});
        EXPECT_TRUE(store.saveFailed());
        EXPECT_EQ(store.getInt("cash"), 0);
        store.setInt("cash", 11000);
        EXPECT_EQ(store.getInt("cash"), 11000);
        const auto lines = linesWith("progress cannot be saved");
        // A failed ASSERT leaves just this lambda; the helper still sees the failure afterwards
        // and exits with 1.
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find(folder), std::string::npos) << lines[0];
    });
    EXPECT_EQ(status, 0);
}

}  // namespace
