#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// The type a stored key holds: the type of the last value set under it.
enum class PrefType { Int, Float };

/// One stored key, as listed by PreferenceStore::entries().
struct PrefEntry {
    std::string key;
    PrefType type = PrefType::Int;
    std::int32_t intValue = 0;  ///< meaningful when type is Int
    float floatValue = 0.0f;    ///< meaningful when type is Float
};

/// How to open a store. The defaults suit the game.
struct PreferenceStoreDef {
    /// The data folder (created with permissions 0700 when missing). Empty: keep values in memory
    /// only, as unit tests of game components do; such a store never reports a failed save.
    std::string folder;
    /// How long a write waits for another copy of the game that holds the file's lock, in ms.
    int busyTimeoutMs = 5000;
    /// Largest file size in database pages (4 KiB each); 0 is unlimited. A small cap makes writes
    /// fail as on a full disk.
    int maxPageCount = 0;
};

/// The persistent preference store: 32-bit signed integers and 32-bit floats under string keys,
/// kept in SQLite (file "prefs.sqlite" in the data folder, WAL journal, synchronous=FULL).
///
/// - Every set is committed to disk before it returns. Reads are served from an in-memory copy
///   that stays exact: it is reloaded whenever another connection (another copy of the game on
///   the same folder) has committed since.
/// - A key holds one type, the type of its last set. Reading it as the other type gives the
///   default, exactly as a missing key does: getInt on a float key reads 0 (or `defaultValue`).
/// - Faults never stop the game; each is one line on the log and stderr. A damaged file (or one
///   that is not a database of ours) is renamed to "prefs.sqlite.damaged-YYYYMMDD-HHMMSS" beside
///   the new one and a fresh store starts. A folder that cannot be written (read-only, full,
///   locked for longer than the busy timeout) keeps values in memory for the rest of the run,
///   starting from whatever the file held, and saveFailed() turns true.
///
/// Main thread only.
class PreferenceStore {
public:
    /// Opens (or creates) the store that `def` describes. Never fails; see the class comment.
    explicit PreferenceStore(const PreferenceStoreDef& def = {});
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;
    ~PreferenceStore();

    /// The store file's name inside the data folder.
    static constexpr std::string_view kFileName = "prefs.sqlite";

    /// True when `key` holds a value of either type.
    [[nodiscard]] bool hasKey(std::string_view key);
    /// The integer under `key`; `defaultValue` when missing or holding a float.
    [[nodiscard]] std::int32_t getInt(std::string_view key, std::int32_t defaultValue = 0);
    /// The float under `key`; `defaultValue` when missing or holding an integer.
    [[nodiscard]] float getFloat(std::string_view key, float defaultValue = 0.0f);
    /// Stores an integer under `key` (replacing a float there); on disk when this returns.
    void setInt(std::string_view key, std::int32_t value);
    /// Stores a float under `key` (replacing an integer there); on disk when this returns.
    void setFloat(std::string_view key, float value);

    /// Every stored key, sorted by key (byte order).
    [[nodiscard]] std::vector<PrefEntry> entries();
    /// Prints entries() one per line as `key type value`: "cash int 11000", "tiltsens float 1"
    /// (floats in their shortest form that reads back to the same float).
    void dump(std::ostream& out);

    /// True when values go to disk (false for an in-memory store and after a failed save).
    [[nodiscard]] bool persistent() const;
    /// True when a data folder was asked for but progress cannot be saved there this run.
    [[nodiscard]] bool saveFailed() const;
    /// True exactly once after saves have started failing: the moment for the game to tell the
    /// player that progress cannot be saved.
    [[nodiscard]] bool takeSaveFailedNotice();
    /// Full path of the store file; empty for an in-memory store.
    [[nodiscard]] const std::string& filePath() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
