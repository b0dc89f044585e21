/*
 * Opens and closes the full-screen map by switching cameras and canvases, with zoom() and Cancle()
 * as mirror images that also stop and restart game time. An object switched in one has to be
 * switched back in the other.
 */
#include "game/driving/MapManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "game/menus/ModeSelection.h"

namespace {
void show(engine::GameObject* object, bool on) {
    // References left null are skipped.
    if (object) object->setActive(on);
}
}  // namespace

void MapManager::describe(engine::Fields<MapManager>& fields) {
    fields.field("mapCamera", &MapManager::mapCamera)
        .field("MainCamera", &MapManager::MainCamera)
        .field("MiniMapCanvas", &MapManager::MiniMapCanvas)
        .field("CancelBtn", &MapManager::CancelBtn)
        .field("mainCanvas", &MapManager::mainCanvas)
        .field("mapHint", &MapManager::mapHint)
        .field("freeRideHint", &MapManager::freeRideHint)
        .call("zoom", &MapManager::zoom)
        .call("Cancle", &MapManager::Cancle);
}

void MapManager::zoom() {
    show(mapCamera, true);
    show(MainCamera, false);
    show(MiniMapCanvas, false);
    show(mainCanvas, false);
    engine::Time::setTimeScale(0.0f);
    show(CancelBtn, true);
    // Set before the hint is shown. Nothing here puts the earlier text back, so it stays for later
    // openings.
    if (ModeSelection::FreeMoode && !freeRideHint.empty() && mapHint)
        if (auto* text = mapHint->getComponent<engine::ui::Text>()) text->setText(freeRideHint);
    show(mapHint, true);
}

void MapManager::Cancle() {
    engine::Time::setTimeScale(1.0f);
    show(mapCamera, false);
    show(MainCamera, true);
    show(MiniMapCanvas, true);
    show(mapHint, false);
    show(CancelBtn, false);
    show(mainCanvas, true);
}
