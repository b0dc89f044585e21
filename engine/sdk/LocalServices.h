#pragma once

#include <filesystem>
#include <memory>
#include <optional>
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

    /// Longest pacing of the rating prompt a settings file may ask for (about 27 years).
    static constexpr int kMaxDaysBetweenPrompts = 10000;
    /// The days between rating prompts that the settings file `path` asks for; nullopt with
    /// `fault` set ("path: /daysBetweenPrompts: ...") when it cannot be used. A missing file
    /// is no fault: nullopt with `fault` empty.
    [[nodiscard]] static std::optional<int> readDaysBetweenPrompts(const std::string& path,
                                                                   std::string& fault);
};

}  // namespace engine::sdk
