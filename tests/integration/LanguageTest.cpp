#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/ui/StringTable.h"
#include "game/driving/TimeerScript.h"
#include "game/menus/LanguageSwitch.h"
#include "game/saved/PrefKeys.h"
#include "tests/integration/ControlsLevel.h"

namespace {

using Language = test::ControlsLevel;

// The German texts that differ from their English source and are long enough not to sit inside
// an English word by chance: none of them may reach the log.
std::vector<std::string> germanOnly() {
    std::string error;
    const auto de =
        engine::ui::StringTable::load(std::string(CITYBUS_SOURCE_DIR) + "/content/strings/de.json", error);
    EXPECT_TRUE(de) << error;
    std::vector<std::string> out;
    if (!de) return out;
    for (const std::string& source : de->sources()) {
        const std::string text(de->lookup(source));
        if (text != source && text.size() >= 8) out.push_back(text);
    }
    return out;
}

}  // namespace

// Every text the scenes and templates show has an entry in every table.
TEST(LanguageTables, EveryShownTextHasAnEntryInEveryLanguage) {
    for (const std::string& fault : LanguageSwitch::check(std::string(CITYBUS_SOURCE_DIR) + "/content"))
        ADD_FAILURE() << fault;
}

// The texts the code writes into labels, as literals in the calls that set them and in the
// game's named lines: each has an entry in every table. (Figures and readouts without letters
// need none; a table's lack of a text built at run time is told in the log when it is drawn.)
TEST(LanguageTables, EveryTextTheCodeWritesHasAnEntryInEveryLanguage) {
    namespace fs = std::filesystem;
    const std::string root = CITYBUS_SOURCE_DIR;
    const std::string lit = R"re("((?:[^"\\]|\\.)*)")re";  // a C++ string literal, its text caught
    const std::vector<std::regex> calls{
        std::regex(R"re((?:setText|setFormatted|assignText)\(\s*)re" + lit),
        std::regex(R"re((?:setText|setFormatted|assignText)\(\s*[\w>.()\-:]+\s*\?\s*)re" + lit +
                   R"re(\s*:\s*)re" + lit),
        std::regex(R"re(constexpr const char\* k\w+\s*=\s*)re" + lit),
        std::regex(R"re(\b(?:label|button)\(\s*"\w+",\s*\w+,\s*)re" + lit),
        std::regex(R"re(close = )re" + lit)};
    std::vector<std::pair<std::string, std::string>> texts;  // text, file
    std::vector<fs::path> files;
    for (const auto& e : fs::recursive_directory_iterator(root + "/game"))
        if (e.path().extension() == ".cpp" || e.path().extension() == ".h") files.push_back(e.path());
    for (const auto& e : fs::directory_iterator(root + "/engine/sdk"))
        if (e.path().extension() == ".cpp") files.push_back(e.path());
    for (const fs::path& file : files) {
        const std::string code = test::readSource(fs::relative(file, root).string());
        for (const std::regex& call : calls)
            for (auto m = std::sregex_iterator(code.begin(), code.end(), call); m != std::sregex_iterator();
                 ++m)
                for (size_t g = 1; g < m->size(); ++g) {
                    std::string text = (*m)[g].str();
                    for (size_t at; (at = text.find("\\n")) != std::string::npos;) text.replace(at, 2, "\n");
                    if (engine::ui::StringTable::needsEntry(text))
                        texts.emplace_back(text, fs::relative(file, root).string());
                }
    }
    EXPECT_GT(texts.size(), 30u) << "the calls were found";
    for (const char* code : LanguageSwitch::kLanguages) {
        std::string error;
        const auto table = engine::ui::StringTable::load(root + "/content/strings/" + code + ".json", error);
        ASSERT_TRUE(table) << error;
        for (const auto& [text, file] : texts)
            EXPECT_TRUE(table->has(text))
                << code << ".json has no text for \"" << text << "\" (" << file << ")";
    }
}

// The check finds a text one table lacks, names the file that shows it, and reports a table
// that cannot be read.
TEST(LanguageTables, TheCheckNamesAMissingTextAndABrokenTable) {
    test::TempContent content({
        {"scenes/A.json",
         R"({"objects": [{"name": "t", "components": [{"type": "Text", "fields": {"text": "Hello"}}]}]})"},
        {"templates/B.json",
         R"({"name": "B", "components": [{"type": "LevelObjective", "fields": {"line": "Go on"}}]})"},
        {"strings/en.json", R"({"language": "en", "strings": {"Hello": "Hello", "Go on": "Go on"}})"},
        {"strings/de.json", R"({"language": "de", "strings": {"Hello": "Hallo"}})"},
    });
    EXPECT_EQ(LanguageSwitch::check(content.dir()),
              (std::vector<std::string>{"strings/de.json: no text for \"Go on\" (templates/B.json)"}));
    content.write("strings/en.json", "{");
    const std::vector<std::string> faults = LanguageSwitch::check(content.dir());
    ASSERT_EQ(faults.size(), 2u);
    EXPECT_NE(faults[0].find("strings/en.json"), std::string::npos) << faults[0];
}

// A switch acts on the next frame on every text on screen, the HUD's buttons, the level's title
// and a reason the code wrote; what the code reads and every log line stay English.
TEST_F(Language, ASwitchChangesTheVisibleTextsButNotTheLogLines) {
    ASSERT_TRUE(load());
    engine.runFrames(1);
    EXPECT_EQ(shown("Main/VehicleControls/RaceButton/Caption"), "GO");
    EXPECT_EQ(shown("Dialogs/Objective/Box/Title"), "Level 1");

    PrefKeys::opt_language.set(1);
    engine.runFrames(1);
    EXPECT_EQ(shown("Main/VehicleControls/RaceButton/Caption"), "LOS");
    EXPECT_EQ(shown("Main/VehicleControls/Door/Caption"), "TÜR");
    EXPECT_EQ(shown("Dialogs/Objective/Box/Title"), "Level 1");
    EXPECT_EQ(shown("Dialogs/Objective/Box/Ok/Caption"), "OK");

    // The player confirms, picks the buttons and runs out of fuel.
    key(SDLK_RETURN);
    key(SDLK_3);
    auto& timer = *engine::GameObject::find("Hud/Timer")->getComponent<TimeerScript>();
    timer.sec = 0.5f;
    engine.runSeconds(2.0f);
    ASSERT_TRUE(hud("Dialogs/FailDialog")->activeSelf());
    EXPECT_EQ(shown("Dialogs/FailDialog/Box/Reason"), "Dein Tank ist leer!");
    EXPECT_EQ(hud("Dialogs/FailDialog/Box/Reason")->getComponent<engine::ui::Text>()->text(),
              "You are out of fuel!");
    EXPECT_EQ(shown("Dialogs/FailDialog/Box/Title"), "Level nicht geschafft");
    EXPECT_EQ(engine::Log::countLine("level Fail"), 1);
    for (const std::string& line : engine::Log::captured())
        for (const std::string& german : germanOnly())
            EXPECT_EQ(line.find(german), std::string::npos) << line;

    // Back to English at once, the fail dialog included.
    PrefKeys::opt_language.set(0);
    engine.runFrames(1);
    EXPECT_EQ(shown("Dialogs/FailDialog/Box/Reason"), "You are out of fuel!");
    EXPECT_EQ(shown("Main/VehicleControls/RaceButton/Caption"), "GO");
}

// An unknown language value or a missing table leaves the texts as written, with one line.
TEST_F(Language, AnUnknownLanguageOrAMissingTableKeepsTheTextsAsWritten) {
    ASSERT_TRUE(load());
    PrefKeys::opt_language.set(7);
    engine.runFrames(2);
    EXPECT_EQ(shown("Main/VehicleControls/RaceButton/Caption"), "GO");
    EXPECT_EQ(engine::Log::countLine("language: unknown opt_language 7; English"), 1);

    engine::GameObject::find("Notices")->getComponent<LanguageSwitch>()->stringsFolder = content.dir();
    PrefKeys::opt_language.set(1);
    engine.runFrames(2);
    EXPECT_EQ(shown("Main/VehicleControls/RaceButton/Caption"), "GO");
    int told = 0;
    for (const std::string& line : engine::Log::captured())
        told += line.rfind("language: ", 0) == 0 && line.find("de.json") != std::string::npos ? 1 : 0;
    EXPECT_EQ(told, 1);
}
