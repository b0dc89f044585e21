#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Result.h"

namespace engine {

class ErrorList;
struct SceneSpec;

class ContentLibrary;
class SceneReadAhead;

/// Scenes and templates from a content folder: build.json names the scenes by build index
/// (scenes/NAME.json), templates/**/NAME.json are the object templates by resource name. Every
/// load validates the whole file first; a bad file logs every fault (file, JSON pointer, what)
/// and loads nothing, so the game stays in its current scene.
///
/// The files:
///   build.json      {"scenes": ["Startup", "MainMenu", ...]}            index 0, 1, ...
///   scenes/X.json   {"objects": [object, ...]}                          the scene's roots
///   templates/T.json  object                                            the template's root
///   object          {"name": "Bus", "tag": "Player", "active": true,
///                    "transform": {"position": [x, y, z], "rotation": [x, y, z] (Euler degrees),
///                                  "scale": s or [x, y, z]},
///                    "components": [{"type": "BusWorking", "enabled": true,
///                                    "fields": {"parkingbar": "Level/Hud/Bar", ...}}],
///                    "children": [object, ...]}                         every key optional
///   instance        {"template": "Station", "name": ..., "tag": ..., "active": ...,
///                    "transform": {...}  (the parts given replace the template's),
///                    "components": [...], "children": [...]  (added to the template's root),
///                    "overrides": [{"path": "Door/Panel" ("" is the root), "name", "tag",
///                                   "active", "transform", "components", "children",
///                                   "fields": {"Animator": {"speed": 2}}}]}
/// Field values: numbers, strings, true/false, [x, y] and [x, y, z], colours [r, g, b(, a)] or
/// "#rrggbb(aa)", rotations as Euler degrees, enums by name, lists, resource names, object paths
/// ("Level/Stations/Station1"; null for none) and component references {"object": path,
/// "type": "Text"}. A path written in a scene starts at a scene root; one written in a template
/// starts at that template's root (by its name in the template) and names an object of the same
/// instance, whatever the instance renames. A path must be unambiguous: two siblings of the same
/// name on it are an error.
class SceneLoader final : public SceneSource {
public:
    /// Reads the build list and registers every template with Resources. A failure (its reasons
    /// logged, the first one its line) when the build list is missing or malformed.
    [[nodiscard]] static Result<std::shared_ptr<SceneLoader>> open(const std::string& contentDir);
    /// open() and install as `engine`'s scene source; open()'s failure when it fails.
    [[nodiscard]] static Result<Done> install(Engine& engine, const std::string& contentDir);
    /// The content folder: $CITYBUS_CONTENT_DIR, else the one beside the program (InstallLayout).
    [[nodiscard]] static std::string defaultContentDir();

    ~SceneLoader() override;

    [[nodiscard]] int sceneCount() const override;
    [[nodiscard]] std::string sceneName(int buildIndex) const override;
    /// Validates the scene; a function that builds it, or empty (after logging why).
    [[nodiscard]] std::function<void()> prepare(int buildIndex) override;
    /// Reads and validates the scene file a root object at a time (SceneReadAhead) into the
    /// same keeping its loads use; nothing when it is kept already. A load of the scene while
    /// it is being read finishes the reading first.
    [[nodiscard]] bool readAhead(int buildIndex, std::chrono::steady_clock::time_point until) override;

    /// Validates one scene file without building it: its fault messages, empty when clean.
    [[nodiscard]] std::vector<std::string> check(const std::string& sceneFile);
    /// The file of build index `buildIndex` (empty when out of range).
    [[nodiscard]] std::string scenePath(int buildIndex) const;

private:
    explicit SceneLoader(std::shared_ptr<ContentLibrary> library);
    void registerTemplates();

    // A scene file read and validated once, kept for the next load of the same scene (the level
    // is loaded again for every level played) while the file's time and size stay the same.
    struct ReadScene {
        std::filesystem::file_time_type modified;
        std::uintmax_t size = 0;
        std::shared_ptr<SceneSpec> scene;
    };
    [[nodiscard]] std::shared_ptr<SceneSpec> readScene(const std::string& file, ErrorList& errors);
    // The kept read of `file`, when its time and size are still those it was read at.
    [[nodiscard]] std::shared_ptr<SceneSpec> keptScene(const std::string& file);
    // Runs the read ahead to its end and keeps what it read (a scene without faults).
    void finishReadAhead();

    std::shared_ptr<ContentLibrary> library_;
    std::map<std::string, ReadScene, std::less<>> read_;
    std::unique_ptr<SceneReadAhead> ahead_;  // the scene being read ahead, if any
};

}  // namespace engine
