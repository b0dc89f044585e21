#include "engine/prefs/PreferenceStore.h"

#include <fcntl.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstring>
#include <ctime>
#include <limits>
#include <ostream>
#include <thread>
#include <unordered_map>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Result.h"
#include "engine/prefs/DataFolder.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace engine {
namespace {

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs("
    " key TEXT PRIMARY KEY NOT NULL,"
    " type TEXT NOT NULL CHECK(type IN ('int', 'float')),"
    " value) WITHOUT ROWID";
// A float NaN is stored as NULL (SQLite has no NaN); every other float as REAL, exactly.
constexpr const char* kUpsert =
    "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3)"
    " ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value";
constexpr const char* kSelectAll = "SELECT key, type, value FROM prefs";
// Adds inside the file, so that another copy's addition made since our last read is kept; a
// missing key or one holding a float counts as 0. Saturates at the 32-bit limits.
constexpr const char* kAdd =
    "INSERT INTO prefs(key, type, value) VALUES(?1, 'int', max(-2147483648, min(2147483647, ?2)))"
    " ON CONFLICT(key) DO UPDATE SET type = 'int', value = CASE"
    "  WHEN type = 'int' AND typeof(value) = 'integer' THEN max(-2147483648, min(2147483647, value + ?2))"
    "  ELSE max(-2147483648, min(2147483647, ?2)) END";
// Tables and indexes that are not ours: a file holding any is another program's database.
constexpr const char* kForeignObjects =
    "SELECT group_concat(name, ', ') FROM sqlite_schema"
    " WHERE name <> 'prefs' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'";
// Marks a file as a save of ours in its header ("cbus"); files from before the mark carry 0.
constexpr const char* kApplicationId = "1667396979";
// Pending additions beyond this already saturate any 32-bit value; keeping them bounded keeps
// their sums from overflowing.
constexpr std::int64_t kMaxDelta = std::int64_t{1} << 40;

struct StoredValue {
    PrefType type = PrefType::Int;
    std::int32_t i = 0;
    float f = 0.0f;

    bool sameAs(const StoredValue& o) const {
        if (type != o.type) return false;
        if (type == PrefType::Int) return i == o.i;
        return std::memcmp(&f, &o.f, sizeof f) == 0;  // bitwise: -0 differs from 0, NaN equals NaN
    }
};

// The first copy of the WAL index header at the start of the shared-memory file (the documented
// WAL format): every commit by any connection rewrites it (change counter, frame count, salts,
// checksums), so equal bytes mean nobody has committed since they were copied.
constexpr std::size_t kWalHeaderBytes = 48;

std::int32_t saturate(std::int64_t v) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

// One change not yet on disk: a value to store, or an amount to add.
struct PendingWrite {
    std::string key;
    bool add = false;
    StoredValue value;       // when !add
    std::int64_t delta = 0;  // when add
};

struct KeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

using Cache = std::unordered_map<std::string, StoredValue, KeyHash, std::equal_to<>>;

// Opening a store file: done, or why not with SQLite's code (a lock is told late, not at once).
// What stands in the file's place that is no store of ours reads SQLITE_NOTADB; a file that
// cannot be made or opened, SQLITE_CANTOPEN.
using OpenResult = Result<Done>;

// What to do about a failed open: a damaged file is moved aside, anything else is retried.
enum class OpenFault { Damaged, Unwritable };

OpenFault classify(int rc) {
    switch (rc & 0xff) {
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
        case SQLITE_FORMAT:
            return OpenFault::Damaged;
        default:
            return OpenFault::Unwritable;
    }
}

std::string utcStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

bool exists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

const char* kindOf(mode_t mode) {
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a regular file";
}

// True when another process holds a lock on `path`: SQLite keeps one on the database file for
// as long as it has it open in WAL mode. Locks held by this process are not seen.
bool lockedByAnotherProcess(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    struct flock fl {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    const bool locked = ::fcntl(fd, F_GETLK, &fl) == 0 && fl.l_type != F_UNLCK;
    ::close(fd);
    return locked;
}

using Clock = std::chrono::steady_clock;

// SQLite URIs treat '%', '?' and '#' specially; escape them (and spaces) in a file path.
std::string fileUri(const std::string& path) {
    std::string uri = "file:";
    for (const char c : path) {
        if (c == '%' || c == '?' || c == '#' || c == ' ') {
            char buf[4];
            std::snprintf(buf, sizeof buf, "%%%02X", static_cast<unsigned char>(c));
            uri += buf;
        } else {
            uri += c;
        }
    }
    return uri;
}

}  // namespace

struct PreferenceStore::Impl {
    PreferenceStoreDef def;
    std::string path;
    Cache cache;  // the file's values with `pending` laid over them
    std::vector<PendingWrite> pending;
    sqlite3* db = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* adder = nullptr;
    sqlite3_stmt* dataVersion = nullptr;
    sqlite3_int64 seenVersion = 0;
    // The WAL index header as it was when the copy was last known exact (see refresh()).
    std::array<unsigned char, kWalHeaderBytes> seenHeader{};
    bool haveHeader = false;
    bool framed = false;           // beginFrame() has been called: reads look once a frame
    bool lookedThisFrame = false;  // the file was looked at since the last beginFrame()
    int depth = 0;                 // open transactions
    bool failing = false;          // values wait that could not be written
    bool toldStopped = false;      // the player has been told (or is about to be) that saving stopped
    SaveNotice notice = SaveNotice::None;
    Clock::time_point failingSince{};
    Clock::time_point lastAttempt{};
    Clock::time_point readsPausedUntil{};

    ~Impl() {
        if (!pending.empty()) flush();
        if (!pending.empty())
            Log::error("progress cannot be saved: " + std::to_string(pending.size()) +
                       " changes not written to " + path);
        closeDb();
    }

    void closeDb() {
        sqlite3_finalize(upsert);
        sqlite3_finalize(adder);
        sqlite3_finalize(dataVersion);
        upsert = adder = dataVersion = nullptr;
        if (db) sqlite3_close(db);  // the last connection also checkpoints and removes the WAL
        db = nullptr;
        haveHeader = false;
    }

    std::string dbError(const char* what) const {
        return std::string(what) + " " + path + ": " + (db ? sqlite3_errmsg(db) : "out of memory");
    }

    // Runs one statement to completion; the first row's first column (as text) lands in `first`.
    int exec(const char* sql, std::string* first = nullptr) {
        sqlite3_stmt* st = nullptr;
        int rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
        bool firstRow = true;
        while (rc == SQLITE_OK || rc == SQLITE_ROW) {
            rc = sqlite3_step(st);
            if (rc == SQLITE_ROW && firstRow && first) {
                const auto* text = sqlite3_column_text(st, 0);
                *first = text ? reinterpret_cast<const char*>(text) : "";
            }
            if (rc == SQLITE_ROW) firstRow = false;
        }
        sqlite3_finalize(st);
        return rc == SQLITE_DONE ? SQLITE_OK : rc;
    }

    // Fills `into` from the open database. Rows that no set of ours could have written are left
    // out, with one line saying how many.
    int load(Cache& into) {
        sqlite3_stmt* st = nullptr;
        int rc = sqlite3_prepare_v2(db, kSelectAll, -1, &st, nullptr);
        if (rc != SQLITE_OK) return rc;
        int skipped = 0;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
            const auto* type = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
            const int valueType = sqlite3_column_type(st, 2);
            StoredValue v;
            bool ok = key && type;
            if (ok && std::strcmp(type, "int") == 0) {
                const sqlite3_int64 n = sqlite3_column_int64(st, 2);
                ok = valueType == SQLITE_INTEGER && n >= std::numeric_limits<std::int32_t>::min() &&
                     n <= std::numeric_limits<std::int32_t>::max();
                v = {PrefType::Int, static_cast<std::int32_t>(n), 0.0f};
            } else if (ok && std::strcmp(type, "float") == 0) {
                ok = valueType == SQLITE_FLOAT || valueType == SQLITE_INTEGER || valueType == SQLITE_NULL;
                const float f = valueType == SQLITE_NULL ? std::numeric_limits<float>::quiet_NaN()
                                                         : static_cast<float>(sqlite3_column_double(st, 2));
                v = {PrefType::Float, 0, f};
            } else {
                ok = false;
            }
            if (ok)
                into[key] = v;
            else
                ++skipped;
        }
        sqlite3_finalize(st);
        if (skipped > 0)
            Log::error("save data: ignored " + std::to_string(skipped) + " unreadable entries in " + path);
        return rc == SQLITE_DONE ? SQLITE_OK : rc;
    }

    int readVersion(sqlite3_int64& out) {
        const int rc = sqlite3_step(dataVersion);
        if (rc == SQLITE_ROW) out = sqlite3_column_int64(dataVersion, 0);
        sqlite3_reset(dataVersion);
        return rc == SQLITE_ROW ? SQLITE_OK : rc;
    }

    // What stands in the store file's place before SQLite sees it. A FIFO there would block the
    // first read for ever, so nothing but a regular file is opened.
    OpenResult preflight(bool firstOpen) {
        struct stat st {};
        if (::stat(path.c_str(), &st) == 0) {
            if (!S_ISREG(st.st_mode))
                return Failure{std::string("it is ") + kindOf(st.st_mode), SQLITE_NOTADB};
            struct stat wal {};
            const bool walHolds = ::stat((path + "-wal").c_str(), &wal) == 0 && wal.st_size > 0;
            // (A zero-length file beside a non-empty log is a store whose first commit is still
            // in the log: not empty at all. One made in the last seconds is another copy of the
            // game creating the store at this moment.)
            const bool justMade = std::time(nullptr) - st.st_mtime < 3;
            if (firstOpen && st.st_size == 0 && !walHolds && !justMade && !lockedByAnotherProcess(path))
                Log::error("save file " + path + " is empty (0 bytes): starting a fresh store in it");
        }
        clearStaleIndex();
        return Done{};
    }

    // The shared-memory index beside the store is only a cache of the log, rebuilt by the first
    // connection to open the file. One left behind that this user cannot write (or that is not a
    // regular file) makes every connection read-only; when no other process has the store
    // open, it is removed.
    void clearStaleIndex() {
        const std::string shm = path + "-shm";
        struct stat st {};
        if (::lstat(shm.c_str(), &st) != 0) return;
        if (S_ISREG(st.st_mode) && ::access(shm.c_str(), R_OK | W_OK) == 0) return;
        if (lockedByAnotherProcess(path) || lockedByAnotherProcess(shm)) return;
        if (::unlink(shm.c_str()) == 0)
            Log::error("save data: removed " + shm + ", a stale index that could not be written (" +
                       (S_ISREG(st.st_mode) ? "read-only" : kindOf(st.st_mode)) +
                       "); it is rebuilt from the log");
    }

    // Switching the journal to WAL needs the file to itself, and SQLite's busy wait does not cover
    // it: another copy opening at the same moment makes it fail at once. A file opened before is
    // WAL already, so read the mode first; otherwise try again for up to the busy wait.
    int enableWal() {
        std::string mode;
        if (const int rc = exec("PRAGMA journal_mode", &mode); rc != SQLITE_OK || mode == "wal") return rc;
        for (int waitedMs = 0;; waitedMs += 5) {
            const int rc = exec("PRAGMA journal_mode=WAL");
            if ((rc & 0xff) != SQLITE_BUSY || waitedMs >= def.busyTimeoutMs) return rc;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

    OpenResult tryOpen() {
        // Created here, not by SQLite, so that the file is the user's alone (the WAL and shared-
        // memory files copy its permissions). O_NONBLOCK: a FIFO put there since the check must
        // not hold the open.
        const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0600);
        if (fd < 0) return Failure{path + ": " + std::strerror(errno), SQLITE_CANTOPEN};
        struct stat st {};
        const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
        ::close(fd);
        if (!regular) return Failure{std::string("it is ") + kindOf(st.st_mode), SQLITE_NOTADB};

        int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
        if (rc != SQLITE_OK) return fail(rc, "cannot open");
        sqlite3_busy_timeout(db, def.busyTimeoutMs);
        // Before anything is changed: another program's database is left exactly as it is.
        std::string appId;
        std::string foreign;
        if ((rc = exec("PRAGMA application_id", &appId)) != SQLITE_OK) return fail(rc, "cannot read");
        if ((rc = exec(kForeignObjects, &foreign)) != SQLITE_OK) return fail(rc, "cannot read");
        if ((appId != "0" && appId != kApplicationId) || !foreign.empty()) {
            closeDb();
            return Failure{"another program's database, holding " +
                               (foreign.empty() ? "application id " + appId : foreign),
                           SQLITE_NOTADB};
        }
        // Where WAL is impossible (no shared memory) SQLite keeps its rollback journal, which is
        // as durable; reads then check for other writers the slower way.
        if ((rc = enableWal()) != SQLITE_OK) return fail(rc, "cannot open");
        if ((rc = exec("PRAGMA synchronous=FULL")) != SQLITE_OK) return fail(rc, "cannot open");
        if (def.maxPageCount > 0) {
            const std::string cap = "PRAGMA max_page_count=" + std::to_string(def.maxPageCount);
            if ((rc = exec(cap.c_str())) != SQLITE_OK) return fail(rc, "cannot open");
        }
        std::string check;
        if ((rc = exec("PRAGMA quick_check", &check)) != SQLITE_OK) return fail(rc, "cannot check");
        if (check != "ok") {
            closeDb();
            return Failure{"integrity check: " + check, SQLITE_CORRUPT};
        }
        if ((rc = exec(kSchema)) != SQLITE_OK) return fail(rc, "cannot write");
        if (appId == "0" &&
            (rc = exec((std::string("PRAGMA application_id=") + kApplicationId).c_str())) != SQLITE_OK)
            return fail(rc, "cannot write");
        // A table of the same name but another shape: not a save file of ours.
        if (sqlite3_prepare_v2(db, kUpsert, -1, &upsert, nullptr) != SQLITE_OK ||
            sqlite3_prepare_v2(db, kAdd, -1, &adder, nullptr) != SQLITE_OK) {
            const std::string why = dbError("not a save file:");
            closeDb();
            return Failure{why, SQLITE_NOTADB};
        }
        if ((rc = sqlite3_prepare_v2(db, "PRAGMA data_version", -1, &dataVersion, nullptr)) != SQLITE_OK)
            return fail(rc, "cannot open");
        Cache fresh;
        if ((rc = load(fresh)) != SQLITE_OK) return fail(rc, "cannot read");
        if ((rc = readVersion(seenVersion)) != SQLITE_OK) return fail(rc, "cannot read");
        adopt(std::move(fresh));
        return Done{};
    }

    OpenResult fail(int rc, const char* what) {
        Failure f{dbError(what), rc};
        closeDb();
        return f;
    }

    // Renames the unusable file (and its write-ahead log, which belongs to it) out of the way.
    // Returns the new name, or empty when it could not be moved.
    std::string moveAside() {
        const std::string base = path + ".damaged-" + utcStamp();
        std::string aside = base;
        for (int n = 2; exists(aside) || exists(aside + "-wal"); ++n) aside = base + "-" + std::to_string(n);
        if (::rename(path.c_str(), aside.c_str()) != 0) return {};
        if (exists(path + "-wal")) (void)::rename((path + "-wal").c_str(), (aside + "-wal").c_str());
        ::unlink((path + "-shm").c_str());  // only an index of the log; rebuilt from it
        return aside;
    }

    // Best effort: the values a folder we cannot write still holds, so the run starts from them.
    void readOnlySeed() {
        struct stat st {};
        if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return;
        const std::string uris[] = {fileUri(path) + "?mode=ro", fileUri(path) + "?immutable=1"};
        for (const std::string& uri : uris) {
            sqlite3* ro = nullptr;
            if (sqlite3_open_v2(uri.c_str(), &ro, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) ==
                SQLITE_OK) {
                sqlite3_busy_timeout(ro, def.busyTimeoutMs);
                db = ro;
                Cache seed;
                const bool ok = load(seed) == SQLITE_OK;
                db = nullptr;
                sqlite3_close(ro);
                if (ok) {
                    adopt(std::move(seed));
                    return;
                }
            } else {
                sqlite3_close(ro);
            }
        }
    }

    // Opens the file, moving an unusable one aside. `firstOpen`: at start-up, not a retry.
    OpenResult openFile(bool firstOpen) {
        OpenResult r = preflight(firstOpen);
        if (r) r = tryOpen();
        if (!r && classify(r.code()) == OpenFault::Damaged) {
            const std::string aside = moveAside();
            if (aside.empty())
                return Failure{
                    "save file " + path + " cannot be used (" + r.error() + ") and cannot be moved aside",
                    SQLITE_CANTOPEN};
            Log::error("save file " + path + " cannot be used (" + r.error() + "): moved aside to " + aside +
                       ", starting a fresh store");
            r = tryOpen();
        }
        return r;
    }

    void open() {
        if (def.folder.empty()) return;
        path = def.folder;
        if (path.back() != '/') path += '/';
        path += kFileName;
        lastAttempt = Clock::now();
        if (const std::string why = DataFolder::create(def.folder); !why.empty()) {
            failed(SQLITE_CANTOPEN, "cannot create data folder " + why);
            return;
        }
        const OpenResult r = openFile(true);
        if (r) return;
        readOnlySeed();
        failed(r.code(), r.error());
    }

    // Takes `fresh` (the file's values) as the copy, with the writes still waiting laid over it.
    void adopt(Cache fresh) {
        cache = std::move(fresh);
        for (const PendingWrite& w : pending) apply(w);
    }

    void apply(const PendingWrite& w) {
        auto it = cache.find(w.key);
        if (it == cache.end()) it = cache.emplace(w.key, StoredValue{}).first;
        if (!w.add) {
            it->second = w.value;
            return;
        }
        const std::int32_t now = it->second.type == PrefType::Int ? it->second.i : 0;
        it->second = {PrefType::Int, saturate(std::int64_t{now} + w.delta), 0.0f};
    }

    // Queues `w` for the disk, folded into an earlier write of the same key.
    void queue(PendingWrite w) {
        apply(w);
        if (def.folder.empty()) return;  // in memory only: the copy is the store
        const auto it = std::find_if(pending.begin(), pending.end(),
                                     [&](const PendingWrite& p) { return p.key == w.key; });
        if (it == pending.end()) {
            pending.push_back(std::move(w));
        } else if (!w.add || !it->add) {
            // A set replaces what came before; an addition after a set sets the sum.
            it->add = false;
            it->value = cache.find(w.key)->second;
        } else {
            it->delta = std::clamp(it->delta + w.delta, -kMaxDelta, kMaxDelta);
        }
        if (depth == 0) writeSoon();
    }

    bool due() const { return Clock::now() - lastAttempt >= std::chrono::milliseconds(def.retryIntervalMs); }

    // Writes now, unless writing is failing and the next retry is not due yet (so that a locked
    // file does not cost every set its busy wait).
    void writeSoon() {
        if (failing && !due()) return;
        if (!db) reopen();
        flush();
    }

    void reopen() {
        lastAttempt = Clock::now();
        const OpenResult r = openFile(false);
        if (!r) failed(r.code(), r.error());
    }

    // Writes every waiting change in one transaction. True when nothing is left waiting.
    bool flush() {
        if (pending.empty()) {
            if (db) succeeded();
            return true;
        }
        if (!db) return false;
        lastAttempt = Clock::now();
        int rc = exec("BEGIN IMMEDIATE");
        for (auto w = pending.begin(); rc == SQLITE_OK && w != pending.end(); ++w) rc = write(*w);
        if (rc == SQLITE_OK) rc = exec("COMMIT");
        if (rc != SQLITE_OK) {
            const std::string why = dbError(("cannot save \"" + pending.front().key + "\" to").c_str());
            if (!sqlite3_get_autocommit(db)) (void)exec("ROLLBACK");
            failed(rc, why);
            return false;
        }
        pending.clear();
        succeeded();
#ifdef __EMSCRIPTEN__
        // The file lives in the page's memory until the page copies it to IndexedDB: after every
        // commit, so that a page closed right after keeps it.
        EM_ASM({
            if (Module.onSaveCommitted) Module.onSaveCommitted();
        });
#endif
        if (def.stopAfterCommit) ::raise(SIGSTOP);
        return true;
    }

    int write(const PendingWrite& w) {
        sqlite3_stmt* st = w.add ? adder : upsert;
        sqlite3_bind_text(st, 1, w.key.data(), static_cast<int>(w.key.size()), SQLITE_STATIC);
        if (w.add) {
            sqlite3_bind_int64(st, 2, w.delta);
        } else if (w.value.type == PrefType::Int) {
            sqlite3_bind_text(st, 2, "int", 3, SQLITE_STATIC);
            sqlite3_bind_int(st, 3, w.value.i);
        } else {
            sqlite3_bind_text(st, 2, "float", 5, SQLITE_STATIC);
            if (std::isnan(w.value.f))
                sqlite3_bind_null(st, 3);
            else
                sqlite3_bind_double(st, 3, static_cast<double>(w.value.f));
        }
        const int rc = sqlite3_step(st);
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
        return rc == SQLITE_DONE ? SQLITE_OK : rc;
    }

    // A write (or an open) did not work: keep what waits, and tell once. Another program's lock
    // is told only when it has held saving up for lockedNoticeMs.
    void failed(int rc, const std::string& why) {
        const Clock::time_point now = Clock::now();
        if (!failing) failingSince = now;
        failing = true;
        const bool locked = (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED;
        if (toldStopped || (locked && now - failingSince < std::chrono::milliseconds(def.lockedNoticeMs)))
            return;
        toldStopped = true;
        notice = SaveNotice::Stopped;
        Log::error("progress cannot be saved: " + why + "; keeping it in memory and trying again");
    }

    void succeeded() {
        failing = false;
        if (!toldStopped) return;
        toldStopped = false;
        // Stopped and resumed before the player was told: nothing to say.
        notice = notice == SaveNotice::Stopped ? SaveNotice::None : SaveNotice::Resumed;
        Log::error("progress is saved again to " + path);
    }

    // The WAL index header as it is now, through the VFS's own mapping of the shared-memory
    // file; false when there is none (no WAL on this file system).
    bool walHeader(std::array<unsigned char, kWalHeaderBytes>& out) {
        sqlite3_file* file = nullptr;
        if (sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file ||
            !file->pMethods || file->pMethods->iVersion < 2 || !file->pMethods->xShmMap)
            return false;
        volatile void* region = nullptr;
        if (file->pMethods->xShmMap(file, 0, 32768, 0, &region) != SQLITE_OK || !region) return false;
        std::atomic_thread_fence(std::memory_order_acquire);
        const auto* bytes = static_cast<const volatile unsigned char*>(region);
        for (std::size_t k = 0; k < kWalHeaderBytes; ++k) out[k] = bytes[k];
        return true;
    }

    // Reloads the copy when another connection has committed since we last looked. The fast
    // path compares the WAL index header (no system call); only when it moved (someone, maybe
    // we, committed) does "PRAGMA data_version" decide, which costs two lock system calls.
    // A file that another program keeps locked is not asked again until the next retry is due,
    // so that reads do not wait on it every frame.
    void refresh() {
        if (!db) return;
        std::array<unsigned char, kWalHeaderBytes> header{};
        const bool peeked = walHeader(header);
        if (peeked && haveHeader && header == seenHeader) return;
        if (Clock::now() < readsPausedUntil) return;
        sqlite3_int64 now = 0;
        if (readVersion(now) != SQLITE_OK) {
            readsPausedUntil = Clock::now() + std::chrono::milliseconds(def.retryIntervalMs);
            return;
        }
        // Taken before the reload: a commit that lands during it moves the header again.
        seenHeader = header;
        haveHeader = peeked;
        if (now == seenVersion) return;
        Cache fresh;
        if (load(fresh) == SQLITE_OK) {
            adopt(std::move(fresh));
            seenVersion = now;
        } else {
            haveHeader = false;
        }
    }

    // A read's look at the file: once a frame when framed, else every time.
    void refreshForRead() {
        if (framed && lookedThisFrame) return;
        refresh();
        lookedThisFrame = true;
    }

    const StoredValue* find(std::string_view key) {
        refreshForRead();
        return findInCopy(key);
    }

    const StoredValue* findInCopy(std::string_view key) const {
        const auto it = cache.find(key);
        return it == cache.end() ? nullptr : &it->second;
    }

    void set(std::string_view key, const StoredValue& v) {
        // Looks at the file first, so that another copy's value set this frame is not taken for
        // this one's.
        refresh();
        if (const StoredValue* old = findInCopy(key); old && old->sameAs(v)) return;  // already so
        queue({std::string(key), false, v, 0});
    }
};

PreferenceStore::PreferenceStore(const PreferenceStoreDef& def) : impl_(std::make_unique<Impl>()) {
    impl_->def = def;
    impl_->open();
}

PreferenceStore::~PreferenceStore() = default;

bool PreferenceStore::hasKey(std::string_view key) { return impl_->find(key) != nullptr; }

std::int32_t PreferenceStore::getInt(std::string_view key, std::int32_t defaultValue) {
    const StoredValue* v = impl_->find(key);
    return v && v->type == PrefType::Int ? v->i : defaultValue;
}

float PreferenceStore::getFloat(std::string_view key, float defaultValue) {
    const StoredValue* v = impl_->find(key);
    return v && v->type == PrefType::Float ? v->f : defaultValue;
}

void PreferenceStore::setInt(std::string_view key, std::int32_t value) {
    impl_->set(key, {PrefType::Int, value, 0.0f});
}

void PreferenceStore::setFloat(std::string_view key, float value) {
    impl_->set(key, {PrefType::Float, 0, value});
}

std::int32_t PreferenceStore::addInt(std::string_view key, std::int64_t delta) {
    impl_->refresh();
    delta = std::clamp(delta, -kMaxDelta, kMaxDelta);
    if (delta != 0) impl_->queue({std::string(key), true, {}, delta});
    return getInt(key, 0);
}

void PreferenceStore::beginFrame() {
    impl_->framed = true;
    impl_->lookedThisFrame = false;
}

void PreferenceStore::begin() { ++impl_->depth; }

void PreferenceStore::commit() {
    if (impl_->depth == 0) return;
    if (--impl_->depth == 0 && !impl_->pending.empty()) impl_->writeSoon();
}

void PreferenceStore::retryPending() {
    Impl& s = *impl_;
    if (s.depth > 0 || s.def.folder.empty() || !s.failing || !s.due()) return;
    if (!s.db) s.reopen();
    s.flush();
}

std::vector<PrefEntry> PreferenceStore::entries() {
    impl_->refresh();
    std::vector<PrefEntry> out;
    out.reserve(impl_->cache.size());
    for (const auto& [key, v] : impl_->cache) out.push_back({key, v.type, v.i, v.f});
    std::sort(out.begin(), out.end(), [](const PrefEntry& a, const PrefEntry& b) { return a.key < b.key; });
    return out;
}

void PreferenceStore::dump(std::ostream& out) {
    for (const PrefEntry& e : entries()) {
        char buf[64];
        const auto res = e.type == PrefType::Int ? std::to_chars(buf, buf + sizeof buf, e.intValue)
                                                 : std::to_chars(buf, buf + sizeof buf, e.floatValue);
        out << e.key << (e.type == PrefType::Int ? " int " : " float ")
            << std::string_view(buf, res.ptr - buf) << '\n';
    }
}

bool PreferenceStore::persistent() const { return impl_->db != nullptr; }

bool PreferenceStore::saveFailed() const { return impl_->failing; }

std::size_t PreferenceStore::pendingWrites() const { return impl_->pending.size(); }

SaveNotice PreferenceStore::takeSaveNotice() { return std::exchange(impl_->notice, SaveNotice::None); }

void PreferenceStore::setPageLimit(int pages) {
    impl_->def.maxPageCount = pages;
    if (!impl_->db) return;
    // 0 lifts the cap: the largest count SQLite allows.
    const std::string sql = "PRAGMA max_page_count=" + std::to_string(pages > 0 ? pages : 4294967294LL);
    (void)impl_->exec(sql.c_str());
}

const std::string& PreferenceStore::filePath() const { return impl_->path; }

}  // namespace engine
