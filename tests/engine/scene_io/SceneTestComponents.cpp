/*
 * Binds the test components' members to field names and records life-cycle steps. Each describe()
 * lists one class's fields, and SceneProbe's overrides append "<object>.<step>" to one shared
 * list, so a test can read the order of steps across objects.
 */
#include "tests/engine/scene_io/SceneTestComponents.h"

namespace test {

void SceneMarker::describe(engine::Fields<SceneMarker>& f) { f.field("id", &SceneMarker::id); }

// Lists the inherited id again, since nothing in this body calls SceneMarker::describe().
void SpecialMarker::describe(engine::Fields<SpecialMarker>& f) {
    f.field("id", &SpecialMarker::id).field("special", &SpecialMarker::special);
}

void SceneProbe::describe(engine::Fields<SceneProbe>& f) {
    f.field("flag", &SceneProbe::flag)
        .field("count", &SceneProbe::count)
        .field("speed", &SceneProbe::speed)
        .field("label", &SceneProbe::label)
        .field("size", &SceneProbe::size)
        .field("offset", &SceneProbe::offset)
        .field("tint", &SceneProbe::tint)
        .field("turn", &SceneProbe::turn)
        .enumField("mode", &SceneProbe::mode, {"Idle", "Drive", "Park"})
        .field("numbers", &SceneProbe::numbers)
        .field("words", &SceneProbe::words)
        .field("target", &SceneProbe::target)
        .field("marker", &SceneProbe::marker)
        .field("stops", &SceneProbe::stops)
        .resource("spawn", &SceneProbe::spawn, engine::ResourceKind::Template);
}

// One list for the whole process, made on first use. Nothing here empties it, so clear it through
// the returned reference.
std::vector<std::string>& SceneProbe::journal() {
    static std::vector<std::string> j;
    return j;
}

void SceneProbe::note(const char* step) { journal().push_back(gameObject().name() + "." + step); }

void SceneProbe::onAwake() {
    // Recorded now, because after the load the pointer alone no longer tells when it was set.
    targetSetAtAwake = target != nullptr;
    note("awake");
}
void SceneProbe::onEnable() { note("enable"); }
void SceneProbe::onStart() { note("start"); }

// The probe first: its marker field names a class registered after it.
ENGINE_REGISTER_COMPONENT(SceneProbe);
ENGINE_REGISTER_COMPONENT(SceneMarker);
ENGINE_REGISTER_COMPONENT(SpecialMarker);

}  // namespace test
