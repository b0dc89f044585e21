#pragma once

#include <optional>
#include <string>

namespace engine {

class World;

/// The loaded object tree as JSON in the scene file format (templates expanded, every field of
/// every registered component with its value), so a dump loads back as the same tree.
class SceneDump {
public:
    /// Every object of `world` (persistent ones included), pretty-printed.
    [[nodiscard]] static std::string world(const World& world);
    /// `citybus --dump-scene N`: loads build index `buildIndex` of `contentDir` (into the running
    /// Engine, or a private one when none runs) and dumps it; nullopt when it cannot be loaded
    /// (the reasons are logged).
    [[nodiscard]] static std::optional<std::string> scene(const std::string& contentDir, int buildIndex);
};

}  // namespace engine
