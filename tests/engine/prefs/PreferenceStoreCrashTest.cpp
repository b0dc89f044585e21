#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <thread>

#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "tests/support/TempFolder.h"

namespace {

using engine::PreferenceStore;
using engine::PreferenceStoreDef;

constexpr int kSlots = 24;  // keys the child cycles through: "i0".."i11" integers, "f0".."f11" floats

// What the child tells the parent through the pipe, before and after each set.
struct Report {
    std::int32_t slot;
    std::int32_t value;  // the float slots store value / 8.0f
    std::int32_t done;   // 0: about to set; 1: the set returned
};

std::string slotKey(int slot) {
    return (slot < kSlots / 2 ? "i" : "f") + std::to_string(slot % (kSlots / 2));
}

[[noreturn]] void childWrites(const std::string& folder, int round, int out) {
    PreferenceStore store({.folder = folder});
    std::mt19937 rng(static_cast<unsigned>(round));
    for (std::int32_t n = 1;; ++n) {
        const int slot = static_cast<int>(rng() % kSlots);
        const std::int32_t value = round * 1000000 + n;
        Report r{slot, value, 0};
        if (::write(out, &r, sizeof r) != sizeof r) _exit(2);
        if (slot < kSlots / 2)
            store.setInt(slotKey(slot), value);
        else
            store.setFloat(slotKey(slot), static_cast<float>(value % 100000) / 8.0f);
        r.done = 1;
        if (::write(out, &r, sizeof r) != sizeof r) _exit(2);
    }
}

// The value a slot must hold now: the last set that returned, or the one that was under way
// when the child died (it may or may not have reached the disk).
struct Expectation {
    std::int32_t confirmed = 0;
    bool hasConfirmed = false;
    std::int32_t pending = 0;
    bool hasPending = false;
};

bool matches(PreferenceStore& store, int slot, std::int32_t value) {
    if (slot < kSlots / 2) return store.getInt(slotKey(slot), -1) == value;
    return store.getFloat(slotKey(slot), -1.0f) == static_cast<float>(value % 100000) / 8.0f;
}

TEST(PreferenceStoreCrash, EverySetThatReturnedSurvivesSigkillAtRandomMoments) {
    engine::Log::setStdout(false);
    engine::Log::beginCapture();
    test::TempFolder dir;
    std::map<int, Expectation> expected;
    std::mt19937 rng(20261223);
    int killedMidWrite = 0;
    int confirmedTotal = 0;
    for (int round = 1; round <= 200; ++round) {
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        fflush(nullptr);
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(fds[0]);
            childWrites(dir.path(), round, fds[1]);
        }
        ::close(fds[1]);
        for (auto& [slot, e] : expected) e.hasPending = false;
        const auto take = [&](const Report& r) {
            Expectation& e = expected[r.slot];
            if (r.done) {
                e = {r.value, true, 0, false};
                ++confirmedTotal;
            } else {
                e.pending = r.value;
                e.hasPending = true;
            }
        };
        Report r{};
        if (rng() % 4 == 0) {
            // Early: most of these land while the child is still opening the store.
            std::this_thread::sleep_for(std::chrono::microseconds(rng() % 3000));
        } else {
            // Counted in the child's own progress, not in time, so a busy machine changes nothing:
            // after some sets, between two reports or in the middle of a set.
            const int reports = 1 + static_cast<int>(rng() % 40);
            for (int n = 0; n < reports && ::read(fds[0], &r, sizeof r) == sizeof r; ++n) take(r);
            if (rng() % 2) std::this_thread::sleep_for(std::chrono::microseconds(rng() % 300));
        }
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "round " << round << ": the child ended by itself";
        while (::read(fds[0], &r, sizeof r) == sizeof r) take(r);
        ::close(fds[0]);

        PreferenceStore store({.folder = dir.path()});
        ASSERT_TRUE(store.persistent()) << "round " << round;
        for (auto& [slot, e] : expected) {
            const bool ok = (e.hasConfirmed && matches(store, slot, e.confirmed)) ||
                            (e.hasPending && matches(store, slot, e.pending)) ||
                            (!e.hasConfirmed && !store.hasKey(slotKey(slot)));  // its first set never landed
            ASSERT_TRUE(ok) << "round " << round << ": " << slotKey(slot) << " lost its last set: holds "
                            << store.getInt(slotKey(slot), -1) << " / "
                            << store.getFloat(slotKey(slot), -1.0f) << ", last returned "
                            << (e.hasConfirmed ? std::to_string(e.confirmed) : "none") << ", under way "
                            << (e.hasPending ? std::to_string(e.pending) : "none");
            // A set under way that did reach the disk is what later rounds must find.
            if (e.hasPending && matches(store, slot, e.pending)) {
                e = {e.pending, true, 0, false};
                ++killedMidWrite;
            }
        }
    }
    EXPECT_TRUE(engine::Log::captured().empty()) << engine::Log::captured().front();
    EXPECT_GT(confirmedTotal, 200) << "the kills must land while sets are being made";
    engine::Log::endCapture();
    engine::Log::setStdout(true);
    RecordProperty("setsConfirmed", confirmedTotal);
    RecordProperty("pendingSetsFound", killedMidWrite);
}

