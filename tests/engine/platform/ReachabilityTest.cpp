/*
 * Checks how a list of network interfaces is reduced to one Status, and how a forced Status
 * overrides the system's answer. Classification is tested on made-up interfaces, so it does not
 * depend on the machine. The forced value is shared by the whole process, so the tests that set it
 * clear it with nullopt before they end.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/platform/Reachability.h"

using namespace engine;
using Status = Reachability::Status;
using If = Reachability::Interface;

namespace {

// Starts from an interface that counts as usable, up and with an address; the offline cases then
// spoil one property each.
If up(std::string name, int type, bool wireless = false, std::string devType = "") {
    If i;
    i.name = std::move(name);
    i.up = true;
    i.hasAddress = true;
    i.linkType = type;
    i.wireless = wireless;
    i.devType = std::move(devType);
    return i;
}

TEST(Reachability, ClassifiesTheBestWayOut) {
    If lo = up("lo", 772);
    lo.loopback = true;
    If downWifi = up("wlan0", 1, true);
    downWifi.up = false;
    If noAddress = up("eth0", 1);
    noAddress.hasAddress = false;
    const If wifi = up("wlp2s0", 1, true, "wlan");
    const If cable = up("enp3s0", 1);
    const If modem = up("wwan0", 1, false, "wwan");
    const If ppp = up("ppp0", 512);
    const If tunnel = up("tun0", 65534);

    struct Case {
        std::vector<If> interfaces;
        Status expected;
    };
    // Among usable interfaces Wifi beats Carrier and Carrier beats Other, even when listed later:
    // a tunnel in front loses to the modem or ppp behind it. A cable counts as Wifi.
    const Case cases[] = {
        {{}, Status::Offline},
        {{lo, downWifi, noAddress}, Status::Offline},
        {{lo, wifi}, Status::Wifi},
        {{cable}, Status::Wifi},
        {{modem}, Status::Carrier},
        {{ppp}, Status::Carrier},
        {{tunnel}, Status::Other},
        {{tunnel, modem, wifi}, Status::Wifi},
        {{tunnel, ppp}, Status::Carrier},
    };
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(Reachability::classify(cases[i].interfaces), cases[i].expected) << "case " << i;
}

TEST(Reachability, UnforcedStatusIsTheSystemsOwnAndStaysSo) {
    if (std::getenv("CITYBUS_NETWORK")) GTEST_SKIP() << "CITYBUS_NETWORK is set";
    Reachability::force(std::nullopt);
    const Status system = Reachability::classify(Reachability::systemInterfaces());
    EXPECT_EQ(Reachability::status(), system);
    EXPECT_EQ(Reachability::status(), system) << "the kept answer";
    Reachability::force(Status::Carrier);
    EXPECT_EQ(Reachability::status(), Status::Carrier);
    Reachability::force(std::nullopt);
    EXPECT_EQ(Reachability::status(), system) << "read again once the force is lifted";
}

TEST(Reachability, ForcedStatusWinsUntilCleared) {
    for (Status s : {Status::Offline, Status::Wifi, Status::Carrier, Status::Other}) {
        // The name of each status must parse back to the same status, while an unknown word gives
        // nullopt.
        EXPECT_EQ(Reachability::parse(Reachability::name(s)), s);
        Reachability::force(s);
        EXPECT_EQ(Reachability::status(), s);
    }
    EXPECT_EQ(Reachability::parse("lan"), std::nullopt);
    Reachability::force(std::nullopt);
    EXPECT_EQ(Reachability::forced(), std::nullopt);
}

}  // namespace
