/*
 * Checks what a preference store does when its file is shared, locked, replaced by something else,
 * empty or paired with a read-only index. The tests share a fixture that captures the log and
 * gives a fresh folder; one part plays another program through a raw SQLite connection or a
 * prepared file, and the store then opens or writes in that state. Results are read back through
 * the store's getters and, in most tests, through a second store on the same folder, so that the
 * file itself is tested and not just a copy in memory. Where a problem should be told, the
 * captured log lines are counted and searched for the path.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "tests/support/TempFolder.h"

namespace {

using engine::PreferenceStore;
using engine::SaveNotice;
namespace fs = std::filesystem;

// The two ends of the stored integer range. The addition test starts near them: kMax - 5000 plus
// 11000 would pass the top by 6000, so the expected result is kMax itself.
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

// Reads in binary mode so that the bytes come through untranslated. A file that cannot be opened
// gives an empty string and no error.
std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Searches the log captured so far, so a capture must be running before the store under test is
// opened. The match is a plain substring, case included.
std::vector<std::string> linesWith(const std::string& part) {
    std::vector<std::string> out;
    for (const std::string& line : engine::Log::captured())
        if (line.find(part) != std::string::npos) out.push_back(line);
    return out;
}

// Finds what the store has moved out of the way, by the start of the file name: rfind with
// position 0 matches at the front and nowhere else. The full paths come back in directory order,
// which is unspecified, so callers first assert that there is one entry and then take index 0.
std::vector<std::string> asideFiles(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder))
        if (e.path().filename().string().rfind("prefs.sqlite.damaged-", 0) == 0)
            names.push_back(e.path().string());
    return names;
}

// Another program's connection to a file, for holding its lock or writing a database of its own.
class RawDb {
public:
    // sqlite3_open creates the database when the path does not exist yet, which lets the tests
    // build another program's file from nothing.
    explicit RawDb(const std::string& path) { sqlite3_open(path.c_str(), &db_); }
    // Closing ends the connection and with it a lock it still holds, so the scope of a RawDb
    // bounds how long the file can stay locked.
    ~RawDb() { sqlite3_close(db_); }
    // The destructor closes the handle, so a copy would close the same one twice.
    RawDb(const RawDb&) = delete;
    RawDb& operator=(const RawDb&) = delete;
    // Takes several statements in one string, separated by semicolons. False covers a busy lock as
    // well as wrong SQL; callers assert on it so that a test does not go on without its setup.
    bool exec(const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

private:
    sqlite3* db_ = nullptr;
};

// Gives each test its own folder and a running log capture. Tests that need a lock to be noticed
// at once open their stores with def(); others name just the folder and so use the default
// timings.
class PreferenceStoreRecovery : public ::testing::Test {
protected:
    // Expected warnings are kept off the test output but still captured. TearDown undoes both
    // settings, which belong to the process-wide log and would otherwise carry over into later
    // tests.
    void SetUp() override {
        engine::Log::setStdout(false);
        engine::Log::beginCapture();
    }
    void TearDown() override {
        engine::Log::endCapture();
        engine::Log::setStdout(true);
    }
    // Retries on every call and tells of a lock at once, so that no test waits on the clock.
    engine::PreferenceStoreDef def() const {
        return {.folder = dir.path(), .busyTimeoutMs = 10, .retryIntervalMs = 0, .lockedNoticeMs = 0};
    }

    test::TempFolder dir;
    // Must stay below dir: members are initialised in the order they are declared, and this path
    // is built from dir.
    std::string file = dir / "prefs.sqlite";
};

// Two stores on one folder stand for two running copies. Cash goes from 5000 to 2000 inside the
// group, and the second store must see 5000 until the outer commit.
TEST_F(PreferenceStoreRecovery, AGroupOfSetsReachesOtherCopiesOnlyWhenItEnds) {
    PreferenceStore mine(def());
    PreferenceStore other(def());
    mine.setInt("cash", 5000);
    mine.begin();
    (void)mine.addInt("cash", -3000);
    mine.begin();  // nested: only the outermost commit writes
    mine.setInt("vehicle2lock", 1);
    // Ends the inner level of two, so the group is still open and the other copy must see neither
    // change.
    mine.commit();
    EXPECT_EQ(mine.getInt("cash"), 2000) << "the copy that writes reads its own group at once";
    EXPECT_EQ(other.getInt("cash"), 5000);
    EXPECT_FALSE(other.hasKey("vehicle2lock")) << "nothing of the group before it ends";
    mine.commit();
    EXPECT_EQ(other.getInt("cash"), 2000);
    EXPECT_EQ(other.getInt("vehicle2lock"), 1);
}

// Runs each case twice, in memory and on disk, because both kinds of store must clamp alike. The
// disk run is then reopened to check the type and value that reached the file.
TEST_F(PreferenceStoreRecovery, AdditionSaturatesAndKeepsTheIntegerType) {
    struct Case {
        const char* what;
        std::function<void(PreferenceStore&)> before;
        // Wider than the stored value on purpose: the largest 64-bit delta added to 1 would
        // overflow even a 64-bit sum, so clamping after a plain addition is not enough.
        std::int64_t delta;
        std::int32_t expected;
    };
    const Case cases[] = {
        {"missing key", [](PreferenceStore&) {}, 1000, 1000},
        {"past the top", [](PreferenceStore& s) { s.setInt("cash", kMax - 5000); }, 11000, kMax},
        {"at the top", [](PreferenceStore& s) { s.setInt("cash", kMax); }, 1, kMax},
        {"past the bottom", [](PreferenceStore& s) { s.setInt("cash", kMin + 10); }, -11, kMin},
        {"a delta beyond 64-bit sums", [](PreferenceStore& s) { s.setInt("cash", 1); },
         std::numeric_limits<std::int64_t>::max(), kMax},
        {"a float there counts as 0", [](PreferenceStore& s) { s.setFloat("cash", 2.5f); }, 7, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        {
            PreferenceStore memory;
            c.before(memory);
            EXPECT_EQ(memory.addInt("cash", c.delta), c.expected);
        }
        // A new folder for each case, so that cash left by the previous case cannot serve as the
        // starting value of this one.
        test::TempFolder folder;
        {
            PreferenceStore store({.folder = folder.path()});
            c.before(store);
            EXPECT_EQ(store.addInt("cash", c.delta), c.expected);
        }
        PreferenceStore reopened({.folder = folder.path()});
        // No case expects -1, so a missing key or one stored as a float shows up as a mismatch.
        EXPECT_EQ(reopened.getInt("cash", -1), c.expected) << "the file holds the same sum, as an integer";
    }
}

// Another program holds the file's write lock: the set returns after the short busy wait, the
// value is read back meanwhile, and it is written once the lock is gone.
TEST_F(PreferenceStoreRecovery, ALockedFileDefersTheWriteAndWritesItWhenReleased) {
    PreferenceStore store(def());
    // Saved before the lock is taken, so the prefs table already exists when the other connection
    // inserts into it.
    store.setInt("levelno", 3);
    {
        RawDb locker(file);
        // BEGIN IMMEDIATE takes the write lock straight away, without waiting for a first write.
        ASSERT_TRUE(locker.exec("BEGIN IMMEDIATE"));
        store.begin();
        (void)store.addInt("cash", 11000);
        store.setInt("unlocklevelno4", 1);
        store.commit();
        EXPECT_TRUE(store.saveFailed());
        // Two keys wait, cash and unlocklevelno4; levelno was written before the lock.
        EXPECT_EQ(store.pendingWrites(), 2u);
        EXPECT_EQ(store.getInt("cash"), 11000);
        // The notice comes with the first failed write because def() sets lockedNoticeMs to 0.
        EXPECT_EQ(store.takeSaveNotice(), SaveNotice::Stopped);
        const auto lines = linesWith("progress cannot be saved");
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find(file), std::string::npos) << lines[0];
        store.retryPending();
        EXPECT_TRUE(store.saveFailed()) << "still locked";
        // The other program adds to cash and gives up its lock.
        ASSERT_TRUE(locker.exec("INSERT INTO prefs VALUES('cash', 'int', 500)"));
        ASSERT_TRUE(locker.exec("COMMIT"));
    }
    // The waiting addition is applied to what the file holds now: 500 from the other program plus
    // 11000 gives 11500. Writing the 11000 read back earlier as a plain value would wipe out the
    // 500.
    store.retryPending();
    EXPECT_FALSE(store.saveFailed());
    EXPECT_EQ(store.takeSaveNotice(), SaveNotice::Resumed);
    // Taking a notice uses it up, so the second call finds nothing.
    EXPECT_EQ(store.takeSaveNotice(), SaveNotice::None);
    EXPECT_EQ(store.getInt("cash"), 11500) << "the other program's money is kept";
    PreferenceStore reopened(def());
    EXPECT_EQ(reopened.getInt("cash"), 11500);
    EXPECT_EQ(reopened.getInt("unlocklevelno4"), 1);
    EXPECT_EQ(reopened.getInt("levelno"), 3);
}

TEST_F(PreferenceStoreRecovery, ABriefLockIsNotToldToThePlayer) {
    auto d = def();
    // An hour is far longer than the test runs, so the lock ends well before a notice is due.
    // saveFailed() still turns true at once; just the telling is held back.
    d.lockedNoticeMs = 60 * 60 * 1000;
    PreferenceStore store(d);
    {
        RawDb locker(file);
        ASSERT_TRUE(locker.exec("BEGIN IMMEDIATE"));
        store.setInt("cash", 1);
        EXPECT_TRUE(store.saveFailed());
        ASSERT_TRUE(locker.exec("ROLLBACK"));
    }
    store.retryPending();
    EXPECT_FALSE(store.saveFailed());
    EXPECT_EQ(store.takeSaveNotice(), SaveNotice::None);
    // The message after << is evaluated on failure alone, so front() is not called on an empty
    // log.
    EXPECT_TRUE(engine::Log::captured().empty()) << engine::Log::captured().front();
}

// What stands in the save file's place, when it cannot be a save: one line names the file, the
// thing is kept aside as it was, and a fresh store saves.
TEST_F(PreferenceStoreRecovery, NotASaveFileIsNamedInOneLineAndSetAside) {
    struct Case {
        const char* what;
        const char* said;
        // Puts the obstacle at the save file's path. The cases that use RawDb close it when the
        // lambda returns, so the store does not meet an open connection.
        std::function<void(const std::string&)> make;
    };
    const Case cases[] = {
        {"a FIFO", "it is a FIFO", [](const std::string& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0600), 0); }},
        {"a folder", "it is a folder", [](const std::string& f) { fs::create_directory(f); }},
        {"another program's database", "another program's database, holding users",
         [](const std::string& f) {
             RawDb other(f);
             ASSERT_TRUE(other.exec("CREATE TABLE users(name TEXT); INSERT INTO users VALUES('ann')"));
         }},
        {"a database marked as another program's", "application id 42",
         [](const std::string& f) {
             RawDb other(f);
             ASSERT_TRUE(other.exec("PRAGMA application_id=42; CREATE TABLE prefs(key, type, value)"));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempFolder folder;
        const std::string f = folder / "prefs.sqlite";
        c.make(f);
        engine::Log::beginCapture();
        {
            PreferenceStore store({.folder = folder.path()});
            EXPECT_TRUE(store.persistent());
            EXPECT_FALSE(store.saveFailed());
            store.setInt("cash", 11000);
        }
        // The search by full path also matches the name of the file set aside, since that name
        // begins with it. One line therefore has to carry both paths, which the checks below
        // confirm.
        const auto lines = linesWith(f);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find(c.said), std::string::npos) << lines[0];
        ASSERT_EQ(asideFiles(folder.path()).size(), 1u);
        EXPECT_NE(lines[0].find(asideFiles(folder.path())[0]), std::string::npos) << lines[0];
        // The first store is closed by now, so 11000 must come from the fresh file made in place
        // of the obstacle.
        PreferenceStore again({.folder = folder.path()});
        EXPECT_EQ(again.getInt("cash"), 11000);
    }
}

TEST_F(PreferenceStoreRecovery, AnotherProgramsDatabaseIsKeptAsItWas) {
    {
        RawDb other(file);
        ASSERT_TRUE(other.exec("CREATE TABLE notes(text TEXT); INSERT INTO notes VALUES('keep me')"));
    }
    // Read after the other connection has closed, so the file is in its final state when the copy
    // for comparison is taken.
    const std::string bytes = readAll(file);
    { PreferenceStore store({.folder = dir.path()}); }
    ASSERT_EQ(asideFiles(dir.path()).size(), 1u);
    // Compared with == inside EXPECT_TRUE so that a failure does not print binary contents.
    EXPECT_TRUE(readAll(asideFiles(dir.path())[0]) == bytes) << "not a byte of it changed";
}

TEST_F(PreferenceStoreRecovery, AnEmptyFileIsSaidSoAndUsed) {
    // One made this very moment is another copy of the game creating the store: nothing to say.
    std::ofstream(file, std::ios::binary).close();
    { PreferenceStore store({.folder = dir.path()}); }
    EXPECT_TRUE(linesWith("is empty").empty());
    // The store has turned the empty file into a database, so it goes together with its two side
    // files to let the second half start from nothing. fs::remove just returns false for one that
    // is not there.
    for (const std::string& f : {std::string(file), file + "-wal", file + "-shm"}) fs::remove(f);

    // One left long ago is said.
    std::ofstream(file, std::ios::binary).close();
    // The modification time is what tells the two halves apart: the same empty file, now an hour
    // old, must be reported.
    fs::last_write_time(file, fs::file_time_type::clock::now() - std::chrono::hours(1));
    {
        PreferenceStore store({.folder = dir.path()});
        store.setInt("cash", 3);
    }
    const auto lines = linesWith("is empty");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(file), std::string::npos) << lines[0];
    EXPECT_TRUE(asideFiles(dir.path()).empty()) << "nothing in it to keep";
    PreferenceStore again({.folder = dir.path()});
    EXPECT_EQ(again.getInt("cash"), 3);
    // The count stays at the one line from before, so reopening added none.
    EXPECT_EQ(linesWith("is empty").size(), 1u) << "a store of ours is not empty";
}

// A read-only index file left behind by an ended program (another user's, or one restored from
// a backup) makes SQLite read-only; the store removes it, says so, and saves.
TEST_F(PreferenceStoreRecovery, AStaleReadOnlyIndexIsRemovedAndSavingWorks) {
    // Root writes read-only files regardless: the store runs as an ordinary user in a child.
    const std::string folder = dir / "citybus";
    // A folder of its own inside the temporary one, so that it can be handed to another user.
    fs::create_directory(folder);
    {
        PreferenceStore seed({.folder = folder});
        seed.setInt("cash", 500);
    }
    std::ofstream(folder + "/prefs.sqlite-shm", std::ios::binary) << std::string(32768, '\0');
    const bool root = ::geteuid() == 0;
    for (const auto& e : fs::directory_iterator(folder)) {
        if (root) (void)::chown(e.path().c_str(), 65534, 65534);
        ::chmod(e.path().c_str(), 0600);
    }
    ::chmod((folder + "/prefs.sqlite-shm").c_str(), 0400);
    // Removing a file takes write permission on its folder, not on the file, so the folder changes
    // owner too. Mode 0711 on the parent lets that user pass through it.
    if (root) {
        (void)::chown(folder.c_str(), 65534, 65534);
        ::chmod(dir.path().c_str(), 0711);
    }
    // Output still in the buffers would otherwise be copied into the child.
    fflush(nullptr);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // The group goes first: once the user id is dropped, the process may no longer change its
        // group.
        if (root && (::setgid(65534) != 0 || ::setuid(65534) != 0)) _exit(3);
        engine::Log::beginCapture();
        {
            PreferenceStore store({.folder = folder});
            // _exit ends the child without running the fixture's teardown or the rest of the test
            // program, which belong to the parent. The exit code is its only report, hence a
            // different number for each step.
            if (store.saveFailed() || store.getInt("cash") != 500) _exit(4);
            store.setInt("cash", 600);
            if (store.saveFailed()) _exit(5);
        }
        const auto lines = linesWith(folder + "/prefs.sqlite-shm");
        _exit(lines.size() == 1 && lines[0].find("stale") != std::string::npos ? 0 : 6);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A child killed by a signal has no exit code, so this is checked before the code is read.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "3: no user to run as; 4: not opened; 5: not saved; 6: not told";
    PreferenceStore store({.folder = folder});
    EXPECT_EQ(store.getInt("cash"), 600);
}

}  // namespace
