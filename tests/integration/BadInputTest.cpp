// Input the game and the autopilot read from outside, damaged: each gets one clear line and a
// safe end, never a crash or a hang.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "game/driving/RoadGraph.h"
#include "tests/support/RunGame.h"
#include "tests/support/TempFolder.h"

namespace {

// Gives balanced brackets, so nested(3) is "[[[]]]" and depth is the only thing a reader can
// object to. A negative depth would turn into a huge count in the cast.
std::string nested(int depth) {
    return std::string(static_cast<std::size_t>(depth), '[') +
           std::string(static_cast<std::size_t>(depth), ']');
}

// Repeats one street n times, with a comma before each but the first: manyStreets(2) is [["a",
// "b"],["a", "b"]].
std::string manyStreets(int n) {
    std::string s = "[";
    // The std::string around the comma makes + join text; two bare literals cannot be added.
    for (int i = 0; i < n; ++i) s += std::string(i ? "," : "") + R"(["a", "b"])";
    return s + "]";
}

TEST(RoadGraphInput, EachFaultIsOneLineNamingFilePointerAndWhat) {
    struct Case {
        const char* what;
        std::string text;
        std::string line;  // after "FILE: "
    };
    // Members without the outer braces, so that a case can add "levels" after them.
    const std::string two = R"("nodes": {"a": [0, 0], "b": [0, 120]}, "edges": [["a", "b"]])";
    // In the first case 84 characters precede the nested brackets and already open three levels.
    // The 62nd bracket, at column 146, therefore opens level 65, the first one past the limit.
    const Case cases[] = {
        // A recursive copy of a tree this deep used to overflow the autopilot's stack.
        {"nesting deep enough to overflow a recursive reader",
         "{" + two + R"(, "levels": [{"stops": )" + nested(100000) + "}]}",
         "invalid JSON: nesting deeper than 64 levels at line 1, column 146"},
        {"not JSON", "{\"nodes\": ", "invalid JSON: parse error at line 1, column 11"},
        {"no nodes", R"({"edges": []})", "/nodes: expected an object of named points"},
        {"a point that is no point", R"({"nodes": {"a": [0]}, "edges": []})", "/nodes/a: expected [x, z]"},
        {"a point out of the town", R"({"nodes": {"a": [0, 1e39]}, "edges": []})",
         "/nodes/a/1: expected a number within 100000 m"},
        {"a street to nowhere", R"({"nodes": {"a": [0, 0]}, "edges": [["a", "z"]]})",
         "/edges/0: unknown node 'z'"},
        {"a stop on a street to nowhere", "{" + two + R"(, "levels": [{"stops": [["a", "q"]]}]})",
         "/levels/0/stops/0: unknown node 'q'"},
        {"a level without stops", "{" + two + R"(, "levels": [{"bay": true}]})",
         "/levels/0/stops: expected a list"},
        {"more streets than any town",
         R"({"nodes": {"a": [0, 0], "b": [0, 120]}, "edges": )" + manyStreets(20000) + "}",
         "/edges: a list of 20000 elements: at most 16384 are taken"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempFolder dir;
        const std::string file = dir / "roads.json";
        // The unnamed stream closes at the end of this statement, so the text is on disk before
        // load reads it.
        std::ofstream(file) << c.text;
        const auto loaded = game::RoadGraph::load(file);
        EXPECT_FALSE(loaded);
        const std::string& error = loaded.error();
        // Compares only the start of the message, the 2 being for ": ", so a parser may add detail
        // after it.
        EXPECT_EQ(error.substr(0, file.size() + 2 + c.line.size()), file + ": " + c.line);
        // Covers the rest of the message too, which the prefix check leaves out.
        EXPECT_EQ(error.find('\n'), std::string::npos);
    }
}

TEST(RoadGraphInput, TheCommittedGraphLoads) {
    const auto g = game::RoadGraph::load(std::string(CITYBUS_SOURCE_DIR) + "/content/roads.json");
    // Must stop the test on failure, as the lines below dereference g.
    ASSERT_TRUE(g) << g.error();
    EXPECT_EQ(g->stopsOf(1).size(), 2u);
    EXPECT_FALSE(g->endsInBay(1));
}

// A report to a full disk was called written: the status said success.
TEST(AutopilotReport, AFullDiskIsAFailureWithALine) {
    test::TempFolder scratch;
    // On Linux /dev/full opens normally but fails writes with "no space left", so the error
    // appears only once the report's data is written out.
    const test::Outcome run = test::runGame(
        "--headless --autoplay career --frames 5 --data-dir '" + (scratch / "data") + "' --report /dev/full",
        scratch);
    EXPECT_EQ(run.status, 2) << run.err;
    EXPECT_NE(run.err.find("cannot write the report /dev/full"), std::string::npos) << run.err;
}

}  // namespace
