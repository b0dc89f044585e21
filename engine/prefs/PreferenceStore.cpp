#include "engine/prefs/PreferenceStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <ctime>
#include <limits>
#include <ostream>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/prefs/DataFolder.h"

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

struct KeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

using Cache = std::unordered_map<std::string, StoredValue, KeyHash, std::equal_to<>>;

// Why opening a store file did not work, and what to do about it.
enum class OpenFault { None, Damaged, Unwritable };

struct OpenResult {
    OpenFault fault = OpenFault::None;
    std::string why;
};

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
    Cache cache;
    sqlite3* db = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* dataVersion = nullptr;
    sqlite3_int64 seenVersion = 0;
    // The WAL index header as it was when the copy was last known exact (see refresh()).
    std::array<unsigned char, kWalHeaderBytes> seenHeader{};
    bool haveHeader = false;
    bool failed = false;
    bool noticeTaken = false;

    ~Impl() { closeDb(); }

    void closeDb() {
        sqlite3_finalize(upsert);
        sqlite3_finalize(dataVersion);
        upsert = dataVersion = nullptr;
        if (db) sqlite3_close(db);  // the last connection also checkpoints and removes the WAL
        db = nullptr;
    }

    std::string dbError(const char* what) const {
        return std::string(what) + " " + path + ": " + (db ? sqlite3_errmsg(db) : "out of memory");
    }

    // Runs one statement to completion; the first row's first column (if text) lands in `first`.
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

    OpenResult tryOpen() {
        // Created here, not by SQLite, so that the file is the user's alone (the WAL and shared-
        // memory files copy its permissions).
        const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd < 0) return {OpenFault::Unwritable, path + ": " + std::strerror(errno)};
        ::close(fd);

        int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
        if (rc != SQLITE_OK) return fail(rc, "cannot open");
        sqlite3_busy_timeout(db, def.busyTimeoutMs);
        // Where WAL is impossible (no shared memory) SQLite keeps its rollback journal, which is
        // as durable; reads then check for other writers the slower way.
        if ((rc = exec("PRAGMA journal_mode=WAL")) != SQLITE_OK) return fail(rc, "cannot open");
        if ((rc = exec("PRAGMA synchronous=FULL")) != SQLITE_OK) return fail(rc, "cannot open");
        if (def.maxPageCount > 0) {
            const std::string cap = "PRAGMA max_page_count=" + std::to_string(def.maxPageCount);
            if ((rc = exec(cap.c_str())) != SQLITE_OK) return fail(rc, "cannot open");
        }
        std::string check;
        if ((rc = exec("PRAGMA quick_check", &check)) != SQLITE_OK) return fail(rc, "cannot check");
        if (check != "ok") {
            closeDb();
            return {OpenFault::Damaged, "integrity check: " + check};
        }
        if ((rc = exec(kSchema)) != SQLITE_OK) return fail(rc, "cannot write");
        // A table of the same name but another shape: not a save file of ours.
        if (sqlite3_prepare_v2(db, kUpsert, -1, &upsert, nullptr) != SQLITE_OK) {
            const std::string why = dbError("not a save file:");
            closeDb();
            return {OpenFault::Damaged, why};
        }
        if ((rc = sqlite3_prepare_v2(db, "PRAGMA data_version", -1, &dataVersion, nullptr)) != SQLITE_OK)
            return fail(rc, "cannot open");
        Cache fresh;
        if ((rc = load(fresh)) != SQLITE_OK) return fail(rc, "cannot read");
        if ((rc = readVersion(seenVersion)) != SQLITE_OK) return fail(rc, "cannot read");
        cache = std::move(fresh);
        return {};
    }

    OpenResult fail(int rc, const char* what) {
        OpenResult r{classify(rc), dbError(what)};
        closeDb();
        return r;
    }

    // Renames the damaged file (and its write-ahead log, which belongs to it) out of the way.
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
        if (!exists(path)) return;
        const std::string uris[] = {fileUri(path) + "?mode=ro", fileUri(path) + "?immutable=1"};
        for (const std::string& uri : uris) {
            sqlite3* ro = nullptr;
            if (sqlite3_open_v2(uri.c_str(), &ro, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) ==
                SQLITE_OK) {
                db = ro;
                Cache seed;
                const bool ok = load(seed) == SQLITE_OK;
                db = nullptr;
                sqlite3_close(ro);
                if (ok) {
                    cache = std::move(seed);
                    return;
                }
            } else {
                sqlite3_close(ro);
            }
        }
    }

    void keepInMemory(const std::string& why) {
        closeDb();
        failed = true;
        Log::error("progress cannot be saved: " + why + "; keeping values in memory for this run");
    }

    void open() {
        if (def.folder.empty()) return;
        path = def.folder;
        if (path.back() != '/') path += '/';
        path += kFileName;
        if (const std::string why = DataFolder::create(def.folder); !why.empty()) {
            keepInMemory("cannot create data folder " + why);
            return;
        }
        OpenResult r = tryOpen();
        if (r.fault == OpenFault::Damaged) {
            const std::string aside = moveAside();
            if (aside.empty()) {
                keepInMemory("save file " + path + " is damaged (" + r.why + ") and cannot be moved aside");
                return;
            }
            Log::error("save file " + path + " was damaged (" + r.why + "): moved aside to " + aside +
                       ", starting a fresh store");
            r = tryOpen();
        }
        if (r.fault == OpenFault::None) return;
        readOnlySeed();
        keepInMemory(r.why);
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
    void refresh() {
        if (!db) return;
        std::array<unsigned char, kWalHeaderBytes> header{};
        const bool peeked = walHeader(header);
        if (peeked && haveHeader && header == seenHeader) return;
        sqlite3_int64 now = 0;
        if (readVersion(now) != SQLITE_OK) return;
        // Taken before the reload: a commit that lands during it moves the header again.
        seenHeader = header;
        haveHeader = peeked;
        if (now == seenVersion) return;
        Cache fresh;
        if (load(fresh) == SQLITE_OK) {
            cache = std::move(fresh);
            seenVersion = now;
        } else {
            haveHeader = false;
        }
    }

    const StoredValue* find(std::string_view key) {
        refresh();
        const auto it = cache.find(key);
        return it == cache.end() ? nullptr : &it->second;
    }

    void set(std::string_view key, const StoredValue& v) {
        if (const StoredValue* old = find(key); old && old->sameAs(v)) return;  // already on disk
        if (db && !write(key, v))
            keepInMemory(dbError(("cannot save \"" + std::string(key) + "\" to").c_str()));
        const auto it = cache.find(key);
        if (it != cache.end())
            it->second = v;
        else
            cache.emplace(std::string(key), v);
    }

    bool write(std::string_view key, const StoredValue& v) {
        sqlite3_bind_text(upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        if (v.type == PrefType::Int) {
            sqlite3_bind_text(upsert, 2, "int", 3, SQLITE_STATIC);
            sqlite3_bind_int(upsert, 3, v.i);
        } else {
            sqlite3_bind_text(upsert, 2, "float", 5, SQLITE_STATIC);
            if (std::isnan(v.f))
                sqlite3_bind_null(upsert, 3);
            else
                sqlite3_bind_double(upsert, 3, static_cast<double>(v.f));
        }
        const int rc = sqlite3_step(upsert);
        sqlite3_reset(upsert);
        sqlite3_clear_bindings(upsert);
        return rc == SQLITE_DONE;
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

bool PreferenceStore::saveFailed() const { return impl_->failed; }

bool PreferenceStore::takeSaveFailedNotice() {
    if (!impl_->failed || impl_->noticeTaken) return false;
    impl_->noticeTaken = true;
    return true;
}

const std::string& PreferenceStore::filePath() const { return impl_->path; }

}  // namespace engine
