/*
 * Calls the option parser and the usage text in-process, with argument lists that leave out the
 * program name. Refused arguments are checked against the exact one-line message, accepted ones
 * against the fields they fill. The usage text then serves as the list of flags: each one that
 * starts a line there must also turn up in the manual page read from the source tree, so a flag
 * added to the help alone fails here.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/Options.h"

namespace {

struct BadArgs {
    std::vector<std::string> args;
    std::string error;
};

TEST(Options, BadArgumentsGetOneLineThatSaysWhatWasExpected) {
    // A dash does not by itself rule a word out as a value: --headless and -h leave the flag
    // before them without one, while -1 after --bus is taken as a number and refused by its range.
    const BadArgs cases[] = {
        {{"--data-dir", "--headless"}, "--data-dir needs a value DIR"},
        {{"--log", "-h"}, "--log needs a value FILE"},
        {{"--scene"}, "--scene needs a value N (0..5)"},
        {{"--level", "11"}, "bad value for --level: 11 (expected 1..10)"},
        {{"--level=0"}, "bad value for --level: 0 (expected 1..10)"},
        {{"--bus", "-1"}, "bad value for --bus: -1 (expected 0..4)"},
        {{"--seconds", "0"}, "bad value for --seconds: 0 (expected a number of seconds above 0)"},
        {{"--seconds", "inf"}, "bad value for --seconds: inf (expected a number of seconds above 0)"},
        {{"--seconds=nan"}, "bad value for --seconds: nan (expected a number of seconds above 0)"},
        {{"--render-scale", "2"}, "bad value for --render-scale: 2 (expected 0.25..1)"},
        {{"--network", "lan"}, "bad value for --network: lan (expected offline, wifi, carrier or other)"},
        {{"--headless=yes"}, "--headless takes no value"},
        {{"--no-such-flag"}, "unknown argument --no-such-flag (see --help)"},
        {{"-x"}, "unknown argument -x (see --help)"},
    };
    for (const BadArgs& c : cases) {
        std::string error;
        EXPECT_FALSE(app::parseOptions(c.args, error)) << c.args[0];
        EXPECT_EQ(error, c.error);
    }
}

TEST(Options, ShortHelpEqualsFormsAndValuesThatLookOdd) {
    std::string error;
    // Joined with '=', even a value that starts with dashes is taken whole; as a separate word it
    // would be read as the next flag.
    auto o = app::parseOptions({"-h", "--level=4", "--data-dir=--odd-name", "--frames", "0", "--seconds=0.5",
                                "--content-dir", "/c", "--version"},
                               error);
    ASSERT_TRUE(o) << error;
    EXPECT_TRUE(o->help);
    EXPECT_TRUE(o->version);
    EXPECT_EQ(o->level, 4);
    EXPECT_EQ(o->dataDir, "--odd-name");
    // Zero is a valid frame count, although --seconds refuses it.
    EXPECT_EQ(o->frames, 0);
    EXPECT_EQ(o->seconds, 0.5f);
    EXPECT_EQ(o->contentDir, "/c");
}

// Every flag in --help is in the manual page, and the help names the scenes and the variables.
TEST(Options, TheHelpAndTheManualPageAgree) {
    const std::string help = app::usage();
    for (const char* part : {"0 start-up", "1 main menu", "5 level", "(0..5)", "(1..10)",
                             "CITYBUS_CONTENT_DIR", "XDG_STATE_HOME", "--flag=VALUE"})
        EXPECT_NE(help.find(part), std::string::npos) << part;

    std::ifstream in(std::string(CITYBUS_SOURCE_DIR) + "/packaging/citybus.6");
    std::stringstream man;
    man << in.rdbuf();
    std::istringstream lines(help);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("  --", 0) != 0) continue;
        // For a line such as "  --level N" the space is found at 9, so 7 characters from index 2
        // give "--level".
        const std::string flag = line.substr(2, line.find(' ', 2) - 2);
        std::string roff;  // the manual page writes each '-' as "\-"
        for (char c : flag) roff += c == '-' ? std::string("\\-") : std::string(1, c);
        EXPECT_NE(man.str().find(roff), std::string::npos) << flag << " is not in packaging/citybus.6";
    }
}

}  // namespace