// A group of sets is whole after a kill at any moment: the three keys move together, and never
// back.
TEST(PreferenceStoreCrash, AGroupIsWholeAfterSigkillAtRandomMoments) {
    engine::Log::setStdout(false);
    engine::Log::beginCapture();
    test::TempFolder dir;
    std::mt19937 rng(20261225);
    std::int32_t last = 0;
    for (int round = 1; round <= 60; ++round) {
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        fflush(nullptr);
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(fds[0]);
            PreferenceStore store({.folder = dir.path()});
            for (;;) {
                const std::int32_t n = store.getInt("paid") + 1;
                store.begin();
                store.setInt("paid", n);
                (void)store.addInt("owned", 1);
                store.setFloat("shown", static_cast<float>(n));
                store.commit();
                if (::write(fds[1], &n, sizeof n) != sizeof n) _exit(2);
            }
        }
        ::close(fds[1]);
        std::int32_t n = 0;
        const int commits = static_cast<int>(rng() % 12);
        for (int k = 0; k < commits && ::read(fds[0], &n, sizeof n) == sizeof n; ++k) {}
        if (rng() % 2) std::this_thread::sleep_for(std::chrono::microseconds(rng() % 400));
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        ::close(fds[0]);
        PreferenceStore store({.folder = dir.path()});
        const std::int32_t paid = store.getInt("paid");
        ASSERT_EQ(store.getInt("owned"), paid) << "round " << round;
        ASSERT_EQ(store.getFloat("shown"), static_cast<float>(paid)) << "round " << round;
        ASSERT_GE(paid, last) << "round " << round << ": went backwards";
        ASSERT_GE(paid, n) << "round " << round << ": a group that returned was lost";
        last = paid;
    }
    EXPECT_GT(last, 60) << "the kills must land while groups are being written";
    EXPECT_TRUE(engine::Log::captured().empty()) << engine::Log::captured().front();
    engine::Log::endCapture();
    engine::Log::setStdout(true);
}

TEST(PreferenceStoreProcesses, TwoCopiesWritingAtOnceKeepEveryWriteAndTheFileSound) {
    engine::Log::setStdout(false);
    engine::Log::beginCapture();
    test::TempFolder dir;
    constexpr int kEach = 150;
    // Both copies write their own keys, fight over one shared key and add to another as fast as
    // they can. A write that meets the other's lock for longer than the busy wait is deferred and
    // retried: in the end every one of them is on disk.
    const PreferenceStoreDef def{.folder = dir.path(), .retryIntervalMs = 0};
    const auto writeMany = [&](PreferenceStore& store, const std::string& who) {
        for (int n = 0; n < kEach; ++n) {
            store.setInt(who + std::to_string(n), n);
            store.setInt("cash", n);
            (void)store.addInt("reward", 1);
        }
        // Bounded: a store that never manages to save fails the test instead of hanging it.
        for (int tries = 0; store.saveFailed() && tries < 200; ++tries) store.retryPending();
    };
    fflush(nullptr);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        PreferenceStore store(def);
        writeMany(store, "child");
        _exit(store.saveFailed() ? 1 : 0);
    }
    PreferenceStore mine(def);
    writeMany(mine, "parent");
    EXPECT_FALSE(mine.saveFailed());
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the other copy could not save";

    // The copy that stayed open sees the other's writes at once; a fresh open sees the same.
    PreferenceStore reopened({.folder = dir.path()});
    for (PreferenceStore* store : {&mine, &reopened}) {
        for (int n = 0; n < kEach; ++n) {
            ASSERT_EQ(store->getInt("child" + std::to_string(n), -1), n);
            ASSERT_EQ(store->getInt("parent" + std::to_string(n), -1), n);
        }
        EXPECT_EQ(store->getInt("cash"), kEach - 1);
        EXPECT_EQ(store->getInt("reward"), 2 * kEach) << "no copy's addition lost";
    }
    EXPECT_TRUE(engine::Log::captured().empty()) << engine::Log::captured().front();
    engine::Log::endCapture();
    engine::Log::setStdout(true);
}

}  // namespace
