#include "engine/sdk/Analytics.h"

#include <array>

namespace engine::sdk {

namespace {

// Stands in when no service was installed: the dependency check never completes, so the game's
// analytics stay silent.
class NoAnalytics final : public Analytics {
public:
    void checkAndFixDependencies(DependencyCallback) override {}
    bool defaultApp() override { return false; }
    void setLogLevel(AnalyticsLogLevel) override {}
    void setAnalyticsCollectionEnabled(bool) override {}
    void logEvent(const std::string&) override {}
    void logEvent(const std::string&, const std::string&, double) override {}
    void logEvent(const std::string&, const std::vector<AnalyticsParameter>&) override {}
    void resetAnalyticsData() override {}
};

// A function-local static is built on first use, so the slot is ready even during another file's
// static initialisation.
std::shared_ptr<Analytics>& installed() {
    static std::shared_ptr<Analytics> service;
    return service;
}

// Indexed by the value of DependencyStatus, so the order must match the enum.
constexpr std::array<std::string_view, 5> kStatusNames = {
    "Available", "UnavailableDisabled", "UnavailableInvalid", "UnavailableMissing", "UnavailableOther"};

}  // namespace

std::string_view dependencyStatusName(DependencyStatus status) {
    const auto i = static_cast<size_t>(status);
    return i < kStatusNames.size() ? kStatusNames[i] : std::string_view("UnavailableOther");
}

Analytics::~Analytics() = default;

Analytics& Analytics::current() {
    auto& s = installed();
    if (!s) s = std::make_shared<NoAnalytics>();
    return *s;
}

void Analytics::install(std::shared_ptr<Analytics> service) { installed() = std::move(service); }

}  // namespace engine::sdk
