/*
 * Caches button and traffic car searches so that a call repeats them only after the world or the
 * active canvases have changed. button() works in two stages: one list of the buttons under the
 * active canvases, then a filtered list for each operation, refilled when its gathering number
 * falls behind gatherings_. Whether a button can be pressed is not cached but tested on each call.
 */
#include "app/SceneLookups.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"

namespace app {

namespace {

// Adds a parent before its children, so later entries are drawn over earlier ones. Inactive
// objects are kept, but a destroyed one is left out with everything below it.
void collectButtons(engine::GameObject& o, std::vector<engine::ui::Button*>& out) {
    if (o.destroyed()) return;
    if (auto* b = o.getComponent<engine::ui::Button>()) out.push_back(b);
    for (const auto& c : o.children()) collectButtons(*c, out);
}

}  // namespace

// button() and trafficCars() share this test, and only the first to call it after a change of
// world gets false. The zeroed versions are there to make the other one search again too.
bool SceneLookups::sameWorld(const engine::World& w) {
    if (world_ == &w) return true;
    world_ = &w;
    buttonsVersion_ = carsVersion_ = 0;
    canvases_.clear();
    return false;
}

// Order counts as well as membership, since it decides between canvases of equal sort order.
bool SceneLookups::canvasesChanged() const {
    const std::vector<engine::ui::Canvas*>& now = engine::ui::Canvas::active();
    if (now.size() != canvases_.size()) return true;
    for (size_t i = 0; i < now.size(); ++i)
        if (now[i] != canvases_[i] || now[i]->sortOrder() != sortOrders_[i]) return true;
    return false;
}

void SceneLookups::gatherButtons() {
    const std::vector<engine::ui::Canvas*>& active = engine::ui::Canvas::active();
    canvases_.assign(active.begin(), active.end());
    sortOrders_.clear();
    for (const engine::ui::Canvas* c : canvases_) sortOrders_.push_back(c->sortOrder());
    // Drawing order: by sort order, of equal ones the one enabled first (a stable insertion
    // sort of a few canvases, without the buffer std::stable_sort takes).
    order_.assign(canvases_.begin(), canvases_.end());
    for (size_t i = 1; i < order_.size(); ++i)
        for (size_t j = i; j > 0 && order_[j]->sortOrder() < order_[j - 1]->sortOrder(); --j)
            std::swap(order_[j], order_[j - 1]);
    buttons_.clear();
    for (engine::ui::Canvas* canvas : order_) collectButtons(canvas->gameObject(), buttons_);
    // Makes each operation's filtered list out of date.
    ++gatherings_;
}

engine::GameObject* SceneLookups::button(std::string_view operation) {
    engine::World& w = engine::World::current();
    if (!sameWorld(w) || w.structureVersion() != buttonsVersion_ || canvasesChanged()) {
        buttonsVersion_ = w.structureVersion();
        gatherButtons();
    }
    Callers* callers = nullptr;
    for (Callers& c : callers_)
        if (c.operation == operation) callers = &c;
    if (!callers) callers = &callers_.emplace_back(Callers{std::string(operation), 0, {}});
    if (callers->gathering != gatherings_) {
        callers->gathering = gatherings_;
        callers->buttons.clear();
        for (engine::ui::Button* b : buttons_)
            if (b->calls(operation)) callers->buttons.push_back(b);
    }
    engine::GameObject* found = nullptr;
    for (engine::ui::Button* b : callers->buttons) {
        const engine::GameObject& o = b->gameObject();
        // The lists also hold hidden and disabled buttons, so these states are read afresh; the
        // last match is the topmost.
        if (b->interactable() && o.activeInHierarchy() && !o.destroyed()) found = &b->gameObject();
    }
    return found;
}

// The returned list is refilled in place by a later call once the hierarchy version has moved on.
const std::vector<engine::GameObject*>& SceneLookups::trafficCars() {
    engine::World& w = engine::World::current();
    if (!sameWorld(w) || w.hierarchyVersion() != carsVersion_) {
        carsVersion_ = w.hierarchyVersion();
        engine::GameObject::findAllWithTag("trafic", cars_);
    }
    return cars_;
}

}  // namespace app
