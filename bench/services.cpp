// Costs of the advert and analytics stand-ins that run every frame or on every event.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Input.h"
#include "engine/sdk/AdOverlay.h"
#include "engine/sdk/LocalAdNetwork.h"
#include "engine/sdk/LocalAnalytics.h"
#include "engine/sdk/Reachability.h"
#include "engine/sdk/ScriptedAdMediation.h"
#include "engine/ui/UiSystem.h"
#include "game/services/AdsManager.h"

using namespace engine::sdk;

namespace {

AdNetworkConfig instantNetwork() {
    AdNetworkConfig c;
    c.initDelaySeconds = 0.0f;
    for (AdFormatConfig* f : {&c.banner, &c.mrec, &c.interstitial, &c.rewarded, &c.appOpen}) {
        f->fillRate = 0.8f;
        f->loadDelayMin = 0.0f;
        f->loadDelayMax = 0.05f;
    }
    return c;
}

// One load request of each of `units` interstitial ad units, delivered over the next frames:
// what a burst of reloads after a reconnect costs the network per unit.
void BM_LocalNetworkLoadAndDeliver(benchmark::State& state) {
    engine::Log::setStdout(false);
    Reachability::force(NetworkReachability::ReachableViaLocalAreaNetwork);
    LocalAdNetwork net(instantNetwork());
    int delivered = 0;
    auto a = net.InterstitialLoaded.connect([&](std::string, AdInfo) { ++delivered; });
    auto b = net.InterstitialLoadFailed.connect([&](std::string, ErrorInfo) { ++delivered; });
    net.setSdkKey("key");
    net.initializeSdk();
    net.update(0.02f);
    const int units = static_cast<int>(state.range(0));
    std::vector<std::string> ids;
    for (int i = 0; i < units; ++i) ids.push_back("unit-" + std::to_string(i));
    for (auto _ : state) {
        for (const auto& id : ids) net.loadInterstitial(id);
        for (int f = 0; f < 4; ++f) net.update(0.02f);
        for (const auto& id : ids)
            if (net.isInterstitialReady(id)) net.showInterstitial(id, "", "");
        net.closeFullScreenAd();
        net.update(0.0f);
    }
    state.SetItemsProcessed(state.iterations() * units);
    benchmark::DoNotOptimize(delivered);
    Reachability::setProvider(nullptr);
}
BENCHMARK(BM_LocalNetworkLoadAndDeliver)->Arg(1)->Arg(16)->Arg(128);

// One frame with the advert overlay synced to a shown banner and MREC: the per-frame cost the
// services add to every scene.
void BM_OverlayFrame(benchmark::State& state) {
    engine::Log::setStdout(false);
    Reachability::force(NetworkReachability::ReachableViaLocalAreaNetwork);
    auto net = std::make_shared<LocalAdNetwork>(instantNetwork());
    engine::Engine eng;
    eng.addSubsystem(std::make_unique<engine::ui::UiSystem>());
    AdOverlay::create(net, nullptr);
    net->setSdkKey("key");
    net->initializeSdk();
    net->update(0.02f);
    net->createBanner("b", AdViewPosition::BottomCenter);
    net->createMRec("m", AdViewPosition::CenterLeft);
    net->showBanner("b");
    net->showMRec("m");
    for (int i = 0; i < 10; ++i) net->update(0.02f);
    for (auto _ : state) eng.runFrames(1);
    Reachability::setProvider(nullptr);
}
BENCHMARK(BM_OverlayFrame);

// The ads front's busiest call: an interstitial request from a screen, through the manager's
// checks and the splash sequence, to the network.
void BM_ShowInterstitialThroughTheManager(benchmark::State& state) {
    engine::Log::setStdout(false);
    auto sdk = std::make_shared<ScriptedAdMediation>();
    AdMediation::install(sdk);
    engine::Engine eng;
    auto* o = engine::GameObject::create("Adsmanager");
    auto& ads = o->addComponent<AdsManager>();
    ads.applovin_Interstitial_Id = {"inter-0"};
    ads.isShowLoadingAdSplash = false;
    sdk->readyInterstitials.insert("inter-0");
    for (auto _ : state) {
        ads.ShowInterstitial();
        sdk->calls.clear();
    }
    AdMediation::install(nullptr);
}
BENCHMARK(BM_ShowInterstitialThroughTheManager);

// One analytics event appended to analytics.jsonl (open, write, close each time).
void BM_AnalyticsEventToFile(benchmark::State& state) {
    const auto dir = std::filesystem::temp_directory_path() / "citybus-bench-analytics";
    std::filesystem::create_directories(dir);
    {
        LocalAnalytics analytics(dir);
        analytics.setAnalyticsCollectionEnabled(true);
        for (auto _ : state) analytics.logEvent("level_up", {{"level", std::int64_t{3}}});
        state.SetItemsProcessed(state.iterations());
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_AnalyticsEventToFile);

}  // namespace

BENCHMARK_MAIN();
