/*
 * Turns the running game into a row of numbers that a replay can check. `sample()` gathers
 * class-wide game state, the selected bus's pose and the fuel clock, which `timer()` finds and
 * caches until the world's structure version moves. Names and values are tied together by position
 * alone.
 */
#include "app/GameStateDigest.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/driving/TimeerScript.h"
#include "game/mission/BusWorking.h"
#include "game/mission/LevelManager.h"
#include "game/mission/VehicleManager.h"
#include "game/saved/PrefKeys.h"

namespace app {
namespace {

// Slot i names `d[i]` in `sample()` ("fuel" is slot 4), so the two must change together.
constexpr std::array<std::string_view, 13> kNames{"scene",     "level",  "cash",  "passengers", "fuel",
                                                  "timeScale", "bus.x",  "bus.y", "bus.z",      "bus.qx",
                                                  "bus.qy",    "bus.qz", "bus.qw"};

}  // namespace

std::span<const std::string_view> GameStateDigest::names() const { return kNames; }

const TimeerScript* GameStateDigest::timer() const {
    engine::World& world = engine::World::current();
    if (timerVersion_ != world.structureVersion()) {
        // Stored even when no clock is found: a scene without one is searched once per structure
        // change, not at each sample.
        timerVersion_ = world.structureVersion();
        timer_ = nullptr;
        for (const auto& root : world.roots())
            if (!timer_) timer_ = root->getComponentInChildren<TimeerScript>(true);
    }
    return timer_;
}

void GameStateDigest::sample(std::span<double> v) const {
    // Zeros to start with, so that without a selected bus slots 6 to 12 still hold a fixed value.
    std::array<double, kNames.size()> d{};
    d[0] = engine::Engine::current().currentSceneIndex();
    d[1] = LevelManager::LevelNumber;
    d[2] = PrefKeys::cash.get();
    d[3] = BusWorking::passengerSittingCount;
    const TimeerScript* t = timer();
    d[4] = t ? t->sec : 0.0;
    d[5] = engine::Time::timeScale();
    const VehicleManager* vm = VehicleManager::vehicleManager;
    if (const engine::GameObject* bus = vm ? vm->selectedVehicle : nullptr) {
        const engine::Vec3 p = bus->transform().position();
        const engine::Quat q = bus->transform().rotation();
        d[6] = p.x;
        d[7] = p.y;
        d[8] = p.z;
        d[9] = q.x;
        d[10] = q.y;
        d[11] = q.z;
        d[12] = q.w;
    }
    for (std::size_t i = 0; i < v.size() && i < d.size(); ++i) v[i] = d[i];
}

}  // namespace app
