/*
 * Holds the process's single PreferenceStore and forwards each static Prefs call to it. Opening
 * replaces the current store, while a read, set or dump made with none open starts an in-memory
 * one through store(). The two per-frame calls instead do nothing when no store is open.
 */
#include "engine/prefs/Prefs.h"

#include <cstdlib>
#include <memory>

#include "engine/core/Log.h"

namespace engine {
namespace {

// A function-local static is built on first use, so there is no dependence on the initialisation
// order of other globals.
std::unique_ptr<PreferenceStore>& current() {
    static std::unique_ptr<PreferenceStore> store;
    return store;
}

}  // namespace

void Prefs::open(const std::string& folder) {
    const char* stop = std::getenv("CITYBUS_STOP_AFTER_COMMIT");
    // getenv gives null for an unset variable, so the pointer is tested before the comparison;
    // only exactly "1" turns the option on.
    open(PreferenceStoreDef{.folder = folder, .stopAfterCommit = stop && std::string_view(stop) == "1"});
}

void Prefs::open(const PreferenceStoreDef& def) {
    // The old store goes first; otherwise both would be open while the new one is constructed.
    close();
    current() = std::make_unique<PreferenceStore>(def);
}

void Prefs::openInMemory() {
    close();
    current() = std::make_unique<PreferenceStore>();
}

void Prefs::close() { current().reset(); }

bool Prefs::isOpen() { return current() != nullptr; }

PreferenceStore& Prefs::store() {
    if (!current()) {
        Log::write("preferences used before a store was opened: keeping them in memory for this run");
        current() = std::make_unique<PreferenceStore>();
    }
    return *current();
}

bool Prefs::hasKey(std::string_view key) { return store().hasKey(key); }
std::int32_t Prefs::getInt(std::string_view key) { return store().getInt(key, 0); }
std::int32_t Prefs::getInt(std::string_view key, std::int32_t defaultValue) {
    return store().getInt(key, defaultValue);
}
void Prefs::setInt(std::string_view key, std::int32_t value) { store().setInt(key, value); }
float Prefs::getFloat(std::string_view key) { return store().getFloat(key, 0.0f); }
float Prefs::getFloat(std::string_view key, float defaultValue) {
    return store().getFloat(key, defaultValue);
}
void Prefs::setFloat(std::string_view key, float value) { store().setFloat(key, value); }
bool Prefs::saveFailed() { return store().saveFailed(); }
SaveNotice Prefs::takeSaveNotice() { return store().takeSaveNotice(); }
std::int32_t Prefs::addInt(std::string_view key, std::int64_t delta) { return store().addInt(key, delta); }
// Tests current() rather than calling store(), which would create a store and log about it.
void Prefs::retryPending() {
    if (current()) current()->retryPending();
}
void Prefs::beginFrame() {
    if (current()) current()->beginFrame();
}
void Prefs::dump(std::ostream& out) { store().dump(out); }

}  // namespace engine
