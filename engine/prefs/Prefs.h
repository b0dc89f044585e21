#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>

#include "engine/prefs/PreferenceStore.h"

namespace engine {

/// The game's preference store, reached class-wide: `engine::Prefs::getInt("cash")`.
/// The app opens it once at start-up (open(DataFolder::resolve(flag))); unit tests of game
/// components open it in memory. Used before any open, it starts an in-memory store (and says
/// so once in the log). All calls behave as PreferenceStore's: a missing key, or one holding the
/// other type, reads 0 / 0.0 or the default given; every set is on disk when it returns (or, when
/// the store cannot be written, waits in memory and is retried).
/// Main thread only.
class Prefs {
public:
    /// Opens the store in `folder` (created with permissions 0700 when missing), closing any
    /// store that was open. Never fails: faults are logged and values then live in memory.
    static void open(const std::string& folder);
    /// Opens a store made from `def` (tests use its limits), closing any store that was open.
    static void open(const PreferenceStoreDef& def);
    /// Opens an empty store kept in memory only (unit tests); closes any store that was open.
    static void openInMemory();
    /// Closes the open store (its writes are already on disk). Safe to call when none is open.
    static void close();
    /// True when a store is open.
    [[nodiscard]] static bool isOpen();

    [[nodiscard]] static bool hasKey(std::string_view key);
    /// The integer under `key`; 0 when missing or holding a float.
    [[nodiscard]] static std::int32_t getInt(std::string_view key);
    /// The integer under `key`; `defaultValue` when missing or holding a float.
    [[nodiscard]] static std::int32_t getInt(std::string_view key, std::int32_t defaultValue);
    static void setInt(std::string_view key, std::int32_t value);
    /// The float under `key`; 0.0 when missing or holding an integer.
    [[nodiscard]] static float getFloat(std::string_view key);
    /// The float under `key`; `defaultValue` when missing or holding an integer.
    [[nodiscard]] static float getFloat(std::string_view key, float defaultValue);
    static void setFloat(std::string_view key, float value);
    /// Adds `delta` to the integer under `key` in the file itself (another copy's addition made
    /// meanwhile is kept), saturating at the 32-bit limits; returns the new value.
    static std::int32_t addInt(std::string_view key, std::int64_t delta);

    /// The sets made while one lives reach the disk together or not at all: keys that belong
    /// together (a purchase's cash and lock key, a level's progress and its unlock) are never
    /// half saved. Nests. Writes when the outermost one ends.
    class Transaction {
    public:
        Transaction() { store().begin(); }
        ~Transaction() { store().commit(); }
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;
    };

    /// Writes values that a failed write left waiting, once the store works again (at most once
    /// a second). The executable calls it every frame.
    static void retryPending();

    /// Starts a new frame of reads of the open store (PreferenceStore::beginFrame); nothing when
    /// none is open. PrefsFrame calls it at the start of every engine frame.
    static void beginFrame();

    /// True while progress cannot be saved (values wait in memory and are retried).
    [[nodiscard]] static bool saveFailed();
    /// Stopped once when saving stops, Resumed once when it works again: what to tell the player.
    [[nodiscard]] static SaveNotice takeSaveNotice();
    /// Prints every stored key, sorted, as `key type value` lines ("cash int 11000",
    /// "tiltsens float 1"). What `citybus --print-prefs` prints.
    static void dump(std::ostream& out);

    /// The open store (starting an in-memory one when none is open).
    [[nodiscard]] static PreferenceStore& store();
};

}  // namespace engine
