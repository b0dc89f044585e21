#include "engine/platform/Reachability.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#else
#include <ifaddrs.h>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#endif

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

#include "engine/core/Time.h"

namespace engine {
namespace {

constexpr int kArphrdEther = 1;
constexpr int kArphrdPpp = 512;

std::optional<Reachability::Status> forcedStatus;

#ifndef __EMSCRIPTEN__
// The system's last answer and the real time it was read at (Time::unscaledTime, seconds).
std::optional<double> readAt;
Reachability::Status lastRead = Reachability::Status::Offline;
// Reading the interfaces costs a netlink round trip and a dozen allocations, and an advert
// network asks before every load. Where the system tells of changes (ChangeWatch) the answer
// stands until one comes; else it is read again after this many seconds of the frame clock.
constexpr double kReread = 1.0;

// A netlink socket that the kernel tells of every change to the links and their addresses.
// While it has nothing to read, the last answer is still the system's.
class ChangeWatch {
public:
    ChangeWatch() {
        fd_ = ::socket(AF_NETLINK, SOCK_RAW | SOCK_NONBLOCK | SOCK_CLOEXEC, NETLINK_ROUTE);
        if (fd_ < 0) return;
        sockaddr_nl local{};
        local.nl_family = AF_NETLINK;
        local.nl_groups = RTMGRP_LINK | RTMGRP_IPV4_IFADDR | RTMGRP_IPV6_IFADDR;
        if (::bind(fd_, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0) {
            ::close(fd_);
            fd_ = -1;
        }
    }
    ~ChangeWatch() {
        if (fd_ >= 0) ::close(fd_);
    }
    ChangeWatch(const ChangeWatch&) = delete;
    ChangeWatch& operator=(const ChangeWatch&) = delete;

    [[nodiscard]] bool works() const { return fd_ >= 0; }

    /// Whether a change was told since the last call; takes the notices (into a fixed buffer).
    bool changed() {
        bool any = false;
        alignas(nlmsghdr) char buffer[4096];
        for (;;) {
            const ssize_t n = ::recv(fd_, buffer, sizeof buffer, MSG_DONTWAIT);
            if (n > 0) {
                any = true;
            } else if (n < 0 && errno == ENOBUFS) {
                any = true;  // more notices than the socket held: something changed
            } else if (!(n < 0 && errno == EINTR)) {
                return any;  // nothing more to read (or the socket failed: keep what we have)
            }
        }
    }

private:
    int fd_ = -1;
};

ChangeWatch& changeWatch() {
    static ChangeWatch watch;  // opened before the first read, so no change falls between
    return watch;
}

bool isGlobalAddress(const sockaddr* a) {
    if (!a) return false;
    if (a->sa_family == AF_INET) return true;
    if (a->sa_family != AF_INET6) return false;
    const auto* in6 = reinterpret_cast<const sockaddr_in6*>(a);
    // Link-local (fe80::/10) and loopback addresses do not lead anywhere.
    const unsigned char* b = in6->sin6_addr.s6_addr;
    if (b[0] == 0xfe && (b[1] & 0xc0) == 0x80) return false;
    return !IN6_IS_ADDR_LOOPBACK(&in6->sin6_addr);
}

int readLinkType(const std::filesystem::path& dir) {
    std::ifstream in(dir / "type");
    int type = 0;
    in >> type;
    return in ? type : 0;
}

std::string readDevType(const std::filesystem::path& dir) {
    std::ifstream in(dir / "uevent");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("DEVTYPE=", 0) == 0) return line.substr(8);
    return {};
}
#endif

bool startsWith(const std::string& s, std::string_view prefix) { return s.rfind(prefix, 0) == 0; }

bool isCarrier(const Reachability::Interface& i) {
    return i.devType == "wwan" || i.linkType == kArphrdPpp || startsWith(i.name, "wwan") ||
           startsWith(i.name, "rmnet") || startsWith(i.name, "ppp");
}

bool isLocalNetwork(const Reachability::Interface& i) {
    return i.wireless || i.devType == "wlan" || (i.linkType == kArphrdEther && !isCarrier(i));
}

}  // namespace

Reachability::Status Reachability::status() {
    if (forcedStatus) return *forcedStatus;
    if (const char* env = std::getenv("CITYBUS_NETWORK"))
        if (auto s = parse(env)) return *s;
#ifdef __EMSCRIPTEN__
    // The page's own view: navigator.onLine, and the Network Information API's kind of link
    // where the browser has it (0 offline, 1 wifi or ethernet, 2 cellular, 3 online otherwise).
    // clang-format off
    const int kind = EM_ASM_INT({
        if (!navigator.onLine) return 0;
        const c = navigator.connection;
        const t = c && c.type;
        if (t === 'wifi' || t === 'ethernet') return 1;
        if (t === 'cellular') return 2;
        return 3;
    });
    // clang-format on
    static constexpr Status kinds[] = {Status::Offline, Status::Wifi, Status::Carrier, Status::Other};
    return kinds[kind >= 0 && kind < 4 ? kind : 3];
#else
    const double now = Time::unscaledTime();
    if (ChangeWatch& watch = changeWatch(); watch.works()) {
        if (readAt && !watch.changed()) return lastRead;
    } else if (readAt && now >= *readAt && now - *readAt < kReread) {
        return lastRead;
    }
    lastRead = classify(systemInterfaces());
    readAt = now;
    return lastRead;
#endif
}

void Reachability::force(std::optional<Status> status) {
    forcedStatus = status;
#ifndef __EMSCRIPTEN__
    readAt.reset();  // the next answer is read afresh
#endif
}
std::optional<Reachability::Status> Reachability::forced() { return forcedStatus; }

Reachability::Status Reachability::classify(const std::vector<Interface>& interfaces) {
    bool lan = false, carrier = false, other = false;
    for (const Interface& i : interfaces) {
        if (!i.up || i.loopback || !i.hasAddress) continue;
        if (isLocalNetwork(i))
            lan = true;
        else if (isCarrier(i))
            carrier = true;
        else
            other = true;
    }
    if (lan) return Status::Wifi;
    if (carrier) return Status::Carrier;
    if (other) return Status::Other;
    return Status::Offline;
}

std::vector<Reachability::Interface> Reachability::systemInterfaces() {
#ifdef __EMSCRIPTEN__
    return {};  // a page sees no interfaces; status() asks the browser instead
#else
    std::map<std::string, Interface> byName;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return {};
    for (ifaddrs* a = list; a; a = a->ifa_next) {
        if (!a->ifa_name) continue;
        Interface& i = byName[a->ifa_name];
        i.name = a->ifa_name;
        i.up = (a->ifa_flags & IFF_UP) && (a->ifa_flags & IFF_RUNNING);
        i.loopback = (a->ifa_flags & IFF_LOOPBACK) != 0;
        i.hasAddress = i.hasAddress || isGlobalAddress(a->ifa_addr);
    }
    freeifaddrs(list);
    std::vector<Interface> out;
    std::error_code ec;
    for (auto& [name, i] : byName) {
        const std::filesystem::path dir = std::filesystem::path("/sys/class/net") / name;
        i.linkType = readLinkType(dir);
        i.wireless = std::filesystem::exists(dir / "wireless", ec);
        i.devType = readDevType(dir);
        out.push_back(i);
    }
    return out;
#endif
}

std::optional<Reachability::Status> Reachability::parse(std::string_view word) {
    if (word == "offline") return Status::Offline;
    if (word == "wifi") return Status::Wifi;
    if (word == "carrier") return Status::Carrier;
    if (word == "other") return Status::Other;
    return std::nullopt;
}

std::string_view Reachability::name(Status status) {
    switch (status) {
        case Status::Offline:
            return "offline";
        case Status::Wifi:
            return "wifi";
        case Status::Carrier:
            return "carrier";
        case Status::Other:
            return "other";
    }
    return "other";
}

}  // namespace engine
