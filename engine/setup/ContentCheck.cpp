#include "engine/setup/ContentCheck.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/scene_io/ContentLibrary.h"
#include "engine/scene_io/SceneLoader.h"
#include "engine/scene_io/SceneReader.h"
#include "engine/sdk/AdNetworkConfig.h"
#include "engine/sdk/LocalServices.h"

namespace engine {
namespace fs = std::filesystem;

namespace {
void append(std::vector<std::string>& out, const ErrorList& errors) {
    for (std::string& m : errors.messages()) out.push_back(std::move(m));
}

void collectProblems(const World& world, const std::string& file, std::vector<std::string>& out) {
    world.forEachObject([&](GameObject& o) {
        if (o.persistent()) return;  // carried over from an earlier scene: reported there
        for (const auto& c : o.components())
            for (std::string& p : c->contentProblems()) out.push_back(file + ": " + p);
    });
}

// Builds every scene and template, once each file reads cleanly, and asks every component what
// only shows once it is built: bindings to operations, key names. Needs an engine of its own.
void checkBuilt(const std::string& contentDir, const ContentLibrary& library, std::vector<std::string>& out) {
    if (Engine::exists()) return;
    Engine engine;
    Result<std::shared_ptr<SceneLoader>> opened = SceneLoader::open(contentDir);
    if (!opened) return;
    const std::shared_ptr<SceneLoader> loader = std::move(opened).value();
    engine.setSceneSource(loader);
    for (int i = 0; i < loader->sceneCount(); ++i)
        if (engine.loadSceneNow(i)) collectProblems(engine.world(), loader->scenePath(i), out);
    for (const std::string& name : library.templateNames()) {
        engine.world().destroyScene();
        if (Resources::instantiate(name)) collectProblems(engine.world(), library.templatePath(name), out);
    }
}
// The advert network's and the rating prompt's settings, read as the game reads them.
void checkServiceSettings(const std::string& contentDir, std::vector<std::string>& out) {
    const std::string ads = contentDir + "/ads.json";
    ErrorList errors;
    std::error_code ec;
    if (!fs::exists(ads, ec)) {
        // No settings: the network runs on its defaults.
    } else if (const std::unique_ptr<JsonDocument> doc = ContentLibrary::readFile(ads, errors); !doc) {
        append(out, errors);
    } else {
        std::ifstream in(ads, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        if (const auto config = sdk::AdNetworkConfig::parse(text.str()); !config)
            out.push_back(ads + ": " + config.error());
    }
    std::string fault;
    (void)sdk::LocalServices::readDaysBetweenPrompts(contentDir + "/review.json", fault);
    if (!fault.empty()) out.push_back(fault);
}
}  // namespace

std::vector<std::string> ContentCheck::run(const std::string& contentDir) {
    std::vector<std::string> out;
    ContentLibrary library(contentDir);
    {
        ErrorList errors;
        (void)library.readBuildList(errors);
        library.scanTemplates(errors);
        append(out, errors);
    }

    std::vector<std::string> files;
    for (const std::string& name : library.sceneNames()) files.push_back(library.scenePath(name));
    std::set<std::string> listed(files.begin(), files.end());
    std::error_code ec;
    std::vector<std::string> others;
    for (fs::directory_iterator it(fs::path(contentDir) / "scenes", ec), end; !ec && it != end;
         it.increment(ec))
        if (it->path().extension() == ".json") {
            // Compare as the build list spells them.
            std::string same = library.scenePath(it->path().stem().string());
            if (!listed.count(same)) others.push_back(it->path().string());
        }
    std::sort(others.begin(), others.end());
    files.insert(files.end(), others.begin(), others.end());

    for (const std::string& file : files) {
        ErrorList errors;
        SceneReader reader(library, errors);
        (void)reader.readSceneFile(file);
        append(out, errors);
    }
    for (const std::string& name : library.templateNames()) {
        ErrorList errors;
        SceneReader reader(library, errors);
        (void)reader.readTemplate(name);
        append(out, errors);
    }
    checkServiceSettings(contentDir, out);
    if (out.empty()) checkBuilt(contentDir, library, out);
    // A broken template shows up under each file that uses it: say it once.
    std::vector<std::string> unique;
    std::set<std::string> seen;
    for (std::string& m : out)
        if (seen.insert(m).second) unique.push_back(std::move(m));
    return unique;
}

}  // namespace engine
