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

/// What the game should tell the player about saving, once per change (see takeSaveNotice()).
enum class SaveNotice {
    None,     ///< nothing new
    Stopped,  ///< progress has stopped reaching the disk; it is kept and written when it can be
    Resumed,  ///< after a Stopped: everything kept has been written, saving works again
};

/// How to open a store. The defaults suit the game.
struct PreferenceStoreDef {
    /// The data folder (created with permissions 0700 when missing). Empty: keep values in memory
    /// only, as unit tests of game components do; such a store never reports a failed save.
    std::string folder;
    /// How long a read or write waits for another program that holds the file's lock, in ms,
    /// before the write is deferred (kept and retried). Short: the main thread waits for it.
    int busyTimeoutMs = 100;
    /// Least time between two attempts to write deferred values (or to reopen a store that could
    /// not be opened), in ms. 0 tries on every retryPending().
    int retryIntervalMs = 1000;
    /// How long a write may stay deferred by another program's lock before the player is told
    /// that saving has stopped, in ms. Any other failure (a full disk, a read-only file) tells
    /// at once.
    int lockedNoticeMs = 3000;
    /// Largest file size in database pages (4 KiB each); 0 is unlimited. A small cap makes writes
    /// fail as on a full disk.
    int maxPageCount = 0;
    /// The process stops itself (SIGSTOP) after each commit, so that a tool can copy the folder
    /// exactly as a kill at that moment would leave it and then let the process go on
    /// (scripts/kill-sweep). Prefs::open(folder) sets it from CITYBUS_STOP_AFTER_COMMIT=1.
    bool stopAfterCommit = false;
};

/// The persistent preference store: 32-bit signed integers and 32-bit floats under string keys,
/// kept in SQLite (file "prefs.sqlite" in the data folder, WAL journal, synchronous=FULL).
///
/// - Every set (or, inside a Transaction, every group of sets) is committed to disk before it
///   returns, in one SQLite transaction: a kill never keeps half of a group. Reads are served
///   from an in-memory copy that stays exact: it is reloaded whenever another connection
///   (another copy of the game on the same folder) has committed since, with this store's
///   unwritten values laid over it.
/// - addInt() adds inside the write itself, so two copies adding to one key lose neither sum;
///   it saturates at the 32-bit limits.
/// - A key holds one type, the type of its last set. Reading it as the other type gives the
///   default, exactly as a missing key does: getInt on a float key reads 0 (or `defaultValue`).
/// - Faults never stop the game; each is one line on the log and stderr. A damaged file, one
///   that is not a regular file (a FIFO, a folder) or another program's database is renamed to
///   "prefs.sqlite.damaged-YYYYMMDD-HHMMSS" beside the new one and a fresh store starts; an empty
///   file is said so and reused; a stale read-only index file ("-shm") left by an ended program
///   is removed (SQLite rebuilds it from the log). A write that fails (the disk full, the file
///   locked for longer than the busy timeout, the folder read-only) is kept in memory, still
///   read back, and written by a later retryPending() or set once the store works again;
///   saveFailed() is true meanwhile. A store that could not be opened is retried the same way.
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
    /// Adds `delta` to the integer under `key` (a missing key or a float there counts as 0),
    /// saturating at the 32-bit limits; the addition happens in the file, so another copy's
    /// addition made meanwhile is kept. Returns the value as this store now reads it.
    std::int32_t addInt(std::string_view key, std::int64_t delta);

    /// Groups the sets made until the matching commit() into one write: all of them reach the
    /// disk or none. Nests; only the outermost commit() writes. Use Prefs::Transaction.
    void begin();
    /// Ends the group that begin() opened, writing it when it is the outermost.
    void commit();

    /// Writes values deferred by a failed write, and reopens a store that could not be opened,
    /// at most once per retryIntervalMs. Cheap when there is nothing to do: call it every frame.
    void retryPending();

    /// Starts a new frame of reads: from the first call on, the file is looked at (for another
    /// copy's commits) at most once between two calls, at the frame's first read; the reads after
    /// it in the same frame are served from the copy. Sets, addInt() and entries() always look.
    /// The engine calls it at the start of every frame (PrefsFrame); without it, every read looks.
    void beginFrame();

    /// Every stored key, sorted by key (byte order).
    [[nodiscard]] std::vector<PrefEntry> entries();
    /// Prints entries() one per line as `key type value`: "cash int 11000", "tiltsens float 1"
    /// (floats in their shortest form that reads back to the same float).
    void dump(std::ostream& out);

    /// True when the store has a file open (false for an in-memory store, and while a store that
    /// could not be opened keeps its values in memory).
    [[nodiscard]] bool persistent() const;
    /// True when a data folder was asked for and values are waiting that cannot be written now.
    [[nodiscard]] bool saveFailed() const;
    /// Sets changed but not yet on disk (0 when all are written).
    [[nodiscard]] std::size_t pendingWrites() const;
    /// Stopped once when saving stops working, Resumed once when it works again; None otherwise.
    /// The moments for the game to tell the player.
    [[nodiscard]] SaveNotice takeSaveNotice();
    /// Limits the file to `pages` database pages of 4 KiB (0: unlimited), so that writes fail as
    /// on a full disk and work again when lifted. For tests.
    void setPageLimit(int pages);
    /// Full path of the store file; empty for an in-memory store.
    [[nodiscard]] const std::string& filePath() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
