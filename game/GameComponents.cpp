/*
 * Ties component classes to the text names by which scene data asks for them. The headers above
 * bring in the class definitions, and one function then makes a separate
 * engine::ComponentRegistry::add call for each listed class, with the type as template argument
 * and its spelling as a string. No component object is created in this function and no call uses
 * the result of another. The comments inside it group the calls by source folder; the folder is
 * not part of a registered name. A new component needs both its include and its add call.
 */
#include "game/GameComponents.h"

#include "engine/core/ComponentType.h"
#include "game/driving/CameraController.h"
#include "game/driving/ControlSchemeView.h"
#include "game/driving/FirstRunGuide.h"
#include "game/driving/GameControl.h"
#include "game/driving/HudBindings.h"
#include "game/driving/MapManager.h"
#include "game/driving/RoadNetwork.h"
#include "game/driving/SmoothFollow1.h"
#include "game/driving/SpeedoMeterWorking.h"
#include "game/driving/SteeringWheel.h"
#include "game/driving/TimeerScript.h"
#include "game/driving/VehicleStandardInput.h"
#include "game/menus/Constants.h"
#include "game/menus/FPSDisplay.h"
#include "game/menus/GameSettings.h"
#include "game/menus/LanguageSwitch.h"
#include "game/menus/LevelSelectionScript.h"
#include "game/menus/MainMenuScipt.h"
#include "game/menus/ModeSelection.h"
#include "game/menus/OptionsScreen.h"
#include "game/menus/SoundManager.h"
#include "game/menus/TextTyping.h"
#include "game/menus/vehicleSelection.h"
#include "game/mission/BusWorking.h"
#include "game/mission/GameCompleteScript.h"
#include "game/mission/HR_ExtraComponentHandling.h"
#include "game/mission/LevelManager.h"
#include "game/mission/LevelObjective.h"
#include "game/mission/ParkingAnimScript.h"
#include "game/mission/PassengerController.h"
#include "game/mission/PassengerDropMovement.h"
#include "game/mission/PassengersPAthSettig.h"
#include "game/mission/PathFinding.h"
#include "game/mission/RotateCoin.h"
#include "game/mission/VehicleManager.h"
#include "game/mission/WorldEdgeGuard.h"
#include "game/mission/characterMovement.h"
#include "game/mission/checkparking.h"
#include "game/mission/rotateTyres.h"
#include "game/saved/SaveFailedNotice.h"
#include "game/services/AdsManager.h"
#include "game/services/ApplovinCustomEvents.h"
#include "game/services/FireBaseManager.h"
#include "game/services/InAppReviewManager.h"
#include "game/services/SplashProgress.h"
#include "game/services/TestAds.h"
#include "game/traffic/ChowkSignalManager.h"
#include "game/traffic/DetectPlayerAhead.h"
#include "game/traffic/EnemyCars.h"
#include "game/traffic/TrafficControler.h"
#include "game/traffic/checkSignalForPlayer.h"

