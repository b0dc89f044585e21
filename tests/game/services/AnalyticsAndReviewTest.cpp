/*
 * Runs the analytics manager and the in-app review manager against scripted services that record
 * calls and answer only when a test tells them to. Each fixture installs its scripted service
 * before the manager exists, and in teardown destroys the engine before uninstalling the service.
 * A test calls the manager, completes or fails the pending check or request, then compares what
 * the script and the captured log recorded.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/sdk/Analytics.h"
#include "engine/sdk/ReviewService.h"
#include "engine/sdk/ScriptedAnalytics.h"
#include "engine/sdk/ScriptedReviewService.h"
#include "game/services/FireBaseManager.h"
#include "game/services/InAppReviewManager.h"

using engine::sdk::DependencyStatus;
using engine::sdk::ScriptedAnalytics;
using engine::sdk::ScriptedReviewService;

namespace {

class FireBaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::setStdout(false);
        engine::Log::beginCapture();
        // Installed before the manager is added, because the frame run below already asks this
        // service for its dependency check.
        engine::sdk::Analytics::install(analytics);
        manager = &engine::GameObject::create("Firebase")->addComponent<FireBaseManager>();
        eng->runFrames(1);  // its start asks for the dependency check
    }
    void TearDown() override {
        // The engine goes first, so the manager is destroyed while the scripted service is still
        // installed and the log still captured.
        eng.reset();
        engine::sdk::Analytics::install(nullptr);
        engine::Log::endCapture();
    }
    std::shared_ptr<ScriptedAnalytics> analytics = std::make_shared<ScriptedAnalytics>();
    std::unique_ptr<engine::Engine> eng = std::make_unique<engine::Engine>();
    FireBaseManager* manager = nullptr;
};

TEST_F(FireBaseTest, SilentUntilTheDependencyCheckSucceeds) {
    ASSERT_TRUE(analytics->checkAsked());
    manager->AnalyticsLevelComplete(3);
    EXPECT_TRUE(analytics->events().empty());
    EXPECT_FALSE(engine::Log::hasLine("Logging a level up event."));

    ASSERT_TRUE(analytics->completeCheck(DependencyStatus::Available));  // on a worker thread
    EXPECT_TRUE(manager->firebaseInitialized());
    EXPECT_EQ(analytics->logLevel(), engine::sdk::AnalyticsLogLevel::Debug);
    EXPECT_TRUE(analytics->collectionEnabled());

    manager->AnalyticsLevelComplete(10);
    manager->AnalyticsLevelStart(4);
    manager->AnalyticsProgress();
    const auto events = analytics->events();
    // Three, not four: the level 3 event sent before the check succeeded was dropped, not queued.
    // The assert also guards the indexing below.
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].name, "level_up");
    EXPECT_EQ(events[0].parameters[0].name, "level");
    EXPECT_EQ(std::get<std::int64_t>(events[0].parameters[0].value), 10);
    EXPECT_EQ(events[1].name, "level_start");
    // This is the float 0.4 widened to double. The exact comparison holds because the value is
    // stored as a double without rounding back to 0.4.
    EXPECT_EQ(std::get<double>(events[2].parameters[0].value), 0.4000000059604645);
    EXPECT_TRUE(engine::Log::hasLine("Logging a level up event."));
    EXPECT_TRUE(engine::Log::hasLine("Logging a level start event."));
}

TEST_F(FireBaseTest, UnavailableDependenciesWriteOneLineAndKeepEverythingSilent) {
    ASSERT_TRUE(analytics->completeCheck(DependencyStatus::UnavailableMissing));
    // Extra frames give a repeated report the chance to show up as a count above 1.
    eng->runFrames(3);
    EXPECT_EQ(engine::Log::countLine("Could not resolve all Firebase dependencies: UnavailableMissing"), 1);
    manager->AnalyticsLevelStart(1);
    manager->AnalyticsScore(5.0f);
    manager->ResetAnalyticsData();
    EXPECT_TRUE(analytics->events().empty());
    EXPECT_EQ(analytics->resets(), 0);
    EXPECT_FALSE(engine::Log::hasLine("Logging a level start event."));
}

TEST_F(FireBaseTest, ASecondManagerDestroysItself) {
    auto* second = &engine::GameObject::create("Firebase2")->addComponent<FireBaseManager>();
    // Checked before another frame runs, so the duplicate must mark itself destroyed while it is
    // being added, not in its start.
    EXPECT_TRUE(second->gameObject().destroyed());
    // Lets a frame pass over the destroyed duplicate; the shared instance pointer must still name
    // the first manager afterwards.
    eng->runFrames(1);
    EXPECT_EQ(FireBaseManager::instance, manager);
}

class ReviewTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::setStdout(false);
        engine::Log::beginCapture();
        engine::sdk::ReviewService::install(store);
        // The callback captures the fixture, so it reads `enabled` when the manager is built, not
        // when the template is registered. A test can therefore still change the flag before its
        // first call to instance().
        engine::Resources::registerTemplate("InAppReviewManager", [this](engine::GameObject*) {
            engine::World::Batch batch;
            auto* o = engine::GameObject::create("InAppReviewManager");
            o->addComponent<InAppReviewManager>().isEnable = enabled;
            return o;
        });
    }
    void TearDown() override {
        eng.reset();
        engine::Resources::clearTemplates();
        engine::sdk::ReviewService::install(nullptr);
        engine::Log::endCapture();
    }
    bool enabled = true;
    std::shared_ptr<ScriptedReviewService> store = std::make_shared<ScriptedReviewService>();
    std::unique_ptr<engine::Engine> eng = std::make_unique<engine::Engine>();
};

TEST_F(ReviewTest, FirstUseMakesTheManagerFromItsTemplateOnce) {
    InAppReviewManager* m = InAppReviewManager::instance();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(InAppReviewManager::instance(), m);
    EXPECT_EQ(engine::Log::countLine("instance created********"), 1);
    EXPECT_TRUE(m->gameObject().persistent());
}

TEST_F(ReviewTest, DisabledCreatesNoClient) {
    // Has to come before the first instance() call, which builds the manager and copies the flag
    // into it.
    enabled = false;
    InAppReviewManager::instance()->InAppReview();
    EXPECT_EQ(store->clientsCreated(), 0);
}

TEST_F(ReviewTest, EachRequestUsesItsOwnClientAndLaunchesOnlyOnSuccess) {
    InAppReviewManager* m = InAppReviewManager::instance();
    m->InAppReview();
    m->InAppReview();
    EXPECT_EQ(store->clientsCreated(), 2);
    EXPECT_EQ(store->requests(), 2);
    // Restarts the capture so that the line logged when the manager was created does not spoil the
    // empty-log check below.
    engine::Log::beginCapture();
    // Code 7 stands for a failed request and code 0 for a successful one. The two pending requests
    // are answered one by one, so launches stay at 0 after the first and reach 1 after the second.
    EXPECT_TRUE(store->completeNext(7));
    EXPECT_TRUE(engine::Log::captured().empty()) << "a failed request leaves no trace";
    EXPECT_EQ(store->launches(), 0);
    EXPECT_TRUE(store->completeNext(0));
    EXPECT_EQ(store->launches(), 1);
}

TEST_F(ReviewTest, RequestPendingWhenTheManagerGoesNeverCallsBack) {
    InAppReviewManager::instance()->InAppReview();
    // Resetting here is compatible with TearDown, where a second reset of the empty pointer does
    // nothing.
    eng.reset();  // the manager and its client go
    // False means that no pending request was left to answer, so the success code cannot lead to a
    // launch.
    EXPECT_FALSE(store->completeNext(0));
    EXPECT_EQ(store->launches(), 0);
}

}  // namespace
