/*
 * Answers from one replaceable provider function, or from the platform's status when that function
 * is empty.
 */
#include "engine/sdk/Reachability.h"

#include "engine/platform/Reachability.h"

namespace engine::sdk {

namespace {
Reachability::Provider& provider() {
    static Reachability::Provider p;
    return p;
}

NetworkReachability fromPlatform(engine::Reachability::Status status) {
    switch (status) {
        case engine::Reachability::Status::Offline:
            return NetworkReachability::NotReachable;
        case engine::Reachability::Status::Wifi:
            return NetworkReachability::ReachableViaLocalAreaNetwork;
        case engine::Reachability::Status::Carrier:
            return NetworkReachability::ReachableViaCarrierDataNetwork;
        case engine::Reachability::Status::Other:
            // Leaves the switch, so that a status outside the listed ones also ends up as Other.
            break;
    }
    return NetworkReachability::Other;
}
}  // namespace

NetworkReachability Reachability::current() {
    if (provider()) return provider()();
    return platform();
}

NetworkReachability Reachability::platform() { return fromPlatform(engine::Reachability::status()); }

// Replaces what force() set as well, since both write the same slot; an empty function undoes
// either.
void Reachability::setProvider(Provider p) { provider() = std::move(p); }

void Reachability::force(NetworkReachability value) {
    provider() = [value] { return value; };
}

}  // namespace engine::sdk
