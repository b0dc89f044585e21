#pragma once

#include "engine/core/Component.h"
#include "engine/core/ComponentType.h"

/// On a station zone: switches on the passenger group of the bus in play (child vNo of the
/// zone's "passengers" child) when the scene starts.
class PassengersPAthSettig final : public engine::Component {
public:
    static void describe(engine::Fields<PassengersPAthSettig>& fields);

private:
    void onStart() override;
};
