#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene_io/ErrorList.h"
#include "engine/scene_io/JsonDocument.h"

namespace engine {

/// One content folder: the build list (build.json), the scene files it names (scenes/NAME.json)
/// and the template files (templates/**/NAME.json, by file name). Parsed template documents are
/// kept, so a template used a hundred times is read once.
class ContentLibrary {
public:
    explicit ContentLibrary(std::string dir);
    ~ContentLibrary();
    ContentLibrary(const ContentLibrary&) = delete;
    ContentLibrary& operator=(const ContentLibrary&) = delete;

    /// Largest file the library reads, in bytes: more than ten times the level scene, and small
    /// enough that a runaway file is refused before it costs seconds to read.
    static constexpr std::uintmax_t kMaxFileBytes = 16u << 20;

    [[nodiscard]] const std::string& dir() const { return dir_; }

    /// Reads build.json; false with messages in `errors` when it is missing or malformed.
    [[nodiscard]] bool readBuildList(ErrorList& errors);
    [[nodiscard]] const std::vector<std::string>& sceneNames() const { return scenes_; }
    /// The file of a scene of the build list.
    [[nodiscard]] std::string scenePath(std::string_view sceneName) const;
    [[nodiscard]] std::string buildListPath() const;

    /// Finds every template file; a name found twice is an error.
    void scanTemplates(ErrorList& errors);
    [[nodiscard]] bool hasTemplate(std::string_view name) const { return templates_.count(name) > 0; }
    [[nodiscard]] std::vector<std::string> templateNames() const;
    [[nodiscard]] std::string templatePath(std::string_view name) const;
    /// The parsed template document, or null (its read error goes to `errors` each time asked).
    [[nodiscard]] const JsonDocument* templateDocument(std::string_view name, ErrorList& errors);

    /// Reads and parses one JSON file; null and a message naming the file when that fails.
    [[nodiscard]] static std::unique_ptr<JsonDocument> readFile(const std::string& path, ErrorList& errors);
    /// Parses JSON text; null and a message naming `file` (the line and column) when it is broken.
    [[nodiscard]] static std::unique_ptr<JsonDocument> parse(std::string_view text, const std::string& file,
                                                             ErrorList& errors);

private:
    struct Cached {
        std::unique_ptr<JsonDocument> doc;
        std::vector<std::string> errors;
    };

    std::string dir_;
    std::vector<std::string> scenes_;
    std::map<std::string, std::string, std::less<>> templates_;  // name -> file
    std::map<std::string, Cached, std::less<>> documents_;
};

}  // namespace engine
