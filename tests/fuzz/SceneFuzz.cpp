// Feeds arbitrary bytes to the scene reader as a scene file of the fixture content (whose
// templates it may name), and builds and runs one frame of whatever validates.
#include <cstdint>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/scene_io/ContentLibrary.h"
#include "engine/scene_io/SceneBuilder.h"
#include "engine/scene_io/SceneReader.h"

namespace {

engine::ContentLibrary& library() {
    static engine::ContentLibrary* lib = [] {
        engine::Log::setStdout(false);
        auto* l = new engine::ContentLibrary(std::string(CITYBUS_SOURCE_DIR) +
                                             "/tests/engine/scene_io/fixtures/content");
        engine::ErrorList errors;
        (void)l->readBuildList(errors);
        l->scanTemplates(errors);
        return l;
    }();
    return *lib;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    engine::ErrorList errors;
    std::unique_ptr<engine::JsonDocument> doc = engine::ContentLibrary::parse(text, "fuzz.json", errors);
    if (!doc) return 0;
    engine::SceneReader reader(library(), errors);
    std::unique_ptr<engine::SceneSpec> scene = reader.readScene(doc->root(), "fuzz.json");
    if (!scene) return 0;
    engine::Engine e;
    {
        engine::World::Batch batch;
        (void)engine::SceneBuilder::build(scene->roots, nullptr);
    }
    e.runFrames(1);
    return 0;
}
