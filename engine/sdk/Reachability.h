#pragma once

#include <cstdint>
#include <functional>

namespace engine::sdk {

/// How the device reaches the network, in the terms the advert services use.
enum class NetworkReachability : std::uint8_t {
    NotReachable,
    ReachableViaCarrierDataNetwork,
    ReachableViaLocalAreaNetwork,
    Other,
};

/// The device's network reachability for the services: the platform's answer
/// (engine::Reachability, which a setting or flag can force), unless a test installed a
/// provider of its own.
class Reachability {
public:
    using Provider = std::function<NetworkReachability()>;

    /// Asks the installed provider, else the platform. Main thread.
    [[nodiscard]] static NetworkReachability current();
    /// The platform's answer, whatever provider is installed (a replay recorder asks it).
    [[nodiscard]] static NetworkReachability platform();
    /// Replaces the provider; an empty one asks the platform again.
    static void setProvider(Provider provider);
    /// Always answers `value` (tests).
    static void force(NetworkReachability value);
};

}  // namespace engine::sdk
