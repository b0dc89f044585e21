/*
 * Reads a language's texts from JSON and swaps source texts for their translations. load() checks
 * the document and builds a table, setActive() shares it with all callers, and translate() looks
 * texts up in it, falling back to the source. A version counter beside the active table lets
 * callers that keep translated text notice a switch.
 */
#include "engine/ui/StringTable.h"

#include <cctype>

#include "engine/core/Log.h"
#include "engine/scene_io/ContentLibrary.h"
#include "engine/scene_io/ErrorList.h"
#include "engine/scene_io/JsonDocument.h"

namespace engine::ui {

namespace {

struct ActiveTable {
    std::shared_ptr<const StringTable> table;
    std::uint32_t version = 0;
};

// A function-local static is built on first use, so other static initializers can call this too.
ActiveTable& activeTable() {
    static ActiveTable a;
    return a;
}

}  // namespace

// name_ copies the member, as the parameter has been moved from by then; this relies on language_
// being declared before name_.
StringTable::StringTable(std::string language, std::map<std::string, std::string, std::less<>> entries)
    : language_(std::move(language)), name_(language_), entries_(std::move(entries)) {}

std::optional<StringTable> StringTable::load(const std::string& file, std::string& error) {
    ErrorList errors;
    std::unique_ptr<JsonDocument> doc = ContentLibrary::readFile(file, errors);
    if (!doc) {
        const std::vector<std::string> m = errors.messages();
        error = m.empty() ? file + ": cannot be read" : m.front();
        return std::nullopt;
    }
    const Json root = doc->root();
    const Json language = root.find("language");
    const Json strings = root.find("strings");
    if (!root.isObject() || !language.isString() || language.string().empty()) {
        error = file + ": /language: expected a language code";
        return std::nullopt;
    }
    if (!strings.isObject()) {
        error = file + ": /strings: expected an object of texts";
        return std::nullopt;
    }
    std::map<std::string, std::string, std::less<>> entries;
    for (const Json entry : strings) {
        if (!entry.isString()) {
            error = file + ": /strings/" + std::string(entry.key()) + ": expected a string";
            return std::nullopt;
        }
        // If a key comes up twice, the later text wins.
        entries.insert_or_assign(std::string(entry.key()), std::string(entry.string()));
    }
    StringTable table(std::string(language.string()), std::move(entries));
    // The name is optional; without it the constructor's choice, the language code, stays.
    if (const Json name = root.find("name"); name.isString()) table.name_ = std::string(name.string());
    return table;
}

bool StringTable::has(std::string_view source) const { return entries_.find(source) != entries_.end(); }

// Unlike translate(), a miss here is neither logged nor remembered.
std::string_view StringTable::lookup(std::string_view source) const {
    const auto it = entries_.find(source);
    return it == entries_.end() ? source : std::string_view(it->second);
}

std::vector<std::string> StringTable::sources() const {
    std::vector<std::string> out;
    out.reserve(entries_.size());
    for (const auto& [source, text] : entries_) out.push_back(source);
    return out;
}

// The version rises even for null or the same table, so texts refresh then too. The previous table
// is released here: views that translate() returned from it dangle unless someone else still owns
// it.
void StringTable::setActive(std::shared_ptr<const StringTable> table) {
    activeTable().table = std::move(table);
    ++activeTable().version;
}

const StringTable* StringTable::active() { return activeTable().table.get(); }

std::uint32_t StringTable::version() { return activeTable().version; }

bool StringTable::needsEntry(std::string_view text) {
    // The cast matters: std::isalpha is undefined for negative char values, which UTF-8 bytes can
    // be.
    for (const char c : text)
        if (std::isalpha(static_cast<unsigned char>(c))) return true;
    return false;
}

std::string_view StringTable::translate(std::string_view source) {
    const StringTable* table = active();
    if (!table || source.empty()) return source;
    const auto it = table->entries_.find(source);
    if (it != table->entries_.end()) return it->second;
    // The set stops growing at kMaxTold + 1 entries. Misses 1 to 32 are logged by text, the 33rd
    // is added and logs the closing line, and from then on the size check fails first.
    if (table->missed_.size() <= kMaxTold && needsEntry(source) &&
        table->missed_.find(source) == table->missed_.end()) {
        table->missed_.emplace(source);
        if (table->missed_.size() <= kMaxTold)
            log("strings: no " + table->language_ + " text for \"" + std::string(source) + "\"");
        else
            log("strings: more " + table->language_ + " texts without an entry; no more are told");
    }
    return source;
}

// One pass, so placeholders inside an inserted argument are not filled. "{0}/{1}" with "3" and "5"
// gives "3/5"; with only "3" it gives "3/{1}". `pattern` must not view `out`, which is cleared
// first.
void StringTable::format(std::string_view pattern, const std::vector<std::string>& args, std::string& out) {
    out.clear();
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '{' && i + 2 < pattern.size() && pattern[i + 2] == '}' &&
            std::isdigit(static_cast<unsigned char>(pattern[i + 1]))) {
            const auto n = static_cast<size_t>(pattern[i + 1] - '0');
            if (n < args.size()) {
                out += args[n];
                // Together with the loop's own increment this skips the three characters of the
                // placeholder.
                i += 2;
                continue;
            }
        }
        out += pattern[i];
    }
}

}  // namespace engine::ui
