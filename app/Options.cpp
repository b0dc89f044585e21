/*
 * Turns the command line into an Options value by way of one table of flags. Each entry holds a
 * flag's name, its help and a function that checks the value and stores it. The parser finds the
 * entry for an argument, works out the value and calls that function; the help text is printed
 * from the same table, so a new flag needs a single entry. Parsing ends at the first error, and
 * what was stored until then is dropped.
 */
#include "app/Options.h"

#include <charconv>
#include <cmath>
#include <functional>
#include <sstream>

namespace app {
namespace {

// One row of the table. `name` includes the dashes and is compared whole. `expected` is only text:
// the limits themselves sit in `apply`, so the two have to be changed together.
struct Flag {
    const char* name;
    const char* argName;  // null: the flag takes no value
    const char* help;
    std::function<bool(Options&, const std::string&)> apply;  // false: bad value
    const char* expected = nullptr;  // the good values ("1..10"), shown in the help and the error
};

// Reads a whole decimal number within lo..hi, both included. `out` is written only on success,
// which lets --scene and --levels pass their option field directly and keep its default on a bad
// value.
bool toInt(const std::string& s, int& out, int lo, int hi) {
    int v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // from_chars stops at the first character it cannot use, so the end pointer is compared too:
    // "5x" gives 5 but stops before the x and is refused. Empty text and numbers too big for an
    // int come back as an error code, and a leading space or plus sign is not accepted.
    if (ec != std::errc() || p != s.data() + s.size() || v < lo || v > hi) return false;
    out = v;
    return true;
}

// A finite number, at least 0 (std::stof also takes "inf" and "nan": neither is a length).
bool toFloat(const std::string& s, float& out) {
    try {
        // std::stof reports how much it read: for "1.5s" that is 3 of 4 characters, so the text is
        // refused. It throws on text without a number and on values outside float's range
        // ("1e50"), which the catch turns into false.
        size_t used = 0;
        const float v = std::stof(s, &used);
        if (used != s.size() || !std::isfinite(v) || v < 0.0f) return false;
        out = v;
        return true;
    } catch (...) { return false; }
}

// Built on the first call and never changed after it, so the parser can keep pointers to its
// entries. The order here is the order of the help text. The entries without a value assign true
// and return that same true, so they cannot fail.
const std::vector<Flag>& flags() {
    static const std::vector<Flag> list = {
        {"--help", nullptr, "print this help and exit (also -h)",
         [](Options& o, const std::string&) { return o.help = true; }},
        {"--version", nullptr, "print the version and exit",
         [](Options& o, const std::string&) { return o.version = true; }},
        {"--headless", nullptr, "no window, no GPU, silent audio; fixed 0.02 s steps as fast as possible",
         [](Options& o, const std::string&) { return o.headless = true; }},
        {"--frames", "N", "run N frames, then exit",
         [](Options& o, const std::string& v) {
             int n = 0;
             // 0 is a good value and differs from leaving the flag out, which keeps `frames`
             // empty.
             if (!toInt(v, n, 0, 1 << 30)) return false;
             o.frames = n;
             return true;
         },
         "0..1073741824"},
        {"--seconds", "S", "run S seconds of game-clock time, then exit",
         [](Options& o, const std::string& v) {
             float s = 0;
             // toFloat() lets 0 through, so it is refused here.
             if (!toFloat(v, s) || s <= 0.0f) return false;
             o.seconds = s;
             return true;
         },
         "a number of seconds above 0"},
        {"--data-dir", "DIR", "the save data folder (default $XDG_DATA_HOME/citybus)",
         [](Options& o, const std::string& v) {
             // An empty value can get this far as "--data-dir=", or as an empty argument after the
             // flag.
             if (v.empty()) return false;
             o.dataDir = v;
             return true;
         }},
        {"--content-dir", "DIR",
         "the game's content (default share/citybus/content beside the program's folder)",
         [](Options& o, const std::string& v) {
             if (v.empty()) return false;
             o.contentDir = v;
             return true;
         }},
        {"--seed", "N", "seed of the game's random source",
         [](Options& o, const std::string& v) {
             unsigned long long n = 0;
             // Parsed apart from toInt() because a seed may use the full unsigned 64-bit range.
             // For an unsigned type from_chars takes no minus sign, so "-1" is an error and does
             // not wrap round to a huge seed.
             auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
             if (ec != std::errc() || p != v.data() + v.size()) return false;
             o.seed = n;
             return true;
         },
         "a whole number, 0 or more"},
        {"--log", "FILE", "also append every game log line, uncollapsed, to FILE",
         [](Options& o, const std::string& v) {
             if (v.empty()) return false;
             o.logFile = v;
             return true;
         }},
        {"--scene", "N",
         "start at scene N: 0 start-up, 1 main menu, 2 mode choice, 3 level map, 4 garage, 5 level",
         [](Options& o, const std::string& v) { return toInt(v, o.scene, 0, 5); }, "0..5"},
        {"--level", "N", "career level to set up with --scene 5",
         [](Options& o, const std::string& v) {
             int n = 0;
             if (!toInt(v, n, 1, 10)) return false;
             o.level = n;
             return true;
         },
         "1..10"},
        {"--bus", "I", "bus to choose with --scene 5",
         [](Options& o, const std::string& v) {
             int n = 0;
             if (!toInt(v, n, 0, 4)) return false;
             o.bus = n;
             return true;
         },
         "0..4"},
        {"--free-ride", nullptr, "choose the free ride instead of the career",
         [](Options& o, const std::string&) { return o.freeRide = true; }},
        {"--screenshot", "FILE.png", "after the last frame, save the window to FILE.png",
         [](Options& o, const std::string& v) {
             if (v.empty()) return false;
             o.screenshot = v;
             return true;
         }},
        {"--print-prefs", nullptr, "print every stored preference as `key type value` and exit",
         [](Options& o, const std::string&) { return o.printPrefs = true; }},
        {"--print-key-table", nullptr,
         "print the default keys and gamepad buttons as a Markdown table and exit",
         [](Options& o, const std::string&) { return o.printKeyTable = true; }},
        {"--check-content", nullptr, "validate every scene and template; exit 0 when clean, else 2",
         [](Options& o, const std::string&) { return o.checkContent = true; }},
        {"--dump-scene", "N", "print the loaded tree of scene N as JSON and exit",
         [](Options& o, const std::string& v) {
             int n = 0;
             if (!toInt(v, n, 0, 1000)) return false;
             o.dumpScene = n;
             return true;
         },
         "0..1000"},
        {"--render-scale", "S", "draw the 3D view at S of the window's pixels, for slow GPUs",
         [](Options& o, const std::string& v) {
             float f = 0;
             // Both ends are allowed, and both are exact as floats, so "0.25" and "1" pass the
             // comparison.
             if (!toFloat(v, f) || f < 0.25f || f > 1.0f) return false;
             o.renderScale = f;
             return true;
         },
         "0.25..1"},
        {"--network", "STATE", "act as if the network were in STATE",
         [](Options& o, const std::string& v) {
             // The match is exact and case-sensitive: "WiFi" is a bad value.
             if (v != "offline" && v != "wifi" && v != "carrier" && v != "other") return false;
             o.network = v;
             return true;
         },
         "offline, wifi, carrier or other"},
        {"--autoplay", "MODE", "the autopilot plays the career (from the stored progress) or the free ride",
         [](Options& o, const std::string& v) {
             if (v != "career" && v != "free-ride") return false;
             o.autoplay = v;
             return true;
         },
         "career or free-ride"},
        {"--levels", "N", "career levels the autopilot plays in a row, default 1",
         [](Options& o, const std::string& v) { return toInt(v, o.levels, 1, 100); }, "1..100"},
        {"--report", "FILE", "write the autopilot's results to FILE as JSON",
         [](Options& o, const std::string& v) {
             if (v.empty()) return false;
             o.report = v;
             return true;
         }},
        {"--record", "FILE", "record the run's inputs and state checks to FILE, to play back with --replay",
         [](Options& o, const std::string& v) {
             if (v.empty()) return false;
             o.record = v;
             return true;
         }},
        {"--replay", "FILE",
         "play back a recorded run, checking its state every second (P pause, N step, Up/Down speed)",
         [](Options& o, const std::string& v) {
             if (v.empty()) return false;
             o.replay = v;
             return true;
         }},
        {"--show-fps", nullptr,
         "show the frame-time readout in the level (the setting \"showfps\" 1 does too)",
         [](Options& o, const std::string&) { return o.showFps = true; }},
    };
    return list;
}

// A value given as the next argument that is itself a flag ("--data-dir --headless") is a
// missing value, not a path; --data-dir=--odd-name still takes it.
bool looksLikeFlag(const std::string& v) { return v.rfind("--", 0) == 0 || v == "-h"; }

std::string badValue(const Flag& flag, const std::string& value) {
    std::string line = "bad value for " + std::string(flag.name) + ": " + value;
    if (flag.expected) line += std::string(" (expected ") + flag.expected + ")";
    return line;
}

}  // namespace

// Goes through the arguments once, from left to right. A flag given twice keeps its last value,
// since each `apply` overwrites the field. Flags are judged one by one, and no combination of them
// is checked here. `error` is set only when nullopt is returned.
std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string& error) {
    Options o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Only the first "=" splits, so a value may contain more of them: "--data-dir=a=b" gives
        // "a=b". For "--level=3" `eq` is 7, the name is "--level" and the value "3". With no "="
        // `eq` is npos, and substr(0, npos) below yields the whole argument.
        const size_t eq = arg.rfind("--", 0) == 0 ? arg.find('=') : std::string::npos;
        const std::string name = arg == "-h" ? "--help" : arg.substr(0, eq);
        const Flag* flag = nullptr;
        for (const Flag& f : flags())
            if (name == f.name) flag = &f;
        // Anything that is not a flag ends up here as well: the program takes no positional
        // arguments.
        if (!flag) {
            error = "unknown argument " + arg + " (see --help)";
            return std::nullopt;
        }
        std::string value;
        if (eq != std::string::npos) {
            if (!flag->argName) {
                error = name + " takes no value";
                return std::nullopt;
            }
            value = arg.substr(eq + 1);
        } else if (flag->argName) {
            // A single dash does not count as a flag, so "--level -3" takes "-3" as the value and
            // fails later as out of range, with the message that names the good values.
            if (i + 1 >= args.size() || looksLikeFlag(args[i + 1])) {
                error = name + " needs a value " + flag->argName;
                if (flag->expected) error += std::string(" (") + flag->expected + ")";
                return std::nullopt;
            }
            // Steps `i` past the value, or the next round would look it up as a flag.
            value = args[++i];
        }
        if (!flag->apply(o, value)) {
            error = badValue(*flag, value);
            return std::nullopt;
        }
    }
    return o;
}

