/*
 * Completes a level with the real service fronts in place and checks that the banner, the
 * interstitial and the review request arrive at the scripted network and review service.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/prefs/Prefs.h"
#include "engine/sdk/ReviewService.h"
#include "engine/sdk/ScriptedReviewService.h"
#include "game/menus/Constants.h"
#include "game/mission/GameCompleteScript.h"
#include "game/saved/PrefKeys.h"
#include "game/services/InAppReviewManager.h"
#include "tests/game/services/ServicesFixture.h"

namespace {

/// A level's completion, with the real fronts on the scripted network and review service.
class LevelEndingThroughTheFronts : public services_test::ServicesTest {};

TEST_F(LevelEndingThroughTheFronts, CompletionReachesTheAdNetworkAndTheReviewService) {
    auto review = std::make_shared<engine::sdk::ScriptedReviewService>();
    engine::sdk::ReviewService::install(review);
    engine::Prefs::openInMemory();
    startScene0();
    sdk->readyInterstitials.insert("inter-0");
    InAppReviewManager::instance()->isEnable = true;

    // 7 is odd, so this completion also asks for a review, and levelno moves on to 8.
    PrefKeys::levelno.set(7);
    auto& game = engine::GameObject::create("complete")->addComponent<GameCompleteScript>();
    eng().runFrames(1);
    game.LevelComplete();
    EXPECT_TRUE(sdk->called("showMRec mrec-0"));
    runSeconds(1.2f);  // the interstitial follows its splash in real time, the game frozen
    EXPECT_FALSE(sdk->callsStartingWith("showInterstitial inter-0").empty());
    EXPECT_EQ(review->requests(), 1);
    EXPECT_EQ(PrefKeys::levelno.get(), 8);
    // The installed review service and LevelOver are shared by the whole process, so both are put
    // back for whichever test runs next.
    engine::sdk::ReviewService::install(nullptr);
    Constants::LevelOver = false;
}

}  // namespace
