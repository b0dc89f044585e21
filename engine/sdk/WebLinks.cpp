#include "engine/sdk/WebLinks.h"

#include "engine/core/Log.h"

namespace engine::sdk {

namespace {
WebLinks::Opener& opener() {
    static WebLinks::Opener o;
    return o;
}
bool webAddress(const std::string& url) { return url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0; }
}  // namespace

void WebLinks::open(const std::string& url) {
    if (!webAddress(url)) {
        Log::write("refused to open a non-web address: \"" + url + "\"");
        return;
    }
    if (opener())
        opener()(url);
    else
        Log::write("open web address: " + url);
}

void WebLinks::setOpener(Opener o) { opener() = std::move(o); }

}  // namespace engine::sdk
