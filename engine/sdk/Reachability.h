#pragma once

#include <cstdint>
#include <functional>

namespace engine::sdk {

/// How the device reaches the network.
enum class NetworkReachability : std::uint8_t {
    NotReachable,
    ReachableViaCarrierDataNetwork,
    ReachableViaLocalAreaNetwork,
    Other,
};

/// The device's network reachability. By default it looks at the system's network interfaces;
/// the platform layer, a command-line flag or a test can install a provider of its own.
class Reachability {
public:
    using Provider = std::function<NetworkReachability()>;

    /// Asks the installed provider (or the interface scan). Main thread.
    [[nodiscard]] static NetworkReachability current();
    /// Replaces the provider; an empty one restores the interface scan.
    static void setProvider(Provider provider);
    /// Always answers `value` (tests, the "--offline" style flags).
    static void force(NetworkReachability value);

    /// The interface scan: an interface other than loopback that is up counts as a local area
    /// network, one named like a modem ("wwan", "ppp") as carrier data.
    [[nodiscard]] static NetworkReachability scanInterfaces();
};

}  // namespace engine::sdk
