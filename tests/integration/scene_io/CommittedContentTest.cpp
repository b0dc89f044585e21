/*
 * Checks the content folder the game is built with: it passes the content check, every build index
 * can be dumped, and one deliberate mistake gives exactly one message that names the file and the
 * fault. The tests that damage content do so in a randomly named copy under the temporary folder,
 * so the committed files stay unwritten. They run the check, delete the copy and only then assert
 * on the messages, so a wrong message leaves no copy behind.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene_io/SceneDump.h"
#include "engine/scene_io/SceneLoader.h"
#include "engine/setup/ContentCheck.h"

namespace fs = std::filesystem;
using nlohmann::ordered_json;

namespace {

std::string contentDir() { return engine::SceneLoader::defaultContentDir(); }

// A missing or malformed file makes the parse throw, which fails the calling test. The ordered
// type keeps keys in file order when a scene is written back.
ordered_json readJson(const fs::path& p) {
    std::ifstream in(p);
    return ordered_json::parse(in);
}

// The first component with fields anywhere below `objects`; null when there is none.
ordered_json* firstFields(ordered_json& objects) {
    // An object's own components are searched before its children. The pointer returned reaches
    // into the caller's document, so edits through it change that document.
    if (!objects.is_array()) return nullptr;
    for (ordered_json& o : objects) {
        if (auto c = o.find("components"); c != o.end() && c->is_array())
            for (ordered_json& comp : *c)
                if (auto f = comp.find("fields"); f != comp.end() && f->is_object() && !f->empty())
                    return &*f;
        if (auto ch = o.find("children"); ch != o.end())
            if (ordered_json* hit = firstFields(*ch)) return hit;
    }
    return nullptr;
}

}  // namespace

TEST(CommittedContent, PassesTheContentCheck) {
    // Comparing with an empty list, rather than testing for emptiness, makes a failure print the
    // messages.
    EXPECT_EQ(engine::ContentCheck::run(contentDir()), std::vector<std::string>{});
}

TEST(CommittedContent, EveryBuildIndexLoadsAndDumps) {
    engine::Log::setStdout(false);
    engine::Engine e;
    ASSERT_TRUE(engine::SceneLoader::install(e, contentDir()));
    // Adding or removing a scene in the build list means changing this count.
    ASSERT_EQ(e.sceneSource()->sceneCount(), 6);
    for (int i = 0; i < e.sceneSource()->sceneCount(); ++i) {
        std::optional<std::string> dump = engine::SceneDump::scene(contentDir(), i);
        ASSERT_TRUE(dump.has_value()) << "build index " << i;
        EXPECT_TRUE(ordered_json::parse(*dump).contains("objects")) << "build index " << i;
    }
}

TEST(CommittedContent, AMisspeltFieldInACopyIsOneMessage) {
    std::random_device rd;
    const fs::path copy = fs::temp_directory_path() / ("citybus-committed-" + std::to_string(rd()));
    fs::copy(contentDir(), copy, fs::copy_options::recursive);
    std::string file, pointerTail;
    for (const auto& entry : fs::directory_iterator(copy / "scenes")) {
        ordered_json scene = readJson(entry.path());
        ordered_json* fields = firstFields(scene["objects"]);
        if (!fields) continue;
        // Key and value are copied out first, because the erase destroys the originals. A field
        // "speed" would come back as "speedx" with its old value.
        const std::string key = fields->begin().key();
        ordered_json value = fields->begin().value();
        fields->erase(key);
        (*fields)[key + "x"] = value;
        std::ofstream(entry.path()) << scene.dump(2);
        file = entry.path().string();
        pointerTail = "/fields/" + key + "x: unknown field '" + key + "x' of ";
        // One damaged scene is enough; a second would add a second message.
        break;
    }
    // With nothing misspelt there is no message to expect, so the test is skipped instead of
    // failed.
    if (file.empty()) {
        fs::remove_all(copy);
        GTEST_SKIP() << "no scene sets a component field yet";
    }
    const std::vector<std::string> messages = engine::ContentCheck::run(copy.string());
    fs::remove_all(copy);
    ASSERT_EQ(messages.size(), 1u);
    // rfind with position 0 matches only at the start, so the message must begin with the file's
    // path.
    EXPECT_EQ(messages[0].rfind(file + ": /objects/", 0), 0u) << messages[0];
    EXPECT_NE(messages[0].find(pointerTail), std::string::npos) << messages[0];
}

TEST(CommittedContent, AButtonBoundToAMissingOperationIsOneMessage) {
    engine::Log::setStdout(false);
    std::random_device rd;
    const fs::path copy = fs::temp_directory_path() / ("citybus-binding-" + std::to_string(rd()));
    fs::copy(contentDir(), copy, fs::copy_options::recursive);
    const fs::path file = copy / "scenes" / "ModeSelection.json";
    std::ifstream in(file);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    // Matched as raw text, spacing included, so reformatting the scene file or renaming the
    // operation stops the test at the assertion below.
    const std::string bound = "\"onClick\": \"CareerMode\"";
    const size_t at = text.find(bound);
    ASSERT_NE(at, std::string::npos);
    text.replace(at, bound.size(), "\"onClick\": \"CareerModee\"");
    std::ofstream(file) << text;
    const std::vector<std::string> messages = engine::ContentCheck::run(copy.string());
    fs::remove_all(copy);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].rfind(file.string() + ": Button '", 0), 0u) << messages[0];
    EXPECT_NE(messages[0].find("CareerModee"), std::string::npos) << messages[0];
}
