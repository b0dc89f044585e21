#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine::sdk {

/// The outcome of the analytics service's dependency check.
enum class DependencyStatus : std::uint8_t {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailableOther
};
/// The status's name as the game logs it ("UnavailableMissing").
[[nodiscard]] std::string_view dependencyStatusName(DependencyStatus status);

enum class AnalyticsLogLevel : std::uint8_t { Verbose, Debug, Info, Warning, Error, Assert };

/// One named event parameter: a 64-bit integer, a double or a string.
struct AnalyticsParameter {
    std::string name;
    std::variant<std::int64_t, double, std::string> value;
};

/// The predefined event and parameter names.
namespace analytics_names {
inline constexpr std::string_view kEventLevelStart = "level_start";
inline constexpr std::string_view kEventLevelUp = "level_up";
inline constexpr std::string_view kEventLevelEnd = "level_end";
inline constexpr std::string_view kEventPostScore = "post_score";
inline constexpr std::string_view kEventAppOpen = "app_open";
inline constexpr std::string_view kParameterLevel = "level";
inline constexpr std::string_view kParameterScore = "score";
}  // namespace analytics_names

/// The analytics service the game codes against. Event calls come from the main thread; the
/// dependency check's completion may arrive on a worker thread, and the set-up calls made from
/// it (default app, log level, collection) are safe there.
class Analytics {
public:
    using DependencyCallback = std::function<void(DependencyStatus)>;

    Analytics() = default;
    Analytics(const Analytics&) = delete;
    Analytics& operator=(const Analytics&) = delete;
    virtual ~Analytics();

    /// The installed service; when none was installed, one that never finds its dependencies.
    [[nodiscard]] static Analytics& current();
    static void install(std::shared_ptr<Analytics> service);

    /// Checks (and fixes) the platform dependencies; `done` runs once, possibly on another thread.
    virtual void checkAndFixDependencies(DependencyCallback done) = 0;
    /// Obtains the default app instance; false when it cannot be made.
    virtual bool defaultApp() = 0;
    virtual void setLogLevel(AnalyticsLogLevel level) = 0;
    virtual void setAnalyticsCollectionEnabled(bool enabled) = 0;
    virtual void logEvent(const std::string& name) = 0;
    virtual void logEvent(const std::string& name, const std::string& parameter, double value) = 0;
    virtual void logEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) = 0;
    /// Forgets every event and identifier stored so far.
    virtual void resetAnalyticsData() = 0;
};

}  // namespace engine::sdk
