/*
 * Keeps one optional name check per resource kind in a process-wide map, which setCheck() changes
 * and known() consults.
 */
#include "engine/scene_io/ResourceNames.h"

#include <map>

namespace engine {
namespace {
// A function-local static is built on first use, so a check can be installed even during static
// initialization.
std::map<ResourceKind, ResourceNames::Check>& checks() {
    static std::map<ResourceKind, ResourceNames::Check> c;
    return c;
}
}  // namespace

void ResourceNames::setCheck(ResourceKind kind, Check check) {
    // An empty function is erased rather than stored, because calling one would throw in known().
    if (check)
        checks()[kind] = std::move(check);
    else
        checks().erase(kind);
}

bool ResourceNames::known(ResourceKind kind, std::string_view name) {
    auto it = checks().find(kind);
    return it == checks().end() || it->second(name);
}

std::string ResourceNames::kindName(ResourceKind kind) {
    switch (kind) {
        case ResourceKind::Mesh:
            return "mesh";
        case ResourceKind::Material:
            return "material";
        case ResourceKind::AudioClip:
            return "audio clip";
        case ResourceKind::Font:
            return "font";
        case ResourceKind::Template:
            return "template";
        case ResourceKind::Texture:
            return "texture";
        case ResourceKind::Other:
            break;
    }
    return "resource";
}

}  // namespace engine
