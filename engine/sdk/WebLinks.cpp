#include "engine/sdk/WebLinks.h"

#include "engine/core/Log.h"
#include "engine/platform/UrlOpener.h"

namespace engine::sdk {

namespace {
WebLinks::Opener& opener() {
    static WebLinks::Opener o;
    return o;
}
}  // namespace

void WebLinks::open(const std::string& url) {
    if (!opener()) {
        (void)engine::openUrl(url);
        return;
    }
    if (!engine::isOpenableUrl(url)) {
        Log::write("refused to open a non-web address: \"" + url + "\"");
        return;
    }
    opener()(url);
}

void WebLinks::setOpener(Opener o) { opener() = std::move(o); }

}  // namespace engine::sdk
