/*
 * Builds the local advert, analytics and review services and connects them to the engine.
 * install() reads the settings, makes the objects, sets their headless timers, installs them as
 * current and then hands the same shared adverts and review objects to the frame pump and the
 * overlay drawing. uninstall() only resets what is current.
 */
#include "engine/sdk/LocalServices.h"

#include <system_error>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene_io/ContentLibrary.h"
#include "engine/scene_io/ErrorList.h"
#include "engine/scene_io/JsonDocument.h"
#include "engine/sdk/AdOverlay.h"
#include "engine/sdk/LocalAdNetwork.h"
#include "engine/sdk/LocalAnalytics.h"
#include "engine/sdk/LocalReviewService.h"
#include "engine/sdk/OverlayQueue.h"
#include "engine/sdk/SdkPump.h"

namespace engine::sdk {

namespace {

constexpr int kDefaultDaysBetweenPrompts = 30;
constexpr float kHeadlessAutoCloseSeconds = 1.0f;

// Falls back to 30 days for a missing file and for an unusable one, but logs only the second,
// since only then is the fault filled in.
int daysBetweenPrompts(const std::string& path) {
    std::string fault;
    if (const std::optional<int> days = LocalServices::readDaysBetweenPrompts(path, fault)) return *days;
    if (!fault.empty())
        Log::error("review settings " + fault + "; using " + std::to_string(kDefaultDaysBetweenPrompts));
    return kDefaultDaysBetweenPrompts;
}

}  // namespace

std::optional<int> LocalServices::readDaysBetweenPrompts(const std::string& path, std::string& fault) {
    fault.clear();
    std::error_code ec;
    // Also taken when the existence check itself fails: the error goes to ec, and fault stays
    // empty.
    if (!std::filesystem::exists(path, ec)) return std::nullopt;
    ErrorList errors;
    const std::unique_ptr<JsonDocument> doc = ContentLibrary::readFile(path, errors);
    if (!doc) {
        fault = errors.messages().front();
        return std::nullopt;
    }
    const Json days = doc->root().find("daysBetweenPrompts");
    // Checked before the narrowing cast to int, so a huge number is refused rather than cut down.
    // 0 and 10000 pass, 10001 does not.
    if (!days.isInteger() || days.isUnsigned() || days.integer() < 0 ||
        days.integer() > kMaxDaysBetweenPrompts) {
        fault = path + ": /daysBetweenPrompts: expected a whole number from 0 to " +
                std::to_string(kMaxDaysBetweenPrompts);
        return std::nullopt;
    }
    return static_cast<int>(days.integer());
}

LocalServices LocalServices::install(Engine& engine, const std::string& contentDir,
                                     const std::filesystem::path& dataDir, bool headless) {
    LocalServices s;
    // One line for every full-screen overlay of the run: they come up one at a time.
    auto overlays = std::make_shared<OverlayQueue>();
    s.ads = std::make_shared<LocalAdNetwork>(AdNetworkConfig::load(contentDir + "/ads.json"), overlays);
    s.analytics = std::make_shared<LocalAnalytics>(dataDir);
    s.review = std::make_shared<LocalReviewService>(dataDir, daysBetweenPrompts(contentDir + "/review.json"),
                                                    overlays);
    if (headless) {
        s.ads->setAutoClose(kHeadlessAutoCloseSeconds);
        s.review->setAutoDismiss(kHeadlessAutoCloseSeconds);
    }
    AdMediation::install(s.ads);
    Analytics::install(s.analytics);
    ReviewService::install(s.review);
    engine.addSubsystem(std::make_unique<SdkPump>(s.ads, s.review));
    AdOverlay::create(s.ads, s.review);
    return s;
}

// Drops only the installed references; a LocalServices still held keeps its three services alive.
void LocalServices::uninstall() {
    AdMediation::install(nullptr);
    Analytics::install(nullptr);
    ReviewService::install(nullptr);
}

}  // namespace engine::sdk
