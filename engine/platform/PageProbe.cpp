#include "engine/platform/PageProbe.h"

#include <utility>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace engine {
namespace {

std::function<std::string()>& probeFn() {
    static std::function<std::string()> fn;
    return fn;
}

}  // namespace

void PageProbe::set(std::function<std::string()> probe) { probeFn() = std::move(probe); }

std::string PageProbe::read() { return probeFn() ? probeFn()() : std::string(); }

}  // namespace engine

#ifdef __EMSCRIPTEN__
// Called by the page (Module.citybusProbe wraps it); the text stays valid until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* citybus_probe() {
    static std::string text;
    text = engine::PageProbe::read();
    return text.c_str();
}
#endif
