/*
 * Swaps the string table that texts are drawn through when the saved language index changes, and
 * separately checks the content for texts that a language lacks. In play, onUpdate compares the
 * index with applied_, codeOf turns it into a code, and apply loads and activates that table. The
 * check gathers the shown texts from the scene and template JSON, then looks each one up in every
 * language's table, without changing the active one.
 */
#include "game/menus/LanguageSwitch.h"

#include <filesystem>
#include <map>
#include <memory>
#include <set>

#include "engine/core/Log.h"
#include "engine/scene_io/ContentLibrary.h"
#include "engine/scene_io/ErrorList.h"
#include "engine/scene_io/JsonDocument.h"
#include "engine/ui/StringTable.h"
#include "game/saved/PrefKeys.h"

namespace {

// The scene and template fields a player reads: a Text's own text and the designer's lines that
// the game's components put into texts.
constexpr std::array<const char*, 3> kShownFields{"text", "line", "freeRideHint"};

bool isShownField(std::string_view key) {
    for (const char* f : kShownFields)
        if (key == f) return true;
    return false;
}

// Walks the JSON tree depth first. A shown string that needs an entry is recorded; other members
// are descended into, where a plain string or number matches neither branch and ends the walk. As
// emplace keeps an existing entry, a text used in several files stays listed under the first.
void gatherTexts(engine::Json j, const std::string& file, std::map<std::string, std::string>& out) {
    if (j.isObject()) {
        for (const engine::Json member : j) {
            if (member.isString() && isShownField(member.key()) &&
                engine::ui::StringTable::needsEntry(member.string()))
                out.emplace(std::string(member.string()), file);
            else
                gatherTexts(member, file, out);
        }
    } else if (j.isArray()) {
        for (const engine::Json element : j) gatherTexts(element, file, out);
    }
}

}  // namespace

void LanguageSwitch::describe(engine::Fields<LanguageSwitch>& f) {
    f.field("stringsFolder", &LanguageSwitch::stringsFolder);
}

// With two languages, 0 gives "en", 1 gives "de", and -1 or 2 falls back to "en". The sign is
// tested before the cast to size_t, which would turn -1 into a huge index.
const char* LanguageSwitch::codeOf(int index) {
    return index >= 0 && index < static_cast<int>(kLanguages.size()) ? kLanguages[static_cast<size_t>(index)]
                                                                     : kLanguages[0];
}

bool LanguageSwitch::apply(const std::string& folder, const std::string& code) {
    std::string error;
    std::optional<engine::ui::StringTable> table =
        engine::ui::StringTable::load(folder + "/" + code + ".json", error);
    if (!table) {
        engine::Log::error("language: " + error + "; texts stay as written");
        // Drops the previous table too, so a failed switch does not leave texts in the old
        // language.
        engine::ui::StringTable::setActive(nullptr);
        return false;
    }
    engine::ui::StringTable::setActive(std::make_shared<const engine::ui::StringTable>(std::move(*table)));
    engine::log("language: " + code);
    return true;
}

void LanguageSwitch::onUpdate() {
    const int index = PrefKeys::opt_language.get();
    if (index == applied_) return;
    // Recorded before loading and whatever the outcome, so a broken table is tried and logged once
    // rather than on every frame.
    applied_ = index;
    if (index < 0 || index >= static_cast<int>(kLanguages.size()))
        engine::log("language: unknown opt_language " + std::to_string(index) + "; English");
    (void)apply(stringsFolder, codeOf(index));
}

std::vector<std::string> LanguageSwitch::check(const std::string& contentDir) {
    namespace fs = std::filesystem;
    std::map<std::string, std::string> texts;  // text -> the first file showing it
    std::vector<std::string> faults;
    for (const char* folder : {"scenes", "templates"}) {
        std::error_code ec;
        // The set sorts the paths, because directory_iterator promises no order. That fixes which
        // file is named for a repeated text and keeps the report the same from run to run.
        std::set<fs::path> files;
        for (const auto& entry : fs::directory_iterator(fs::path(contentDir) / folder, ec))
            if (entry.path().extension() == ".json") files.insert(entry.path());
        for (const fs::path& file : files) {
            engine::ErrorList errors;
            std::unique_ptr<engine::JsonDocument> doc =
                engine::ContentLibrary::readFile(file.string(), errors);
            if (doc) gatherTexts(doc->root(), std::string(folder) + "/" + file.filename().string(), texts);
        }
    }
    for (const char* code : kLanguages) {
        const std::string name = std::string("strings/") + code + ".json";
        std::string error;
        std::optional<engine::ui::StringTable> table =
            engine::ui::StringTable::load(contentDir + "/" + name, error);
        if (!table) {
            faults.push_back(error);
            // An unreadable table counts as one fault, not one for each text.
            continue;
        }
        for (const auto& [text, file] : texts)
            if (!table->has(text)) faults.push_back(name + ": no text for \"" + text + "\" (" + file + ")");
    }
    return faults;
}
