/*
 * Puts process-wide values back to their starting state by calling each owner's own reset or
 * setter, from the core layer out to the outside services. It holds no state itself. Where a
 * starting value is spelled out here, it must agree with the owner's own default. A new class-wide
 * value needs a line in reset(), or it carries over from one test to the next.
 */
#include "engine/setup/ClassWideState.h"

#include "engine/audio/AudioBuses.h"
#include "engine/audio/AudioClips.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Assert.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/platform/Input.h"
#include "engine/platform/KeyboardTilt.h"
#include "engine/platform/Reachability.h"
#include "engine/platform/WindowOptions.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/ModelLibrary.h"
#include "engine/render/Quality.h"
#include "engine/sdk/AdMediation.h"
#include "engine/sdk/Analytics.h"
#include "engine/sdk/Reachability.h"
#include "engine/sdk/ReviewService.h"
#include "engine/sdk/WallClock.h"
#include "engine/sdk/WebLinks.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/Gui.h"
#include "engine/ui/StringTable.h"
#include "engine/ui/Text.h"
#include "engine/vehicle/MobileController.h"
#include "engine/vehicle/VehicleAudio.h"
#include "engine/vehicle/VehiclePreferences.h"

namespace engine {

namespace {
// What a fresh process starts with (the values each file initialises itself to).
constexpr std::uint64_t kFirstRandomSeed = 0x853c49e6748fea9bULL;
constexpr int kFirstQualityLevel = 3;
}  // namespace

void ClassWideState::reset() {
    ENGINE_ASSERT(!Engine::exists(), "class-wide state is reset only between engines");
    // core
    Time::reset();
    Random::seed(kFirstRandomSeed);
    Log::endCapture();
    Log::setStdout(true);
    Resources::clearTemplates();
    // prefs: the next use opens an empty in-memory store, as before any open
    Prefs::close();
    // platform
    Input::reset();
    KeyboardTilt::resetKeys();
    WindowOptions::reset();
    // This is the platform layer's Reachability; the one in sdk has a provider of its own, cleared
    // further down.
    Reachability::force(std::nullopt);
    // render
    Quality::set(kFirstQualityLevel);
    Quality::setRenderScale(1.0f);
    ModelLibrary::clear();
    // ui
    ui::Gui::clear();
    ui::Text::setTextScale(1.0f);
    ui::StringTable::setActive(nullptr);
    // An empty list replaces the last published one, so a test that draws nothing does not find an
    // earlier test's widgets.
    ui::DrawList empty;
    ui::publishDrawList(empty);
    // audio
    AudioClips::reset();
    AudioListener::setVolume(1.0f);
    AudioBuses::reset();
    // vehicle
    MobileController::setMode(MobileControllerMode::TouchScreen);
    VehiclePreferences::setSource({});
    VehicleAudio::setFactory({});
    // sdk: back to the stand-ins that do nothing
    sdk::AdMediation::install(nullptr);
    sdk::Analytics::install(nullptr);
    sdk::ReviewService::install(nullptr);
    sdk::Reachability::setProvider({});
    // Also drops a ManualClock's function, which holds a bare pointer to a clock that may already
    // be gone.
    sdk::WallClock::set({});
    // Clears the times of opened links too, so an address opened again in the next test is not
    // taken for a repeated press.
    sdk::WebLinks::setOpener({});
}

}  // namespace engine
