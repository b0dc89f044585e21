#include "engine/render/Model.h"

#include "engine/render/Models.h"

namespace engine {
namespace {

Color pick(Color chosen, Color fallback) { return chosen.a > 0.0f ? chosen : fallback; }
float pick(float chosen, float fallback) { return chosen > 0.0f ? chosen : fallback; }

}  // namespace

void Model::describe(Fields<Model>& f) {
    f.enumField("kind", &Model::kind, {"bus", "passenger", "car", "tree", "building", "signal_pole", "street_lamp"})
        .field("primary", &Model::primary)
        .field("secondary", &Model::secondary)
        .field("size", &Model::size)
        .field("height", &Model::height);
}

void Model::onAwake() {
    if (root_) return;
    GameObject* at = &gameObject();
    switch (kind) {
        case Kind::Bus: {
            models::BusLook look;
            look.body = pick(primary, look.body);
            look.stripe = pick(secondary, look.stripe);
            look.length = pick(size.x, look.length);
            look.width = pick(size.y, look.width);
            look.height = pick(size.z, look.height);
            root_ = models::bus(at, look);
            break;
        }
        case Kind::Passenger: {
            models::PassengerLook look;
            look.shirt = pick(primary, look.shirt);
            look.trousers = pick(secondary, look.trousers);
            look.height = pick(height, look.height);
            root_ = models::passenger(at, look);
            break;
        }
        case Kind::Car: {
            models::CarLook look;
            look.body = pick(primary, look.body);
            root_ = models::car(at, look);
            break;
        }
        case Kind::Tree: root_ = models::tree(at, pick(height, 6.0f)); break;
        case Kind::Building: {
            models::BuildingLook look;
            look.walls = pick(primary, look.walls);
            look.windows = pick(secondary, look.windows);
            if (size.x > 0 && size.y > 0 && size.z > 0) look.size = size;
            root_ = models::building(at, look);
            break;
        }
        case Kind::SignalPole: root_ = models::signalPole(at, pick(height, 4.5f)); break;
        case Kind::StreetLamp: root_ = models::streetLamp(at, pick(height, 7.0f)); break;
    }
}

}  // namespace engine
