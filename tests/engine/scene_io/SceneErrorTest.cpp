/*
 * Feeds broken JSON content to the scene loader and the content check, and compares the messages
 * that come back, which name a file, a JSON pointer and a reason. A table of broken scenes goes
 * through checkBad one by one: it writes the files to a temporary folder, opens a loader there and
 * returns what check() reports. Further tests cover how several faults are gathered and cut off,
 * and what a running engine keeps, returns and logs when a scene or template is refused. The last
 * ones run ContentCheck over whole folders. Log capture is process-wide, so it is opened just
 * around the failing calls.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/scene_io/ErrorList.h"
#include "engine/scene_io/SceneLoader.h"
#include "engine/setup/ContentCheck.h"
#include "tests/engine/scene_io/SceneTestComponents.h"
#include "tests/engine/scene_io/TempContent.h"

using test::TempContent;

namespace {

// One row of the table: a scene text with a single fault, any further files it needs, and the
// start of the one message expected for it.
struct BadCase {
    // Printed with a failed expectation, since all rows run inside the same test.
    const char* what;
    std::string scene;                         // scenes/Bad.json
    // Keyed by path relative to the content folder, as in "templates/Leaky.json". These are
    // written after the scene, so an entry with the same path as an existing file replaces it.
    std::map<std::string, std::string> extra;  // more files
    std::string message;                       // the first message starts with this; {scene} and {dir} expand
};

// The temporary folder is known only at run time, so the table holds placeholders and this puts
// the real paths in just before the comparison.
std::string expand(std::string s, const TempContent& c) {
    // Each search starts again from the front of the string until the key is gone, so a value must
    // not contain its own key or the loop would not end. Other braces, as in {"objects": [...]},
    // match neither key and stay as they are.
    for (auto [key, value] : {std::pair<std::string, std::string>{"{scene}", c.file("scenes/Bad.json")},
                              std::pair<std::string, std::string>{"{dir}", c.dir()}})
        for (size_t at; (at = s.find(key)) != std::string::npos;) s.replace(at, key.size(), value);
    return s;
}

// Wraps a fields object in a scene with one object A, so pointers in the messages start with
// /objects/0/components/0/fields. The text before the fields is 75 characters long and opens five
// levels, and the nesting case depends on both: `{"numbers": ` adds 12 characters and a sixth
// level, so the brackets start at column 88 on level 7, and the 59th, at column 146, is the first
// on level 65. Changing this text moves that column.
std::string probe(const std::string& fields) {
    return R"({"objects": [{"name": "A", "components": [{"type": "SceneProbe", "fields": )" + fields +
           "}]}]}";
}

// "1,1,...,1": `n` list elements.
std::string ones(int n) {
    // The first element is already in place, so the loop adds n - 1 more: n = 3 gives "1,1,1". The
    // table asks for 4097, one more than a list field takes.
    std::string s = "1";
    for (int i = 1; i < n; ++i) s += ",1";
    return s;
}

const std::vector<BadCase> kBadCases = {
    {"unknown component type",
     R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
     {},
     "{scene}: /objects/0/components/0/type: unknown component type 'Nope'"},
    {"unknown field",
     probe(R"({"sped": 1})"),
     {},
     "{scene}: /objects/0/components/0/fields/sped: unknown field 'sped' of SceneProbe"},
    {"wrong type",
     probe(R"({"speed": "fast"})"),
     {},
     "{scene}: /objects/0/components/0/fields/speed: wrong type: expected a number, got a string"},
    {"wrong vector size",
     probe(R"({"offset": [1, 2]})"),
     {},
     "{scene}: /objects/0/components/0/fields/offset: wrong type: expected [x, y, z], got a list of 2"},
    {"int out of range",
     probe(R"({"count": 3000000000})"),
     {},
     "{scene}: /objects/0/components/0/fields/count: number out of range for a 32-bit integer"},
    {"float in an int",
     probe(R"({"count": 1.5})"),
     {},
     "{scene}: /objects/0/components/0/fields/count: wrong type: expected an integer, got a number"},
    {"unknown enum name",
     probe(R"({"mode": "Fly"})"),
     {},
     "{scene}: /objects/0/components/0/fields/mode: unknown name 'Fly': expected one of Idle, Drive, Park"},
    {"bad colour",
     probe(R"({"tint": "#12345"})"),
     {},
     "{scene}: /objects/0/components/0/fields/tint: bad colour"},
    {"wrong list element",
     probe(R"({"numbers": [1, "two"]})"),
     {},
     "{scene}: /objects/0/components/0/fields/numbers/1: wrong type: expected an integer, got a string"},
    {"dangling reference",
     probe(R"({"target": "A/Missing"})"),
     {},
     "{scene}: /objects/0/components/0/fields/target: dangling reference: no object 'A/Missing'"},
    {"dangling reference in a list",
     probe(R"({"stops": ["A", "B"]})"),
     {},
     "{scene}: /objects/0/components/0/fields/stops/1: dangling reference: no object 'B'"},
    {"component not on the object",
     probe(R"({"marker": {"object": "A", "type": "SceneMarker"}})"),
     {},
     "{scene}: /objects/0/components/0/fields/marker: dangling reference: object 'A' has no component "
     "SceneMarker"},
    {"component of the wrong type",
     probe(R"({"marker": {"object": "A", "type": "SceneProbe"}})"),
     {},
     "{scene}: /objects/0/components/0/fields/marker: wrong type: field 'marker' of SceneProbe takes a "
     "SceneMarker, "
     "not a SceneProbe"},
    {"missing template",
     R"({"objects": [{"template": "Nowhere"}]})",
     {},
     "{scene}: /objects/0/template: missing template 'Nowhere'"},
    {"missing template as a resource",
     probe(R"({"spawn": "Ghost"})"),
     {},
     "{scene}: /objects/0/components/0/fields/spawn: missing template 'Ghost'"},
    {"duplicate names on a path",
     R"({"objects": [{"name": "A", "children": [{"name": "B"}, {"name": "B"}],
         "components": [{"type": "SceneProbe", "fields": {"target": "A/B"}}]}]})",
     {},
     "{scene}: /objects/0/components/0/fields/target: dangling reference: duplicate name 'B' under 'A' makes "
     "the path ambiguous"},
    {"unknown object key",
     R"({"objects": [{"nmae": "A"}]})",
     {},
     "{scene}: /objects/0/nmae: unknown key 'nmae' of an object"},
    {"override of a missing object",
     R"({"objects": [{"template": "Station", "overrides": [{"path": "Window"}]}]})",
     {},
     "{scene}: /objects/0/overrides/0/path: no object 'Window' in template 'Station'"},
    {"override of a missing component",
     R"({"objects": [{"template": "Station", "overrides": [{"path": "Door", "fields": {"SceneProbe": {"count": 1}}}]}]})",
     {},
     "{scene}: /objects/0/overrides/0/fields/SceneProbe: object 'Door' has no component SceneProbe"},
    {"template path leaving its instance",
     R"({"objects": [{"name": "Level"}, {"template": "Leaky"}]})",
     {{"templates/Leaky.json",
       R"({"name": "Leaky", "components": [{"type": "SceneProbe", "fields": {"target": "Level"}}]})"}},
     "{dir}/templates/Leaky.json: /components/0/fields/target: dangling reference: no object 'Level' (paths "
     "in a template "
     "start at its root 'Leaky')"},
    {"template containing itself",
     R"({"objects": [{"template": "Loop"}]})",
     {{"templates/Loop.json", R"({"name": "Loop", "children": [{"template": "Loop"}]})"}},
     "{dir}/templates/Loop.json: /children/0/template: template 'Loop' contains itself (Loop -> Loop)"},
    {"broken JSON",
     "{\"objects\": [\n  {\"name\": \"A\",,}\n]}",
     {},
     "{scene}: invalid JSON: parse error at line 2, column 16"},
    {"not a scene", "[1, 2]", {}, "{scene}: /: expected a scene {\"objects\": [...]}, got a list"},
    {"nesting deeper than any reader takes",
     probe(R"({"numbers": )" + std::string(70, '[') + std::string(70, ']') + "}"),
     {},
     "{scene}: invalid JSON: nesting deeper than 64 levels at line 1, column 146"},
    {"a list longer than a field takes",
     probe(R"({"numbers": [)" + ones(4097) + "]}"),
     {},
     "{scene}: /objects/0/components/0/fields/numbers: a list of 4097 elements: at most 4096 are taken"},
    {"a mass of 0",
     R"({"objects": [{"name": "A", "components": [{"type": "Rigidbody", "fields": {"mass": 0}}]}]})",
     {},
     "{scene}: /objects/0/components/0/fields/mass: out of range: 0 (expected above 0 and up to 1e+06)"},
    {"a negative mass",
     R"({"objects": [{"name": "A", "components": [{"type": "VehicleController", "fields": {"mass": -1}}]}]})",
     {},
     "{scene}: /objects/0/components/0/fields/mass: out of range: -1 (expected above 0 and up to 1e+06)"},
    {"a wheel of radius 0",
     R"({"objects": [{"name": "A", "components": [{"type": "VehicleController", "fields": {"wheelRadius": 0}}]}]})",
     {},
     "{scene}: /objects/0/components/0/fields/wheelRadius: out of range: 0 (expected above 0 and up to 5)"},
    {"a wheel of radius 3e38",
     R"({"objects": [{"name": "A", "components": [{"type": "VehicleController", "fields": {"wheelRadius": 3e38}}]}]})",
     {},
     "{scene}: /objects/0/components/0/fields/wheelRadius: out of range: 3e+38 (expected above 0 and up to "
     "5)"},
    {"a negative torque",
     R"({"objects": [{"name": "A", "components": [{"type": "VehicleController", "fields": {"engineTorque": -5}}]}]})",
     {},
     "{scene}: /objects/0/components/0/fields/engineTorque: out of range: -5 (expected 0 to 1e+06)"},
    {"a gear ratio of 0",
     R"({"objects": [{"name": "A", "components": [{"type": "VehicleController", "fields": {"gearRatios": [3, 0]}}]}]})",
     {},
     "{scene}: /objects/0/components/0/fields/gearRatios/1: out of range: 0 (expected above 0 and up to "
     "100)"},
    {"a collider of size 0",
     R"({"objects": [{"name": "A", "components": [{"type": "BoxCollider", "fields": {"size": [1, 0, 1]}}]}]})",
     {},
     "{scene}: /objects/0/components/0/fields/size/1: out of range: 0 (expected above 0 and up to 100000)"},
    {"control characters in a key",
     R"({"objects": [{"na\nme": "A"}]})",
     {},
     "{scene}: /objects/0/na?me: unknown key 'na?me'"},
};

// Returns the messages for one case. The content object belongs to the caller, who needs its paths
// afterwards to expand the expected text, and may pass it in again with another case, as the scene
// file is simply overwritten.
std::vector<std::string> checkBad(const BadCase& c, TempContent& content) {
    // Replaces the build list so that it names only the scene under test. All files are written
    // before the loader is opened on the folder.
    content.write("build.json", R"({"scenes": ["Bad"]})");
    content.write("scenes/Bad.json", c.scene);
    for (const auto& [path, text] : c.extra) content.write(path, text);
    auto loader = engine::SceneLoader::open(content.dir());
    // A loader that does not open comes back as a message too, so the caller's comparison fails
    // and prints the reason.
    if (!loader) return {"no loader: " + loader.error()};
    return loader.value()->check(content.file("scenes/Bad.json"));
}

}  // namespace

// Runs the whole table. The three checks per row are: one message and no follow-up errors, the
// expected beginning, and no line break inside it.
TEST(SceneErrors, EachFaultIsOneMessageNamingFilePointerAndWhat) {
    engine::Log::setStdout(false);
    for (const BadCase& c : kBadCases) {
        // A new folder for each row keeps the extra templates of one case, such as Loop.json, out
        // of the next.
        TempContent content({}, true);
        const std::vector<std::string> messages = checkBad(c, content);
        // This has to be fatal, as messages[0] is read below. The printed text tests for an empty
        // list itself, because it is built exactly when the size is wrong. A failure here also
        // ends the loop, so later rows do not run.
        ASSERT_EQ(messages.size(), 1u) << c.what << ": " << (messages.empty() ? "" : messages[0]);
        const std::string expected = expand(c.message, content);
        // Compares only as many characters as the table gives, so a row may leave out the tail of
        // a message, as "bad colour" does.
        EXPECT_EQ(messages[0].substr(0, expected.size()), expected) << c.what;
        EXPECT_EQ(messages[0].find('\n'), std::string::npos) << c.what;
    }
}

// One bad value must not hide the next ones, and a file full of faults must not flood the reader.
TEST(SceneErrors, AllFaultsComeTogetherUpToACap) {
    TempContent content({}, true);
    // The faults are a number as name, a number for the bool field flag, and an unknown template
    // on the second object. The message field stays empty because this test searches the list
    // itself.
    BadCase three{"three",
                  R"({"objects": [{"name": 5, "components": [{"type": "SceneProbe", "fields": {"flag": 1}}]},
                                            {"template": "Nowhere"}]})",
                  {},
                  ""};
    // The order is checked as well: the messages follow the document from the first object to the
    // second.
    std::vector<std::string> messages = checkBad(three, content);
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_NE(messages[0].find("/objects/0/name"), std::string::npos);
    EXPECT_NE(messages[1].find("/objects/0/components/0/fields/flag"), std::string::npos);
    EXPECT_NE(messages[2].find("/objects/1/template"), std::string::npos);

    std::string fields;
    // Builds "f0": 0, "f1": 0 and so on up to f39, which makes 40 unknown fields and so 40 faults.
    for (int i = 0; i < 40; ++i) fields += (i ? ", " : "") + ("\"f" + std::to_string(i) + "\": 0");
    BadCase many{"many", probe("{" + fields + "}"), {}, ""};
    messages = checkBad(many, content);
    // One entry beyond the cap is the closing line that counts the rest. With 40 faults and 15
    // left over, 25 are listed in full, so changing kDefaultCap means changing the text below.
    ASSERT_EQ(messages.size(), engine::ErrorList::kDefaultCap + 1);
    EXPECT_EQ(messages.back(), "... and 15 more errors");
}

// A refused scene must leave the engine as it was, whether the load is immediate or requested for
// the next frame.
TEST(SceneErrors, ABadFileLoadsNothingAndTheCurrentSceneStays) {
    engine::Log::setStdout(false);
    // Index 13 is just behind `{"objects": [`, so Early and X go in front of A and the fault sits
    // at /objects/1. Early is valid and carries a probe: if objects were made while the file is
    // still being read, its wake-up would show in the journal.
    TempContent content(
        {{"build.json", R"({"scenes": ["Good", "Bad"]})"},
         {"scenes/Good.json", R"({"objects": [{"name": "Home"}]})"},
         {"scenes/Bad.json",
          probe(R"({"label": "made"})")
              .insert(
                  13,
                  R"({"name": "Early", "components": [{"type": "SceneProbe"}]}, {"name": "X", "components": [{"type": "Nope"}]}, )")}});
    engine::Engine e;
    ASSERT_TRUE(engine::SceneLoader::install(e, content.dir()));
    ASSERT_TRUE(e.loadSceneNow(0));
    // The journal is shared by all probes, so it is emptied after the good scene has loaded.
    // Whatever is in it later comes from the refused one.
    test::SceneProbe::journal().clear();
    engine::Log::beginCapture();
    EXPECT_FALSE(e.loadSceneNow(1));
    // The request is carried out during the frame, so without runFrames the second refusal would
    // not be logged.
    e.requestSceneLoad(1);
    e.runFrames(1);
    engine::Log::endCapture();
    EXPECT_EQ(e.currentSceneIndex(), 0);
    ASSERT_EQ(e.world().roots().size(), 1u);
    EXPECT_EQ(e.world().roots()[0]->name(), "Home");
    EXPECT_TRUE(test::SceneProbe::journal().empty()) << "nothing of the bad file was made";
    EXPECT_TRUE(engine::Log::hasLine(content.file("scenes/Bad.json") +
                                     ": /objects/1/components/0/type: unknown component type 'Nope'"));
    // One line for the direct load and one for the requested load.
    EXPECT_EQ(engine::Log::countLine("cannot load scene 1 (Bad); staying in the current scene"), 2);
}

// A template that fails to read gives null and adds nothing to the world, and the log holds the
// reason as well as the refusal.
TEST(SceneErrors, BrokenTemplateInstantiatesToNullWithItsReasons) {
    engine::Log::setStdout(false);
    // An empty scene list is accepted by install, so a template can be tried without loading a
    // scene.
    TempContent content(
        {{"build.json", R"({"scenes": []})"},
         {"templates/Cracked.json",
          R"({"name": "Cracked", "components": [{"type": "SceneMarker", "fields": {"id": "x"}}]})"}});
    engine::Engine e;
    ASSERT_TRUE(engine::SceneLoader::install(e, content.dir()));
    engine::Log::beginCapture();
    EXPECT_EQ(engine::Resources::instantiate("Cracked"), nullptr);
    engine::Log::endCapture();
    EXPECT_TRUE(e.world().roots().empty());
    EXPECT_TRUE(
        engine::Log::hasLine(content.file("templates/Cracked.json") +
                             ": /components/0/fields/id: wrong type: expected an integer, got a string"));
    EXPECT_TRUE(engine::Log::hasLine("cannot make template Cracked"));
}

// Checks the unchanged fixture first, so that the single message afterwards can come only from the
// edit.
TEST(ContentCheck, AMisspeltFieldIsOneMessageWithFileAndPointer) {
    TempContent content({}, true);
    EXPECT_EQ(engine::ContentCheck::run(content.dir()), std::vector<std::string>{}) << "the fixture is clean";

    std::ifstream in(content.file("scenes/Town.json"));
    std::string town((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The 7 is the length of "speed" with both quotes. Only the first occurrence is replaced, and
    // the expected pointer relies on that one being in the first component of the second object.
    town.replace(town.find("\"speed\""), 7, "\"sped\"");
    content.write("scenes/Town.json", town);
    EXPECT_EQ(engine::ContentCheck::run(content.dir()),
              std::vector<std::string>{
                  content.file("scenes/Town.json") +
                  ": /objects/1/components/0/fields/sped: unknown field 'sped' of SceneProbe"});
}

// The lists are compared whole, so the order counts: build list, then scene, then template. Loose
// is checked although the build list does not name it, and no message is expected for Gone, which
// has no file here.
TEST(ContentCheck, ReportsTheBuildListTemplatesAndScenesOutsideIt) {
    TempContent content({{"build.json", R"({"scenes": ["Gone", "../up"], "extra": 1})"},
                         {"scenes/Loose.json", R"({"objects": [{"name": 1}]})"},
                         {"templates/Odd.json", R"({"name": "Odd", "active": "yes"})"}});
    const std::vector<std::string> m = engine::ContentCheck::run(content.dir());
    const std::vector<std::string> expected = {
        content.file("build.json") + ": /scenes/1: expected a scene name (no folders)",
        content.file("build.json") + ": /extra: unknown key 'extra'",
        content.file("scenes/Loose.json") + ": /objects/0/name: wrong type: expected a string, got a number",
        content.file("templates/Odd.json") + ": /active: wrong type: expected true or false, got a string",
    };
    EXPECT_EQ(m, expected);
}

TEST(ContentCheck, ReadsTheServiceSettingsWithTheSameErrorsAsScenes) {
    TempContent content({}, true);
    // The text before the brackets is 23 characters long and opens two levels, so the 63rd
    // bracket, at column 24 + 62 = 86, is the first on level 65.
    content.write("ads.json",
                  R"({"formats": {"banner": )" + std::string(80, '[') + std::string(80, ']') + "}}");
    content.write("review.json", R"({"daysBetweenPrompts": 1000000000000})");
    const std::vector<std::string> expected = {
        content.file("ads.json") + ": invalid JSON: nesting deeper than 64 levels at line 1, column 86",
        content.file("review.json") + ": /daysBetweenPrompts: expected a whole number from 0 to 10000",
    };
    EXPECT_EQ(engine::ContentCheck::run(content.dir()), expected);
    // Now ads.json parses but holds a value outside its range, and review.json is valid, so a
    // single message must remain.
    content.write("ads.json", R"({"formats": {"banner": {"fillRate": 2}}})");
    content.write("review.json", R"({"daysBetweenPrompts": 30})");
    EXPECT_EQ(engine::ContentCheck::run(content.dir()),
              std::vector<std::string>{content.file("ads.json") +
                                       ": /formats/banner/fillRate: must lie in 0.000000 .. 1.000000"});
}
