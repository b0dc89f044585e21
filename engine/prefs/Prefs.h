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
/// other type, reads 0 / 0.0 or the default given; every set is on disk when it returns.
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

    /// True when progress cannot be saved this run (values live in memory only).
    [[nodiscard]] static bool saveFailed();
    /// True exactly once per run after saving has failed: show "progress cannot be saved" then.
    [[nodiscard]] static bool takeSaveFailedNotice();
    /// Prints every stored key, sorted, as `key type value` lines ("cash int 11000",
    /// "tiltsens float 1"). What `citybus --print-prefs` prints.
    static void dump(std::ostream& out);

    /// The open store (starting an in-memory one when none is open).
    [[nodiscard]] static PreferenceStore& store();
};

}  // namespace engine
