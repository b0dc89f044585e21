#include "engine/sdk/Reachability.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

namespace engine::sdk {

namespace {
Reachability::Provider& provider() {
    static Reachability::Provider p;
    return p;
}

bool interfaceUp(const std::filesystem::path& dir) {
    std::ifstream in(dir / "operstate");
    std::string state;
    in >> state;
    return state == "up";
}
}  // namespace

NetworkReachability Reachability::current() {
    if (provider()) return provider()();
    return scanInterfaces();
}

void Reachability::setProvider(Provider p) { provider() = std::move(p); }

void Reachability::force(NetworkReachability value) {
    provider() = [value] { return value; };
}

NetworkReachability Reachability::scanInterfaces() {
    std::error_code ec;
    bool lan = false;
    bool carrier = false;
    for (const auto& entry : std::filesystem::directory_iterator("/sys/class/net", ec)) {
        const std::string name = entry.path().filename().string();
        if (name == "lo" || !interfaceUp(entry.path())) continue;
        if (name.rfind("wwan", 0) == 0 || name.rfind("ppp", 0) == 0 || name.rfind("rmnet", 0) == 0)
            carrier = true;
        else
            lan = true;
    }
    if (lan) return NetworkReachability::ReachableViaLocalAreaNetwork;
    if (carrier) return NetworkReachability::ReachableViaCarrierDataNetwork;
    return NetworkReachability::NotReachable;
}

}  // namespace engine::sdk
