#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// How the device reaches the internet, as the system's network interfaces tell it.
class Reachability {
public:
    enum class Status {
        Offline,  ///< no interface is up with an address
        Wifi,     ///< a local area network: wireless or cable
        Carrier,  ///< a mobile data modem (wwan, ppp)
        Other,    ///< up, but of another kind (a tunnel, an unknown link)
    };

    /// One network interface as the system describes it.
    struct Interface {
        std::string name;
        bool up = false;  ///< up and running
        bool loopback = false;
        bool hasAddress = false;  ///< an IPv4 or global IPv6 address
        int linkType = 0;         ///< /sys/class/net/NAME/type: 1 ethernet/wifi, 512 ppp, 65534 none
        bool wireless = false;    ///< /sys/class/net/NAME/wireless exists
        std::string devType;      ///< DEVTYPE of /sys/class/net/NAME/uevent ("wlan", "wwan", ...)
    };

    /// The status now: the forced one if set, else the environment's CITYBUS_NETWORK (one of
    /// the words of parse()), else read from the system's interfaces: again when the system
    /// tells of a change to its links or addresses (a netlink notice), or, where it cannot tell,
    /// after one second of the frame clock (Time::unscaledTime).
    [[nodiscard]] static Status status();
    /// Forces the answer (a setting or a command-line flag); nullopt reads the system again at
    /// the next ask.
    static void force(std::optional<Status> status);
    [[nodiscard]] static std::optional<Status> forced();

    /// The best way out among `interfaces`: a local network beats a carrier beats anything else.
    [[nodiscard]] static Status classify(const std::vector<Interface>& interfaces);
    /// The interfaces of this machine (getifaddrs and /sys/class/net).
    [[nodiscard]] static std::vector<Interface> systemInterfaces();

    /// "offline", "wifi", "carrier", "other" (the flag's words) and back; nullopt for others.
    [[nodiscard]] static std::optional<Status> parse(std::string_view word);
    [[nodiscard]] static std::string_view name(Status status);
};

}  // namespace engine
