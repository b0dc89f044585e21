/*
 * Turns its object about its local x axis by speed degrees per update.
 */
#include "game/mission/rotateTyres.h"

#include "engine/core/Transform.h"

void rotateTyres::describe(engine::Fields<rotateTyres>& fields) {
    fields.field("speed", &rotateTyres::speed);
}

void rotateTyres::onUpdate() { transform().rotate(engine::Vec3::right(), speed, engine::Space::Self); }
