/*
 * Switches a vehicle between simulated and asleep as the player's bus enters and leaves its
 * trigger. Both trigger handlers and the delayed ActiveNow() end in SetValues(), which changes the
 * body and the collected sounds together. ActiveNow() fills the sound list before its own call, so
 * that those sounds go off too.
 */
#include "game/traffic/TrafficControler.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "game/traffic/PlayerCheck.h"

void TrafficControler::describe(engine::Fields<TrafficControler>& fields) {
    fields.field("instance", &TrafficControler::instance)
        .field("audioSource", &TrafficControler::audioSource)
        .call("ActiveNow", &TrafficControler::ActiveNow)
        .call("SetValues", &TrafficControler::SetValues);
}

void TrafficControler::onStart() {
    instance = &gameObject();
    invoke("ActiveNow", kWakeDelay);
}

void TrafficControler::ActiveNow() {
    // Only the vehicle's own object: the sounds of its children (a horn on a child) stay as set.
    audioSource =
        instance ? instance->getComponents<engine::AudioSource>() : std::vector<engine::AudioSource*>{};
    SetValues(false);
}

void TrafficControler::SetValues(bool isActive) {
    // Falls back to its own object while `instance` is unset, as before onStart().
    engine::GameObject* vehicle = instance ? instance : &gameObject();
    // Inverted: a kinematic body is not moved by forces, so awake means false.
    if (auto* body = vehicle->getComponent<engine::Rigidbody>()) body->setIsKinematic(!isActive);
    for (engine::AudioSource* source : audioSource)
        if (source) source->setEnabled(isActive);
}

void TrafficControler::onTriggerEnter(engine::Collider& other) {
    if (isPlayerCollider(other)) SetValues(true);
}

void TrafficControler::onTriggerExit(engine::Collider& other) {
    if (isPlayerCollider(other)) SetValues(false);
}
