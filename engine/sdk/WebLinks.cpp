#include "engine/sdk/WebLinks.h"

#include <map>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/UrlOpener.h"

namespace engine::sdk {

namespace {
WebLinks::Opener& opener() {
    static WebLinks::Opener o;
    return o;
}

// When each address was last opened (real seconds of the engine's clock). The game has a
// handful of links, so this stays small.
std::map<std::string, double>& lastOpened() {
    static std::map<std::string, double> at;
    return at;
}

// A second press on the same link while its browser is still coming up opens nothing more.
bool repeatedPress(const std::string& url) {
    const double now = Time::unscaledTime();
    auto [it, first] = lastOpened().try_emplace(url, now);
    const double since = now - it->second;
    // A clock that went back belongs to a new engine: nothing to repeat.
    if (!first && since >= 0.0 && since < WebLinks::kRepeatSeconds) return true;
    it->second = now;
    return false;
}
}  // namespace

void WebLinks::open(const std::string& url) {
    if (!opener()) {
        if (engine::isOpenableUrl(url) && repeatedPress(url)) return;
        (void)engine::openUrl(url);  // refuses anything else with its own line
        return;
    }
    if (!engine::isOpenableUrl(url)) {
        Log::write("refused to open a non-web address: \"" + url + "\"");
        return;
    }
    if (repeatedPress(url)) return;
    opener()(url);
}

void WebLinks::setOpener(Opener o) {
    opener() = std::move(o);
    lastOpened().clear();
}

}  // namespace engine::sdk
