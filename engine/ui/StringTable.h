#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace engine::ui {

/// The player-visible texts of one language, looked up by their source text (the text a scene
/// file or the code writes). A file holds
///   {"language": "de", "name": "Deutsch", "strings": {"Paused": "Pause", ...}}
/// with every value a UTF-8 string. A source text may hold placeholders "{0}" .. "{9}" that
/// formatted texts fill in (Text::setFormatted); its translation holds the same ones, in any
/// order. The active table is class-wide: Text and the immediate labels draw through it, and
/// setting another one re-translates every text on its next draw.
class StringTable {
public:
    /// Reads `file`; nullopt and one line in `error` ("file: /strings/GO: expected a string")
    /// when it is missing or malformed.
    [[nodiscard]] static std::optional<StringTable> load(const std::string& file, std::string& error);
    /// A table from its entries (tests, the content check).
    StringTable(std::string language, std::map<std::string, std::string, std::less<>> entries);

    /// The language code, "en" or "de".
    [[nodiscard]] const std::string& language() const { return language_; }
    /// The language's own name ("Deutsch").
    [[nodiscard]] const std::string& name() const { return name_; }
    /// Whether `source` has an entry.
    [[nodiscard]] bool has(std::string_view source) const;
    /// The entry for `source`, or `source` itself when there is none. The view stays valid
    /// while the table lives (or while `source` does).
    [[nodiscard]] std::string_view lookup(std::string_view source) const;
    /// Every source text with an entry, in order.
    [[nodiscard]] std::vector<std::string> sources() const;

    /// Makes `table` the one texts are drawn through; null: every text as written.
    static void setActive(std::shared_ptr<const StringTable> table);
    [[nodiscard]] static const StringTable* active();
    /// Raised by one on every setActive(): texts compare it with the one they translated for.
    [[nodiscard]] static std::uint32_t version();
    /// `source` through the active table. A source with letters and no entry is told once per
    /// table in the log, so that a text the tables lack is found by playing; after kMaxTold such
    /// texts one line says that no more are told (a text that changes every frame must not
    /// fill the log).
    [[nodiscard]] static std::string_view translate(std::string_view source);
    /// Whether `text` needs an entry at all: only texts with Latin letters do ("500", "+1000"
    /// don't).
    [[nodiscard]] static bool needsEntry(std::string_view text);
    /// Fills "{0}".."{9}" in `pattern` with `args` into `out` (reusing its storage); an
    /// unknown placeholder stays as written.
    static void format(std::string_view pattern, const std::vector<std::string>& args, std::string& out);

    /// Distinct missing texts told in the log per table.
    static constexpr std::size_t kMaxTold = 32;

private:
    std::string language_;
    std::string name_;
    std::map<std::string, std::string, std::less<>> entries_;
    mutable std::set<std::string, std::less<>> missed_;  // sources told missing already
};

}  // namespace engine::ui
