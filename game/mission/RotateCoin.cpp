/*
 * Turns its object about its local z axis on each update; a time scale of 0 makes the angle 0.
 */
#include "game/mission/RotateCoin.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

void RotateCoin::describe(engine::Fields<RotateCoin>& fields) {
    fields.field("rotationvalue", &RotateCoin::rotationvalue);
}

void RotateCoin::onUpdate() {
    transform().rotate(engine::Vec3{0.0f, 0.0f, 1.0f}, rotationvalue * engine::Time::timeScale(),
                       engine::Space::Self);
}