namespace game {

// Keeps no flag that it has run, so a second call would make every add again. The string is
// written by hand beside the type, so renaming a class means changing both here, and the scene
// data that uses the old name as well.
void registerComponents() {
    // driving/
    engine::ComponentRegistry::add<CameraController>("CameraController");
    engine::ComponentRegistry::add<ControlSchemeView>("ControlSchemeView");
    engine::ComponentRegistry::add<FirstRunGuide>("FirstRunGuide");
    // FirstRunGuide holds a pointer to this component, through which it reads the bus's input and
    // the door flag.
    engine::ComponentRegistry::add<GameControl>("GameControl");
    engine::ComponentRegistry::add<HudBindings>("HudBindings");
    engine::ComponentRegistry::add<MapManager>("MapManager");
    engine::ComponentRegistry::add<RoadNetwork>("RoadNetwork");
    // CameraController holds one of these in its smooth field and switches views by showing or
    // hiding the object it sits on.
    engine::ComponentRegistry::add<SmoothFollow1>("SmoothFollow1");
    engine::ComponentRegistry::add<SpeedoMeterWorking>("SpeedoMeterWorking");
    engine::ComponentRegistry::add<SteeringWheel>("SteeringWheel");
    // The doubled e is in the class name and the string alike; scene data has to spell it the same
    // way.
    engine::ComponentRegistry::add<TimeerScript>("TimeerScript");
    // GameControl looks for this type on the bus and writes the pedal and steering input into it.
    engine::ComponentRegistry::add<VehicleStandardInput>("VehicleStandardInput");

    // menus/
    engine::ComponentRegistry::add<Constants>("Constants");
    engine::ComponentRegistry::add<FPSDisplay>("FPSDisplay");
    engine::ComponentRegistry::add<GameSettings>("GameSettings");
    // Stands out of alphabetical order, which changes nothing about the name it is registered
    // under.
    engine::ComponentRegistry::add<OptionsScreen>("OptionsScreen");
    engine::ComponentRegistry::add<LevelSelectionScript>("LevelSelectionScript");
    // The string keeps the class's spelling, Scipt; correcting it here alone would leave scenes
    // that name the old one without a match.
    engine::ComponentRegistry::add<MainMenuScipt>("MainMenuScipt");
    engine::ComponentRegistry::add<ModeSelection>("ModeSelection");
    engine::ComponentRegistry::add<SoundManager>("SoundManager");
    engine::ComponentRegistry::add<TextTyping>("TextTyping");
    engine::ComponentRegistry::add<vehicleSelection>("vehicleSelection");

    // mission/
    engine::ComponentRegistry::add<BusWorking>("BusWorking");
    // The levelEnded signal of this class is what GameControl and FirstRunGuide listen to while
    // they are enabled.
    engine::ComponentRegistry::add<GameCompleteScript>("GameCompleteScript");
    engine::ComponentRegistry::add<HR_ExtraComponentHandling>("HR_ExtraComponentHandling");
    engine::ComponentRegistry::add<LevelManager>("LevelManager");
    engine::ComponentRegistry::add<LevelObjective>("LevelObjective");
    engine::ComponentRegistry::add<ParkingAnimScript>("ParkingAnimScript");
    engine::ComponentRegistry::add<PassengerController>("PassengerController");
    engine::ComponentRegistry::add<PassengerDropMovement>("PassengerDropMovement");
    engine::ComponentRegistry::add<PassengersPAthSettig>("PassengersPAthSettig");
    engine::ComponentRegistry::add<PathFinding>("PathFinding");
    engine::ComponentRegistry::add<RotateCoin>("RotateCoin");
    engine::ComponentRegistry::add<VehicleManager>("VehicleManager");
    engine::ComponentRegistry::add<WorldEdgeGuard>("WorldEdgeGuard");
    engine::ComponentRegistry::add<characterMovement>("characterMovement");
    engine::ComponentRegistry::add<checkparking>("checkparking");
    engine::ComponentRegistry::add<rotateTyres>("rotateTyres");

    // saved/
    engine::ComponentRegistry::add<SaveFailedNotice>("SaveFailedNotice");
    // The header is in game/menus although the call stands in the saved group; the grouping is for
    // the reader.
    engine::ComponentRegistry::add<LanguageSwitch>("LanguageSwitch");

    // services/
    engine::ComponentRegistry::add<AdsManager>("AdsManager");
    engine::ComponentRegistry::add<ApplovinCustomEvents>("ApplovinCustomEvents");
    engine::ComponentRegistry::add<FireBaseManager>("FireBaseManager");
    engine::ComponentRegistry::add<InAppReviewManager>("InAppReviewManager");
    engine::ComponentRegistry::add<SplashProgress>("SplashProgress");
    engine::ComponentRegistry::add<TestAds>("TestAds");

    // traffic/
    engine::ComponentRegistry::add<ChowkSignalManager>("ChowkSignalManager");
    engine::ComponentRegistry::add<DetectPlayerAhead>("DetectPlayerAhead");
    engine::ComponentRegistry::add<EnemyCars>("EnemyCars");
    engine::ComponentRegistry::add<TrafficControler>("TrafficControler");
    engine::ComponentRegistry::add<checkSignalForPlayer>("checkSignalForPlayer");
}

}  // namespace game
