#include "game/mission/ParkingAnimScript.h"

#include <array>

#include "engine/core/GameObject.h"

void ParkingAnimScript::describe(engine::Fields<ParkingAnimScript>& /*fields*/) {}

void ParkingAnimScript::onStart() { startSequence(blink()); }

void ParkingAnimScript::hideOnly(int part) {
    for (int i = 0; i < 3; ++i)
        if (engine::GameObject* c = gameObject().child(i)) c->setActive(i != part);
}

engine::Sequence ParkingAnimScript::blink() {
    static constexpr std::array<int, 4> kHidden{0, 1, 2, 1};
    // One sequence for ever (a new one each round would allocate its frame every cycle).
    for (;;) {
        for (int part : kHidden) {
            hideOnly(part);
            co_await engine::waitSeconds(kPhaseSeconds);
        }
    }
}
