#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace engine {
class Engine;
}

namespace engine::sdk {

class LocalAdNetwork;
class LocalAnalytics;
class LocalReviewService;

/// The shipped game's outside services in one place: the local advert network (settings in
/// content/ads.json), analytics to analytics.jsonl and the rating prompt (pacing in
/// content/review.json), installed as the current services, pumped by the frame and drawn by
/// an AdOverlay. The adverts' and the prompt's full-screen overlays share one line, so they come
/// up one at a time. Headless runs close full-screen adverts and the prompt by themselves, since
/// nobody is there to press the close button.
struct LocalServices {
    std::shared_ptr<LocalAdNetwork> ads;
    std::shared_ptr<LocalAnalytics> analytics;
    std::shared_ptr<LocalReviewService> review;

    /// Call after the input and UI subsystems were added and before the first scene loads.
    static LocalServices install(Engine& engine, const std::string& contentDir,
                                 const std::filesystem::path& dataDir, bool headless);
    /// Puts the inert stand-ins back (the engine's end).
    static void uninstall();
};

}  // namespace engine::sdk
