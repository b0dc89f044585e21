#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ComponentType.h"

/// Draws every player-visible text in the language "opt_language" names: it watches the key
/// each frame and, when it changes, makes that language's string table (content/strings/<code>.json)
/// the one texts are drawn through, so a switch in the Options screen acts at once on every text
/// on screen. Log lines never go through it. Lives on a persistent object the executable makes
/// at start-up. A missing or broken table is one log line and the texts stay as written.
class LanguageSwitch final : public engine::Component {
public:
    static void describe(engine::Fields<LanguageSwitch>& fields);

    /// The languages shipped, by "opt_language" index; each has content/strings/<code>.json.
    static constexpr std::array<const char*, 2> kLanguages{"en", "de"};

    /// The folder of the string tables (the content folder's strings/).
    std::string stringsFolder;

    /// The language code of an "opt_language" value: an unknown value is English.
    [[nodiscard]] static const char* codeOf(int index);
    /// Makes `code`'s table in `folder` the active one; false (one log line, texts as written)
    /// when it cannot be read.
    static bool apply(const std::string& folder, const std::string& code);

    /// Every player-visible text of the content in `contentDir` that a table in `stringsFolder`
    /// lacks, and every table that cannot be read: one line each ("strings/de.json: no text
    /// for \"Paused\" (scenes/MainMenu.json)"). Empty when every language covers every text.
    [[nodiscard]] static std::vector<std::string> check(const std::string& contentDir);

private:
    void onUpdate() override;
    int applied_ = -1;  // the "opt_language" value whose table is active
};
