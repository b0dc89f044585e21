#include "engine/sdk/LocalServices.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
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

int daysBetweenPrompts(const std::string& path) {
    std::ifstream in(path);
    if (!in) return kDefaultDaysBetweenPrompts;
    std::stringstream text;
    text << in.rdbuf();
    const nlohmann::json j = nlohmann::json::parse(text.str(), nullptr, false);
    if (j.is_discarded() || !j.is_object() || !j.contains("daysBetweenPrompts") ||
        !j["daysBetweenPrompts"].is_number_integer() || j["daysBetweenPrompts"].get<int>() < 0) {
        Log::error("review settings " + path + ": /daysBetweenPrompts: expected a whole number >= 0; using " +
                   std::to_string(kDefaultDaysBetweenPrompts));
        return kDefaultDaysBetweenPrompts;
    }
    return j["daysBetweenPrompts"].get<int>();
}

}  // namespace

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

void LocalServices::uninstall() {
    AdMediation::install(nullptr);
    Analytics::install(nullptr);
    ReviewService::install(nullptr);
}

}  // namespace engine::sdk
