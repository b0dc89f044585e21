#pragma once

#include <optional>
#include <string>
#include <vector>

namespace app {

/// What the command line asked for. Every flag is declared once in Options.cpp with its help.
struct Options {
    bool help = false;
    bool version = false;
    bool headless = false;
    std::optional<int> frames;              // run this many frames, then exit 0
    std::optional<float> seconds;           // run this many seconds of real (fixed-step) time
    std::optional<std::string> dataDir;     // the save data folder
    std::optional<std::string> contentDir;  // the game's content folder
    std::optional<unsigned long long> seed;
    std::optional<std::string> logFile;
    int scene = 0;             // build index to start at
    std::optional<int> level;  // career level to set up (1..10)
    std::optional<int> bus;    // bus index to choose
    bool freeRide = false;
    std::optional<std::string> screenshot;
    bool printPrefs = false;              // print the stored preferences and exit
    bool printKeyTable = false;           // print the default bindings (the README's table) and exit
    bool checkContent = false;            // validate every scene and template and exit
    std::optional<int> dumpScene;         // print the loaded tree of that build index and exit
    std::optional<float> renderScale;     // the 3D pass's fraction of the window's pixels, 0.25..1
    std::optional<std::string> network;   // force reachability: offline, wifi, carrier or other
    std::optional<std::string> autoplay;  // "career" or "free-ride": the autopilot plays
    int levels = 1;                       // career levels the autopilot plays
    std::optional<std::string> report;    // the autopilot's results as JSON
    bool showFps = false;                 // show the frame-time readout in this run
    std::optional<std::string> record;    // write the run's replay to this file
    std::optional<std::string> replay;    // play this replay back instead of playing
};

/// Parses argv. On a bad or unknown argument returns nullopt and sets `error` to one line.
[[nodiscard]] std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string& error);

/// "citybus VERSION", for --version.
[[nodiscard]] std::string version();

/// The --help text.
[[nodiscard]] std::string usage();

}  // namespace app