// runReplay() also hands this text to BuildIdentity::of() when it checks which build made a
// recording.
std::string version() { return std::string("citybus ") + CITYBUS_VERSION; }

std::string usage() {
    std::ostringstream out;
    out << "usage: citybus [options]\n\nA city-bus driving game. Flags take their value as --flag VALUE or "
           "--flag=VALUE.\n\n";
    for (const Flag& f : flags()) {
        std::string left = std::string(f.name) + (f.argName ? std::string(" ") + f.argName : "");
        // Pads the flag column to 22 characters: "--help" is 6 long and gets 16 spaces. The
        // comparison comes before the subtraction because the sizes are unsigned and 22 minus a
        // longer length would wrap; a longer flag gets one space.
        out << "  " << left << std::string(left.size() < 22 ? 22 - left.size() : 1, ' ') << f.help;
        if (f.expected) out << " (" << f.expected << ")";
        out << "\n";
    }
    out << "\nenvironment:\n"
           "  CITYBUS_CONTENT_DIR   the game's content, when --content-dir is not given\n"
           "  CITYBUS_NETWORK       offline, wifi, carrier or other, when --network is not given\n"
           "  XDG_DATA_HOME         the save data goes to $XDG_DATA_HOME/citybus (default ~/.local/share)\n"
           "  XDG_STATE_HOME        the log of the last run is kept in $XDG_STATE_HOME/citybus/citybus.log\n"
           "                        (default ~/.local/state), the run before it in citybus.log.old\n"
           "  SDL_VIDEODRIVER       the window's video driver (offscreen: a window nobody sees)\n"
           "  SDL_AUDIODRIVER       the sound device's driver (dummy: silence)\n"
           "\nexit status: 0 when the run ended as asked, 2 on a bad argument or unreadable content.\n";
    return out.str();
}

}  // namespace app
