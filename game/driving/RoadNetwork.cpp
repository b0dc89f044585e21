/*
 * Keeps the most recently woken network in one static pointer, so game code reaches its graph
 * through current() without holding a reference to the component. Waking registers the component
 * first and then reads its file, if one is named.
 */
#include "game/driving/RoadNetwork.h"

#include "engine/core/Log.h"
#include "game/driving/RoadGraph.h"

namespace {
RoadNetwork*& latest() {
    static RoadNetwork* network = nullptr;
    return network;
}
}  // namespace

void RoadNetwork::describe(engine::Fields<RoadNetwork>& f) { f.field("roadsFile", &RoadNetwork::roadsFile); }

const game::RoadGraph* RoadNetwork::current() { return latest() ? latest()->graph_.get() : nullptr; }

void RoadNetwork::onAwake() {
    latest() = this;
    if (!roadsFile.empty()) (void)load(roadsFile);
}

bool RoadNetwork::load(const std::string& file) {
    roadsFile = file;
    // Dropped before reading, so a failed load leaves no graph instead of the previous one.
    graph_.reset();
    engine::Result<game::RoadGraph> graph = game::RoadGraph::load(file);
    if (!graph) {
        engine::Log::error("roads: " + graph.error() + "; assisted steering is off");
        return false;
    }
    graph_ = std::make_shared<const game::RoadGraph>(std::move(graph).value());
    return true;
}

void RoadNetwork::onDestroy() {
    // A newer network may have registered since; destroying an older one must not unregister it.
    if (latest() == this) latest() = nullptr;
}
