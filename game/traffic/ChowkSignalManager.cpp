#include "game/traffic/ChowkSignalManager.h"

#include <array>

#include "engine/core/GameObject.h"

namespace {

enum class Wait { Green, Yellow, Red };

struct Phase {
    std::array<ChowkSignalManager::Lamp, 4> lamps;
    Wait wait;
};

using L = ChowkSignalManager::Lamp;

// Arm 3 of a three-arm intersection is never touched.
constexpr std::array<Phase, 6> kThreeArm{{
    {{L::G, L::R, L::R, L::R}, Wait::Green},
    {{L::Y, L::Y, L::R, L::R}, Wait::Yellow},
    {{L::R, L::G, L::R, L::R}, Wait::Red},
    {{L::R, L::Y, L::Y, L::R}, Wait::Yellow},
    {{L::R, L::R, L::G, L::R}, Wait::Green},
    {{L::Y, L::R, L::Y, L::R}, Wait::Yellow},
}};

constexpr std::array<Phase, 8> kFourArm{{
    {{L::G, L::R, L::R, L::R}, Wait::Green},
    {{L::Y, L::Y, L::R, L::R}, Wait::Yellow},
    {{L::R, L::G, L::R, L::R}, Wait::Red},
    {{L::R, L::Y, L::Y, L::R}, Wait::Yellow},
    {{L::R, L::R, L::G, L::R}, Wait::Green},
    {{L::R, L::R, L::Y, L::Y}, Wait::Yellow},
    {{L::R, L::R, L::R, L::G}, Wait::Red},
    {{L::Y, L::R, L::R, L::Y}, Wait::Yellow},
}};

}  // namespace

void ChowkSignalManager::describe(engine::Fields<ChowkSignalManager>& fields) {
    fields.field("signalChowkType", &ChowkSignalManager::signalChowkType)
        .field("greenLightDelay", &ChowkSignalManager::greenLightDelay)
        .field("YellowLightDelay", &ChowkSignalManager::YellowLightDelay)
        .field("RedLightDelay", &ChowkSignalManager::RedLightDelay);
}

void ChowkSignalManager::onStart() { startSequence(StartSignal()); }

void ChowkSignalManager::showPhase(const Lamp* lamps, int arms) {
    for (int a = 0; a < arms; ++a) {
        engine::GameObject* arm = gameObject().child(a);
        if (!arm) continue;
        for (int l = 0; l < 3; ++l)
            if (engine::GameObject* lamp = arm->child(l)) lamp->setActive(l == lamps[a]);
    }
}

engine::Sequence ChowkSignalManager::StartSignal() {
    const bool threeArm = signalChowkType == 3;
    const int arms = threeArm ? 3 : 4;
    const Phase* phases = threeArm ? kThreeArm.data() : kFourArm.data();
    const int count = threeArm ? static_cast<int>(kThreeArm.size()) : static_cast<int>(kFourArm.size());
    // Round the phases for as long as the crossing lives, in this one sequence: starting a new
    // one for each round would allocate its frame every cycle.
    for (int p = 0;; p = (p + 1) % count) {
        showPhase(phases[p].lamps.data(), arms);
        // Delays are read at each wait, so a designer's change shows from the next phase on.
        const float seconds = phases[p].wait == Wait::Green    ? greenLightDelay
                              : phases[p].wait == Wait::Yellow ? YellowLightDelay
                                                               : RedLightDelay;
        co_await engine::waitSeconds(seconds);
    }
}
