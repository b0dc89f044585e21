/*
 * Describes a contact shadow's size, offset and strength by name, each with the range given for
 * it.
 */
#include "engine/render/ContactShadow.h"

namespace engine {

void ContactShadow::describe(Fields<ContactShadow>& f) {
    f.field("size", &ContactShadow::size)
        .range(0.1, 40.0)
        .field("offset", &ContactShadow::offset)
        .range(-100.0, 100.0)
        .field("strength", &ContactShadow::strength)
        .range(0.0, 1.0);
}

}  // namespace engine
