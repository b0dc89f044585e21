/*
 * Serves the scenes of a content folder by build index and registers its templates with Resources.
 * A scene is first read and validated into a SceneSpec, and only the function returned by prepare
 * builds objects from it. Both prepare and readAhead fill read_, a store by file path whose
 * entries count only while the file's time and size are unchanged. readAhead spreads the reading
 * over several calls through ahead_; readScene completes that work when the same scene is wanted,
 * then looks in read_ before reading the file itself.
 */
#include "engine/scene_io/SceneLoader.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/InstallLayout.h"
#include "engine/scene_io/ContentLibrary.h"
#include "engine/scene_io/SceneBuilder.h"
#include "engine/scene_io/SceneReadAhead.h"
#include "engine/scene_io/SceneReader.h"

namespace engine {

SceneLoader::SceneLoader(std::shared_ptr<ContentLibrary> library) : library_(std::move(library)) {}
// Defined here, where SceneReadAhead is a complete type, because destroying ahead_ needs its
// destructor.
SceneLoader::~SceneLoader() = default;

Result<std::shared_ptr<SceneLoader>> SceneLoader::open(const std::string& contentDir) {
    auto library = std::make_shared<ContentLibrary>(contentDir);
    ErrorList errors;
    if (!library->readBuildList(errors)) {
        errors.log();
        return Failure{errors.messages().empty() ? contentDir + ": no build list"
                                                 : errors.messages().front()};
    }
    library->scanTemplates(errors);
    errors.log();  // a doubled template name is reported but does not stop the game
    // The constructor is private, so make_shared cannot reach it.
    std::shared_ptr<SceneLoader> loader(new SceneLoader(std::move(library)));
    loader->registerTemplates();
    return loader;
}

Result<Done> SceneLoader::install(Engine& engine, const std::string& contentDir) {
    Result<std::shared_ptr<SceneLoader>> loader = open(contentDir);
    if (!loader) return Failure{loader.error()};
    engine.setSceneSource(std::move(loader).value());
    return Done{};
}

std::string SceneLoader::defaultContentDir() { return InstallLayout::contentDir(); }

void SceneLoader::registerTemplates() {
    // The builders share the library (and its parsed documents), not the loader.
    std::weak_ptr<ContentLibrary> weak = library_;
    for (const std::string& name : library_->templateNames()) {
        Resources::registerTemplate(name, [weak, name](GameObject* parent) -> GameObject* {
            std::shared_ptr<ContentLibrary> library = weak.lock();
            if (!library) {
                Log::error("cannot make template " + name + ": its content folder is closed");
                return nullptr;
            }
            // A fresh list for each call: readTemplate fails on any error in the list, so a fault
            // kept from an earlier call would block this one.
            ErrorList errors;
            SceneReader reader(*library, errors);
            std::unique_ptr<ObjectDescription> desc = reader.readTemplate(name);
            if (!desc) {
                errors.log();
                Log::error("cannot make template " + name);
                return nullptr;
            }
            return SceneBuilder::build(*desc, parent);
        });
    }
}

int SceneLoader::sceneCount() const { return static_cast<int>(library_->sceneNames().size()); }

std::string SceneLoader::sceneName(int buildIndex) const {
    if (buildIndex < 0 || buildIndex >= sceneCount()) return std::string();
    return library_->sceneNames()[static_cast<size_t>(buildIndex)];
}

std::string SceneLoader::scenePath(int buildIndex) const {
    if (buildIndex < 0 || buildIndex >= sceneCount()) return std::string();
    return library_->scenePath(sceneName(buildIndex));
}

std::function<void()> SceneLoader::prepare(int buildIndex) {
    const std::string file = scenePath(buildIndex);
    if (file.empty()) {
        Log::error("no scene at build index " + std::to_string(buildIndex));
        return {};
    }
    ErrorList errors;
    std::shared_ptr<SceneSpec> scene = readScene(file, errors);
    if (!scene) {
        errors.log();
        return {};
    }
    // The function shares ownership of the scene, so it can still build after the entry in read_
    // has been replaced or erased.
    return [scene] { (void)SceneBuilder::build(scene->roots, nullptr); };
}

std::shared_ptr<SceneSpec> SceneLoader::keptScene(const std::string& file) {
    auto it = read_.find(file);
    if (it == read_.end()) return nullptr;
    std::error_code timeError, sizeError;
    const auto modified = std::filesystem::last_write_time(file, timeError);
    const std::uintmax_t size = std::filesystem::file_size(file, sizeError);
    // A file whose time or size cannot be taken, for instance because it was deleted, counts as
    // changed, and its entry is dropped below.
    if (!timeError && !sizeError && it->second.modified == modified && it->second.size == size)
        return it->second.scene;
    read_.erase(it);
    return nullptr;
}

std::shared_ptr<SceneSpec> SceneLoader::readScene(const std::string& file, ErrorList& errors) {
    // This must come before the look in read_, where the finished read is stored. If it had
    // faults, nothing is stored and the file is read again below with its errors collected.
    if (ahead_ && ahead_->file() == file) finishReadAhead();
    if (std::shared_ptr<SceneSpec> kept = keptScene(file)) return kept;
    // Taken before the read, so that a file changed while it is being read is noticed at the next
    // load.
    std::error_code timeError, sizeError;
    const auto modified = std::filesystem::last_write_time(file, timeError);
    const std::uintmax_t size = std::filesystem::file_size(file, sizeError);
    const bool known = !timeError && !sizeError;
    SceneReader reader(*library_, errors);
    std::shared_ptr<SceneSpec> scene = reader.readSceneFile(file);
    // Building a scene only records what it made in the descriptions, so one read serves
    // every load. A file that failed is read again next time (its errors logged again).
    if (scene && known) read_[file] = ReadScene{modified, size, scene};
    return scene;
}

bool SceneLoader::readAhead(int buildIndex, std::chrono::steady_clock::time_point until) {
    const std::string file = scenePath(buildIndex);
    if (file.empty()) return false;
    if (!ahead_ || ahead_->file() != file) {
        if (keptScene(file)) return false;
        // Replaces a read ahead of another file, whose progress is lost.
        ahead_ = std::make_unique<SceneReadAhead>(*library_, file);
    }
    // At least one step a call, so that a slice too short for any still makes progress; none
    // more while the file is being parsed.
    do {
        if (!ahead_->step()) {
            finishReadAhead();
            return false;
        }
    } while (!ahead_->waiting() && std::chrono::steady_clock::now() < until);
    return true;
}

void SceneLoader::finishReadAhead() {
    // With true a step waits for the worker instead of returning at once, so the loop does not
    // spin while the file is parsed.
    while (ahead_->step(true)) {}
    // A faulty file is not kept: its load reads it again and reports the faults.
    if (ahead_->scene())
        read_[ahead_->file()] = ReadScene{ahead_->modified(), ahead_->size(), ahead_->scene()};
    ahead_.reset();
}

// Reads the file afresh and leaves read_ alone, so a kept scene cannot hide a new fault.
std::vector<std::string> SceneLoader::check(const std::string& sceneFile) {
    ErrorList errors;
    SceneReader reader(*library_, errors);
    (void)reader.readSceneFile(sceneFile);
    return errors.messages();
}

}  // namespace engine
