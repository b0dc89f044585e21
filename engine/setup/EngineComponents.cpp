/*
 * Ties each engine component class to the name that scene files and templates use for it.
 * registerComponents() makes one ComponentRegistry::add call per type, grouped by source directory
 * and alphabetical within each group. The class is the template argument and the name a separate
 * string, so the compiler does not check that the two agree. A new component type needs its header
 * above and a line in its group below. Fields are not listed here: Button, for one, names its own
 * in describe().
 */
#include "engine/setup/EngineComponents.h"

#include "engine/anim/Animator.h"
#include "engine/anim/ClipAnimation.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentType.h"
#include "engine/minimap/MapIcon.h"
#include "engine/minimap/MapRoad.h"
#include "engine/minimap/MiniMap.h"
#include "engine/motion/NavAgent.h"
#include "engine/motion/PathMover.h"
#include "engine/motion/WaypointPath.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/ZoneSwitch.h"
#include "engine/render/Camera.h"
#include "engine/render/ContactShadow.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/MiniMapView.h"
#include "engine/render/Model.h"
#include "engine/render/SignText.h"
#include "engine/sdk/AdOverlay.h"
#include "engine/sdk/MRecSlot.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/ModalLayer.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/vehicle/ChaseCamera.h"
#include "engine/vehicle/EngineNote.h"
#include "engine/vehicle/MobileController.h"
#include "engine/vehicle/RigidbodyPause.h"
#include "engine/vehicle/VehicleController.h"
#include "engine/vehicle/VehicleEngineAudio.h"

namespace engine {

// Must run before ContentCheck::run too, which reads scenes and templates with the types
// registered by then.
void registerComponents() {
    // anim/
    ComponentRegistry::add<Animator>("Animator");
    ComponentRegistry::add<ClipAnimation>("ClipAnimation");

    // audio/
    ComponentRegistry::add<AudioListener>("AudioListener");
    ComponentRegistry::add<AudioSource>("AudioSource");

    // minimap/
    ComponentRegistry::add<MapIcon>("MapIcon");
    ComponentRegistry::add<MapRoad>("MapRoad");
    // Not the same type as MiniMapView in the render group: each has its own name, and content
    // must use the one it means.
    ComponentRegistry::add<MiniMap>("MiniMap");

    // motion/
    ComponentRegistry::add<NavAgent>("NavAgent");
    ComponentRegistry::add<PathMover>("PathMover");
    ComponentRegistry::add<WaypointPath>("WaypointPath");

    // physics/
    ComponentRegistry::add<BoxCollider>("BoxCollider");
    ComponentRegistry::add<CapsuleCollider>("CapsuleCollider");
    ComponentRegistry::add<MeshCollider>("MeshCollider");
    ComponentRegistry::add<Rigidbody>("Rigidbody");
    ComponentRegistry::add<SphereCollider>("SphereCollider");
    ComponentRegistry::add<ZoneSwitch>("ZoneSwitch");

    // render/
    ComponentRegistry::add<Camera>("Camera");
    ComponentRegistry::add<ContactShadow>("ContactShadow");
    ComponentRegistry::add<Light>("Light");
    ComponentRegistry::add<MeshRenderer>("MeshRenderer");
    ComponentRegistry::add<MiniMapView>("MiniMapView");
    ComponentRegistry::add<Model>("Model");
    ComponentRegistry::add<SignText>("SignText");

    // sdk/
    ComponentRegistry::add<sdk::AdOverlay>("AdOverlay");
    // The sdk:: qualifier is left out of the name, as ui:: is below, so all groups share one flat
    // set of names and a new class must not reuse one from another group.
    ComponentRegistry::add<sdk::MRecSlot>("MRecSlot");

    // ui/
    ComponentRegistry::add<ui::Button>("Button");
    ComponentRegistry::add<ui::Canvas>("Canvas");
    ComponentRegistry::add<ui::Image>("Image");
    ComponentRegistry::add<ui::ModalLayer>("ModalLayer");
    ComponentRegistry::add<ui::PointerEvents>("PointerEvents");
    ComponentRegistry::add<ui::RectMask>("RectMask");
    ComponentRegistry::add<ui::RectTransform>("RectTransform");
    ComponentRegistry::add<ui::Slider>("Slider");
    // The string has to stay as it is when a class is renamed or moved to another namespace, since
    // existing scene files and templates use it.
    ComponentRegistry::add<ui::Text>("Text");

    // vehicle/
    ComponentRegistry::add<ChaseCamera>("ChaseCamera");
    ComponentRegistry::add<EngineNote>("EngineNote");
    ComponentRegistry::add<MobileController>("MobileController");
    ComponentRegistry::add<RigidbodyPause>("RigidbodyPause");
    ComponentRegistry::add<VehicleController>("VehicleController");
    ComponentRegistry::add<VehicleEngineAudio>("VehicleEngineAudio");
}

}  // namespace engine
