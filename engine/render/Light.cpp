/*
 * Registers the light's settings by name with Fields; a new member needs its own field call here
 * to be included.
 */
#include "engine/render/Light.h"

namespace engine {

void Light::describe(Fields<Light>& f) {
    f.field("color", &Light::color)
        .field("intensity", &Light::intensity)
        .field("shadows", &Light::shadows)
        .field("ambientSky", &Light::ambientSky)
        .field("ambientGround", &Light::ambientGround)
        .field("shadowStrength", &Light::shadowStrength);
}

}  // namespace engine
