#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"

namespace engine {

class ContentLibrary;

/// Scenes and templates from a content folder: build.json names the scenes by build index
/// (scenes/NAME.json), templates/**/NAME.json are the object templates by resource name. Every
/// load validates the whole file first; a bad file logs every fault (file, JSON pointer, what)
/// and loads nothing, so the game stays in its current scene.
class SceneLoader final : public SceneSource {
public:
    /// Reads the build list and registers every template with Resources. Null (and the reasons
    /// logged) when the build list is missing or malformed.
    [[nodiscard]] static std::shared_ptr<SceneLoader> open(const std::string& contentDir);
    /// open() and install as `engine`'s scene source; false when open() fails.
    [[nodiscard]] static bool install(Engine& engine, const std::string& contentDir);
    /// The content folder of this build: $CITYBUS_CONTENT_DIR, else the source tree's content/.
    [[nodiscard]] static std::string defaultContentDir();

    ~SceneLoader() override;

    [[nodiscard]] int sceneCount() const override;
    [[nodiscard]] std::string sceneName(int buildIndex) const override;
    /// Validates the scene; a function that builds it, or empty (after logging why).
    [[nodiscard]] std::function<void()> prepare(int buildIndex) override;

    /// Validates one scene file without building it: its fault messages, empty when clean.
    [[nodiscard]] std::vector<std::string> check(const std::string& sceneFile);
    /// The file of build index `buildIndex` (empty when out of range).
    [[nodiscard]] std::string scenePath(int buildIndex) const;

private:
    explicit SceneLoader(std::shared_ptr<ContentLibrary> library);
    void registerTemplates();

    std::shared_ptr<ContentLibrary> library_;
};

}  // namespace engine
