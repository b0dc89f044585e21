#include "app/Options.h"

#include <charconv>
#include <functional>
#include <sstream>

namespace app {
namespace {

struct Flag {
    const char* name;
    const char* argName;   // null: the flag takes no value
    const char* help;
    std::function<bool(Options&, const std::string&)> apply;   // false: bad value
};

bool toInt(const std::string& s, int& out, int lo, int hi) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size() && out >= lo && out <= hi;
}

bool toFloat(const std::string& s, float& out) {
    try {
        size_t used = 0;
        out = std::stof(s, &used);
        return used == s.size() && out >= 0.0f;
    } catch (...) {
        return false;
    }
}

const std::vector<Flag>& flags() {
    static const std::vector<Flag> list = {
        {"--help", nullptr, "print this help and exit", [](Options& o, const std::string&) { return o.help = true; }},
        {"--headless", nullptr, "no window, no GPU, silent audio; fixed 0.02 s steps as fast as possible",
         [](Options& o, const std::string&) { return o.headless = true; }},
        {"--frames", "N", "run N frames, then exit",
         [](Options& o, const std::string& v) {
             int n = 0;
             if (!toInt(v, n, 0, 1 << 30)) return false;
             o.frames = n;
             return true;
         }},
        {"--seconds", "S", "run S seconds of game-clock time, then exit",
         [](Options& o, const std::string& v) {
             float s = 0;
             if (!toFloat(v, s)) return false;
             o.seconds = s;
             return true;
         }},
        {"--data-dir", "DIR", "the save data folder (default $XDG_DATA_HOME/citybus)",
         [](Options& o, const std::string& v) {
             if (v.empty()) return false;
             o.dataDir = v;
             return true;
         }},
        {"--seed", "N", "seed of the game's random source",
         [](Options& o, const std::string& v) {
             unsigned long long n = 0;
             auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
             if (ec != std::errc() || p != v.data() + v.size()) return false;
             o.seed = n;
             return true;
         }},
        {"--log", "FILE", "also write every game log line to FILE",
         [](Options& o, const std::string& v) {
             if (v.empty()) return false;
             o.logFile = v;
             return true;
         }},
        {"--scene", "N", "start at build index N (0..5)",
         [](Options& o, const std::string& v) { return toInt(v, o.scene, 0, 5); }},
        {"--level", "N", "career level to set up (1..10)",
         [](Options& o, const std::string& v) {
             int n = 0;
             if (!toInt(v, n, 1, 10)) return false;
             o.level = n;
             return true;
         }},
        {"--bus", "I", "bus to choose (0..4)",
         [](Options& o, const std::string& v) {
             int n = 0;
             if (!toInt(v, n, 0, 4)) return false;
             o.bus = n;
             return true;
         }},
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
        {"--check-content", nullptr, "validate every scene and template; exit 0 when clean, else 2",
         [](Options& o, const std::string&) { return o.checkContent = true; }},
        {"--dump-scene", "N", "print the loaded tree of build index N as JSON and exit",
         [](Options& o, const std::string& v) {
             int n = 0;
             if (!toInt(v, n, 0, 1000)) return false;
             o.dumpScene = n;
             return true;
         }},
        {"--render-scale", "S", "draw the 3D view at S of the window's pixels (0.25..1), for slow GPUs",
         [](Options& o, const std::string& v) {
             float f = 0;
             if (!toFloat(v, f) || f < 0.25f || f > 1.0f) return false;
             o.renderScale = f;
             return true;
         }},
        {"--network", "STATE", "act as if the network were offline, wifi, carrier or other",
         [](Options& o, const std::string& v) {
             if (v != "offline" && v != "wifi" && v != "carrier" && v != "other") return false;
             o.network = v;
             return true;
         }},
        {"--autoplay", "MODE", "the autopilot plays: career (from the stored progress) or free-ride",
         [](Options& o, const std::string& v) {
             if (v != "career" && v != "free-ride") return false;
             o.autoplay = v;
             return true;
         }},
        {"--levels", "N", "career levels the autopilot plays in a row (1..100, default 1)",
         [](Options& o, const std::string& v) { return toInt(v, o.levels, 1, 100); }},
        {"--report", "FILE", "write the autopilot's results to FILE as JSON",
         [](Options& o, const std::string& v) {
             if (v.empty()) return false;
             o.report = v;
             return true;
         }},
        {"--show-fps", nullptr,
         "show the frame-time readout in the level (the setting \"showfps\" 1 does too)",
         [](Options& o, const std::string&) { return o.showFps = true; }},
    };
    return list;
}

}  // namespace

std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string& error) {
    Options o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const Flag* flag = nullptr;
        for (const Flag& f : flags())
            if (a == f.name) flag = &f;
        if (!flag) {
            error = "unknown argument " + a + " (see --help)";
            return std::nullopt;
        }
        std::string value;
        if (flag->argName) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value " + flag->argName;
                return std::nullopt;
            }
            value = args[++i];
        }
        if (!flag->apply(o, value)) {
            error = "bad value for " + a + ": " + value;
            return std::nullopt;
        }
    }
    return o;
}

std::string usage() {
    std::ostringstream out;
    out << "usage: citybus [options]\n\nA city-bus driving game.\n\n";
    for (const Flag& f : flags()) {
        std::string left = std::string(f.name) + (f.argName ? std::string(" ") + f.argName : "");
        out << "  " << left << std::string(left.size() < 22 ? 22 - left.size() : 1, ' ') << f.help << "\n";
    }
    return out.str();
}

}  // namespace app
