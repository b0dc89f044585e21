#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/ComponentType.h"

namespace game {
class RoadGraph;
}

/// The city's road graph (content/roads.json) for the game's own use: assisted steering finds
/// the lane the bus is on and the streets on from it. Lives on a persistent object the
/// executable makes at start-up. A missing or broken file is one log line, and no graph
/// (assisted steering then does nothing).
class RoadNetwork final : public engine::Component {
public:
    static void describe(engine::Fields<RoadNetwork>& fields);

    /// The road graph file, content/roads.json of the content folder in use; read when the
    /// component wakes (from a scene file) or by load().
    std::string roadsFile;
    /// Reads `file` as the graph; false (one log line, no graph) when it cannot be read.
    bool load(const std::string& file);

    /// The graph of the newest awake network; null when there is none or its file was bad.
    [[nodiscard]] static const game::RoadGraph* current();

private:
    void onAwake() override;
    void onDestroy() override;
    std::shared_ptr<const game::RoadGraph> graph_;
};
