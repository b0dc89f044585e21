#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/core/ComponentType.h"

namespace engine {

/// Which resource names exist, per kind, for the content checks. The subsystem that owns a kind
/// (meshes, materials, audio clips, fonts, textures) installs a check; a kind without one accepts
/// any name. Template names are checked against the template files (and registered builders).
class ResourceNames {
public:
    using Check = std::function<bool(std::string_view name)>;
    /// Installs (or, with an empty function, removes) the check for `kind`.
    static void setCheck(ResourceKind kind, Check check);
    /// True when `name` is a known resource of `kind` (or `kind` has no check).
    [[nodiscard]] static bool known(ResourceKind kind, std::string_view name);
    /// "mesh", "material", "audio clip", "font", "template", "texture", "resource".
    [[nodiscard]] static std::string kindName(ResourceKind kind);
};

}  // namespace engine
