/*
 * Pins down the everyday contract of a preference store: defaults, key types, exact values, the
 * dump format, file modes and sharing between two handles. Checks that do not depend on a file go
 * through onBothKinds, which runs the same function on an in-memory store and on one in a new
 * folder. Persistence is checked by closing a store and opening another on the same folder.
 * Sharing is checked with two stores open at once, whose reads must follow each other's writes,
 * with and without beginFrame.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "tests/support/TempFolder.h"

namespace {

using engine::PreferenceStore;

bool sameBits(float a, float b) {
    if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Keeps the permission bits with setuid, setgid and sticky, and drops the file type. A path that
// cannot be read gives -1, which equals no real mode, so the caller's comparison fails.
int modeOf(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? static_cast<int>(st.st_mode & 07777) : -1;
}

// Runs `check` on an in-memory store and on a store in a fresh folder: both must behave alike.
void onBothKinds(const std::function<void(PreferenceStore&)>& check) {
    {
        // Names the kind of store in failure messages, since both runs report the same lines of
        // the check.
        SCOPED_TRACE("in memory");
        PreferenceStore store;
        check(store);
    }
    {
        SCOPED_TRACE("on disk");
        test::TempFolder dir;
        PreferenceStore store({.folder = dir.path()});
        // Makes sure the second run really uses a file; a store that had fallen back to memory
        // would pass the rest unnoticed.
        EXPECT_TRUE(store.persistent());
        check(store);
    }
}

TEST(PreferenceStore, MissingKeysReadZeroOrTheGivenDefault) {
    // The check must not assume a kind of store. It is called twice, with an empty store both
    // times.
    onBothKinds([](PreferenceStore& store) {
        EXPECT_FALSE(store.hasKey("cash"));
        EXPECT_EQ(store.getInt("cash"), 0);
        EXPECT_EQ(store.getInt("cash", 42), 42);
        EXPECT_EQ(store.getFloat("tiltsens"), 0.0f);
        EXPECT_EQ(store.getFloat("tiltsens", 1.0f), 1.0f);
        EXPECT_FALSE(store.hasKey("cash")) << "reading never creates a key";
        EXPECT_FALSE(store.saveFailed());
    });
}

TEST(PreferenceStore, AKeyHoldsTheTypeOfItsLastSetAndTheOtherTypeReadsTheDefault) {
    onBothKinds([](PreferenceStore& store) {
        store.setInt("k", 5);
        EXPECT_TRUE(store.hasKey("k"));
        EXPECT_EQ(store.getInt("k", 9), 5);
        EXPECT_EQ(store.getFloat("k"), 0.0f);
        EXPECT_EQ(store.getFloat("k", 2.5f), 2.5f);

        store.setFloat("k", 1.5f);
        EXPECT_EQ(store.getFloat("k"), 1.5f);
        EXPECT_EQ(store.getInt("k"), 0);
        EXPECT_EQ(store.getInt("k", 7), 7);

        store.setInt("k", 0);  // back to an integer, with a value that equals the float default
        EXPECT_EQ(store.getFloat("k", 3.0f), 3.0f);
        EXPECT_EQ(store.getInt("k", 7), 0);
    });
}

// Covers both ends of the integer range and the floats that are easily lost on the way through a
// file: negative zero, the smallest denormal, the infinities and NaN.
TEST(PreferenceStore, ValuesAndTypesSurviveReopeningBitForBit) {
    constexpr std::int32_t ints[] = {
        0, 1, -1, 11000, std::numeric_limits<std::int32_t>::max(), std::numeric_limits<std::int32_t>::min()};
    constexpr float floats[] = {0.0f,
                                -0.0f,
                                1.0f,
                                0.1f,
                                -3.75f,
                                std::numeric_limits<float>::denorm_min(),
                                std::numeric_limits<float>::max(),
                                std::numeric_limits<float>::infinity(),
                                -std::numeric_limits<float>::infinity(),
                                std::numeric_limits<float>::quiet_NaN()};
    test::TempFolder dir;
    {
        // The inner scope closes this store before the next one opens, so the values below come
        // from the file.
        PreferenceStore store({.folder = dir.path()});
        for (std::size_t k = 0; k < std::size(ints); ++k) store.setInt("i" + std::to_string(k), ints[k]);
        for (std::size_t k = 0; k < std::size(floats); ++k)
            store.setFloat("f" + std::to_string(k), floats[k]);
    }
    PreferenceStore store({.folder = dir.path()});
    for (std::size_t k = 0; k < std::size(ints); ++k) {
        // The defaults 77 and 0.5 are not among the stored values, so a lost key cannot pass for a
        // saved one.
        EXPECT_EQ(store.getInt("i" + std::to_string(k), 77), ints[k]);
        EXPECT_EQ(store.getFloat("i" + std::to_string(k), 0.5f), 0.5f) << "still an integer key";
    }
    for (std::size_t k = 0; k < std::size(floats); ++k) {
        EXPECT_TRUE(sameBits(store.getFloat("f" + std::to_string(k), 0.5f), floats[k])) << "float #" << k;
        EXPECT_EQ(store.getInt("f" + std::to_string(k), 77), 77) << "still a float key";
    }
}

// Keys sort as text and not by number: unlocklevelno10 comes before unlocklevelno2 because '1'
// sorts before '2'. An empty store writes nothing at all, not even a heading.
TEST(PreferenceStore, DumpListsEveryKeySortedAsKeyTypeValue) {
    onBothKinds([](PreferenceStore& store) {
        std::ostringstream empty;
        store.dump(empty);
        EXPECT_EQ(empty.str(), "");

        store.setFloat("tiltsens", 1.0f);
        store.setInt("unlocklevelno2", 1);
        store.setInt("unlocklevelno10", 1);
        store.setInt("cash", 11000);
        store.setInt("levelno", -3);
        store.setFloat("slider", 0.1f);
        store.setInt("slider", 4);  // the last set decides the type shown
        store.setFloat("speed", 1e20f);
        std::ostringstream out;
        store.dump(out);
        EXPECT_EQ(out.str(),
                  "cash int 11000\n"
                  "levelno int -3\n"
                  "slider int 4\n"
                  "speed float 1e+20\n"
                  "tiltsens float 1\n"
                  "unlocklevelno10 int 1\n"
                  "unlocklevelno2 int 1\n");
    });
}

// Neither share nor citybus exists beforehand, so the store has to create nested folders.
TEST(PreferenceStore, CreatesItsFolderAndFileForTheUserAlone) {
    test::TempFolder tmp;
    const std::string folder = tmp / "share/citybus";
    PreferenceStore store({.folder = folder});
    store.setInt("cash", 1);
    EXPECT_EQ(store.filePath(), folder + "/prefs.sqlite");
    EXPECT_EQ(modeOf(folder), 0700);
    EXPECT_EQ(modeOf(store.filePath()), 0600);
    // Read while the store is still open, since SQLite normally deletes the -wal file when the
    // last connection closes.
    EXPECT_EQ(modeOf(store.filePath() + "-wal"), 0600);
}

// Odd rounds write through a and read through b, even rounds the other way. A handle that kept its
// own copy without noticing the other's write would fail on the next round.
TEST(PreferenceStore, TwoHandlesOnOneFolderAlwaysReadEachOthersLatestWrite) {
    test::TempFolder dir;
    PreferenceStore a({.folder = dir.path()});
    a.setInt("cash", 100);
    PreferenceStore b({.folder = dir.path()});
    EXPECT_EQ(b.getInt("cash"), 100);
    // Alternating writers, with reads on both sides in between: neither copy may go stale.
    for (int n = 1; n <= 60; ++n) {
        PreferenceStore& writer = n % 2 ? a : b;
        PreferenceStore& reader = n % 2 ? b : a;
        writer.setInt("cash", n);
        // Quarters are exact in a float, for example 3 / 4 = 0.75, so the comparison below needs
        // no tolerance.
        if (n % 3 == 0) writer.setFloat("tiltsens", static_cast<float>(n) / 4.0f);
        ASSERT_EQ(reader.getInt("cash"), n) << "round " << n;
        ASSERT_EQ(writer.getInt("cash"), n);
        if (n % 3 == 0) { ASSERT_EQ(reader.getFloat("tiltsens"), static_cast<float>(n) / 4.0f); }
    }
    b.setInt("vehicle0lock", 1);
    EXPECT_TRUE(a.hasKey("vehicle0lock"));
    // A value set back to what the other handle last saw must still be written.
    a.setInt("cash", 7);
    // a last wrote 7 itself. If it compared the next 7 with that memory alone, it would skip the
    // write and b would still read 8.
    b.setInt("cash", 8);
    a.setInt("cash", 7);
    EXPECT_EQ(b.getInt("cash"), 7);
}

// With beginFrame in use, another handle's write has to show from the reader's next frame on,
// while a handle's own writes show at once.
TEST(PreferenceStore, ReadsOnceAFrameStillSeeEveryWrite) {
    test::TempFolder dir;
    PreferenceStore a({.folder = dir.path()});
    PreferenceStore b({.folder = dir.path()});
    a.beginFrame();
    b.beginFrame();
    // Reads before a writes, so b already holds a copy in this frame and the following beginFrame
    // has something to refresh.
    EXPECT_EQ(b.getInt("cash"), 0);
    a.setInt("cash", 100);
    b.beginFrame();
    EXPECT_EQ(b.getInt("cash"), 100) << "the other copy's write, at the next frame";
    b.setInt("tiltsens", 3);
    EXPECT_EQ(b.getInt("tiltsens"), 3) << "its own write, in the same frame";
    // The other copy writes within b's frame; b then sets the value its copy still holds: the
    // set looks at the file first, so it is written and not taken as already there.
    a.setInt("cash", 5);
    b.setInt("cash", 100);
    a.beginFrame();
    EXPECT_EQ(a.getInt("cash"), 100);
    // 101 shows that b adds to the 100 it has just written and not to the 5 that a wrote before
    // it.
    EXPECT_EQ(b.addInt("cash", 1), 101);
}

// Guards against a false alarm: a write that succeeds, or goes to memory by design, must leave no
// notice behind.
TEST(PreferenceStore, SaveFailedNoticeIsNeverGivenWhileSavesWork) {
    onBothKinds([](PreferenceStore& store) {
        store.setInt("cash", 1);
        EXPECT_EQ(store.takeSaveNotice(), engine::SaveNotice::None);
    });
}

}  // namespace
