/*
 * Checks that translation tables load from JSON, that texts follow the active table, and that
 * numbered placeholders are filled. The active table and the log are static state, so the fixture
 * captures the log for tests to count what a lookup reports, and its teardown clears any table a
 * test installed. The loading tests write a temporary folder and read it back, while the text
 * tests switch tables under live components. The placeholder test needs neither engine nor log and
 * runs without the fixture.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/StringTable.h"
#include "engine/ui/Text.h"
#include "tests/engine/scene_io/TempContent.h"

using engine::ui::StringTable;
using engine::ui::Text;

namespace {

// The last entry swaps its placeholders, so filling by number differs from filling by position: 3
// and 10 must give "10: 3".
std::shared_ptr<const StringTable> german() {
    return std::make_shared<const StringTable>(
        "de", std::map<std::string, std::string, std::less<>>{
                  {"Paused", "Pause"}, {"Level {0}", "Level {0}"}, {"{0} of {1}", "{1}: {0}"}});
}

struct StringTableTest : ::testing::Test {
    // The engine member is constructed before this body runs, so anything it logs while starting
    // precedes the capture and stays out of the counts.
    StringTableTest() {
        engine::Log::setStdout(false);
        engine::Log::beginCapture();
    }
    // This body runs before the engine member is destroyed, so the table is cleared while the
    // engine still exists, and it runs even when an assertion ended the test early.
    ~StringTableTest() override {
        StringTable::setActive(nullptr);
        engine::Log::endCapture();
        engine::Log::setStdout(true);
    }
    engine::Engine engine;
};

}  // namespace

// A broken table is one line naming the file and the place, and no table.
TEST_F(StringTableTest, ABrokenFileIsOneLineAndNoTable) {
    struct Case {
        const char* text;
        const char* error;
    };
    // The first text lacks its closing brace and fails as syntax before any field is looked at.
    // "[]" is valid JSON but no object, and is reported as a missing language.
    const Case cases[] = {
        {"{\"language\": \"de\", \"strings\": [1]", "parse error"},
        {"[]", "/language: expected a language code"},
        {"{\"language\": \"\", \"strings\": {}}", "/language: expected a language code"},
        {"{\"language\": \"de\"}", "/strings: expected an object of texts"},
        {"{\"language\": \"de\", \"strings\": {\"GO\": 3}}", "/strings/GO: expected a string"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        test::TempContent dir(std::map<std::string, std::string>{{"de.json", c.text}});
        std::string error;
        EXPECT_FALSE(StringTable::load(dir.file("de.json"), error));
        EXPECT_NE(error.find("de.json"), std::string::npos) << error;
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos);
    }
    // A file that cannot be opened must name its path too, just as a malformed one does.
    std::string error;
    EXPECT_FALSE(StringTable::load("/no/such/folder/de.json", error));
    EXPECT_NE(error.find("/no/such/folder/de.json"), std::string::npos) << error;
}

TEST_F(StringTableTest, ATableReadsItsLanguageAndTexts) {
    test::TempContent dir(std::map<std::string, std::string>{
        {"de.json",
         R"({"language": "de", "name": "Deutsch", "strings": {"DOOR": "TÜR", "Paused": "Pause"}})"}});
    std::string error;
    const auto table = StringTable::load(dir.file("de.json"), error);
    ASSERT_TRUE(table) << error;
    EXPECT_EQ(table->language(), "de");
    EXPECT_EQ(table->name(), "Deutsch");
    EXPECT_EQ(table->lookup("DOOR"), "TÜR");
    EXPECT_EQ(table->lookup("Unknown"), "Unknown");
    EXPECT_EQ(table->sources(), (std::vector<std::string>{"DOOR", "Paused"}));
}

// What the player sees follows the table at once; what the code and the log read stays as
// written. A formatted text keeps its figures through the switch, in the order the language
// puts them.
TEST_F(StringTableTest, TextsFollowTheActiveTableAndKeepTheirSource) {
    engine::GameObject* o = engine::GameObject::create("t");
    Text& plain = o->addComponent<Text>();
    plain.setText("Paused");
    Text& level = engine::GameObject::create("l")->addComponent<Text>();
    level.setFormatted("{0} of {1}", {"3", "10"});
    Text& verbatim = engine::GameObject::create("v")->addComponent<Text>();
    verbatim.setText("Paused");
    verbatim.setTranslated(false);

    EXPECT_EQ(plain.shownText(), "Paused");
    EXPECT_EQ(level.shownText(), "3 of 10");
    // No frame runs between the switch and the checks, so shownText() has to follow the table
    // without waiting for an update.
    StringTable::setActive(german());
    EXPECT_EQ(plain.shownText(), "Pause");
    EXPECT_EQ(plain.text(), "Paused");
    EXPECT_EQ(level.shownText(), "10: 3");
    EXPECT_EQ(level.text(), "3 of 10");
    EXPECT_EQ(verbatim.shownText(), "Paused");
    level.setFormatted("{0} of {1}", {"4", "10"});
    EXPECT_EQ(level.shownText(), "10: 4");
    // The table has no entry for "42", so it is shown as assigned.
    plain.assignText("42");
    EXPECT_EQ(plain.shownText(), "42");
    // Without a table the source pattern returns with the latest figures: 4, set while German was
    // active, not the earlier 3.
    StringTable::setActive(nullptr);
    EXPECT_EQ(level.shownText(), "4 of 10");
}

// A text a table lacks is shown as written and told once, so that a missing entry shows up in
// a played run's log; texts without letters need none.
TEST_F(StringTableTest, AMissingTextIsShownAsWrittenAndToldOnce) {
    StringTable::setActive(german());
    for (int i = 0; i < 3; ++i) EXPECT_EQ(StringTable::translate("Resume"), "Resume");
    EXPECT_EQ(StringTable::translate("+1000"), "+1000");
    EXPECT_EQ(engine::Log::countLine("strings: no de text for \"Resume\""), 1);
    // One line in total also proves that "+1000" logged nothing.
    EXPECT_EQ(engine::Log::captured().size(), 1u);

    // A text that changes every frame stops being told once the count is reached.
    for (int i = 0; i < 100; ++i) (void)StringTable::translate("Frame " + std::to_string(i));
    // "Resume" already used one of the kMaxTold places, the first frames fill the others, and the
    // closing line is the extra one. This needs kMaxTold below the 101 distinct texts asked for.
    EXPECT_EQ(engine::Log::captured().size(), StringTable::kMaxTold + 1);
    EXPECT_EQ(engine::Log::countLine("strings: more de texts without an entry; no more are told"), 1);
}

TEST(StringTableFormat, PlaceholdersAreFilledAndOthersKept) {
    struct Case {
        const char* pattern;
        const char* out;
    };
    // With two arguments, {2} is out of range, {a} is no number and the last brace is never
    // closed, so all three stay as they are.
    const Case cases[] = {{"Reward in {0} s", "Reward in 7 s"},
                          {"{1}/{0}", "x/7"},
                          {"{2} stays, {a} too, {", "{2} stays, {a} too, {"},
                          {"", ""}};
    for (const Case& c : cases) {
        // Starting from "old" shows that the output is replaced, even by an empty pattern.
        std::string out = "old";
        StringTable::format(c.pattern, {"7", "x"}, out);
        EXPECT_EQ(out, c.out) << c.pattern;
    }
}
