#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Gui.h"
#include "engine/ui/KeyNames.h"
#include "engine/ui/MeshBuilder.h"
#include "engine/ui/ModalLayer.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"

namespace engine::ui {

namespace {
UiSystem*& currentSystem() {
    static UiSystem* s = nullptr;
    return s;
}
constexpr int kShortcutPointer = -1;
}  // namespace

PointerTarget::~PointerTarget() {
    if (UiSystem* ui = UiSystem::current()) ui->forget(this);
}

UiSystem::UiSystem() { currentSystem() = this; }

UiSystem::~UiSystem() {
    if (currentSystem() == this) currentSystem() = nullptr;
}

UiSystem* UiSystem::current() { return currentSystem(); }

void UiSystem::canvasesInOrder(std::vector<Canvas*>& out) {
    out.assign(Canvas::active().begin(), Canvas::active().end());
    // Insertion sort: stable, in place (std::stable_sort takes a buffer), and a handful of canvases.
    for (size_t i = 1; i < out.size(); ++i)
        for (size_t j = i; j > 0 && out[j]->sortOrder() < out[j - 1]->sortOrder(); --j)
            std::swap(out[j], out[j - 1]);
}

namespace {

// The screen bounds of a layout's rectangle, cut down to `clip`.
ScissorRect maskRect(const RectLayout& l, const std::optional<ScissorRect>& clip) {
    const Vec2 c[4] = {l.toScreen.apply(l.min), l.toScreen.apply({l.min.x, l.max.y}), l.toScreen.apply(l.max),
                       l.toScreen.apply({l.max.x, l.min.y})};
    float x0 = c[0].x, y0 = c[0].y, x1 = c[0].x, y1 = c[0].y;
    for (const Vec2& p : c) {
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    int ix0 = static_cast<int>(std::floor(x0)), iy0 = static_cast<int>(std::floor(y0));
    int ix1 = static_cast<int>(std::ceil(x1)), iy1 = static_cast<int>(std::ceil(y1));
    if (clip) {
        ix0 = std::max(ix0, clip->x);
        iy0 = std::max(iy0, clip->y);
        ix1 = std::min(ix1, clip->x + clip->width);
        iy1 = std::min(iy1, clip->y + clip->height);
    }
    return {ix0, iy0, std::max(0, ix1 - ix0), std::max(0, iy1 - iy0)};
}

bool inside(const std::optional<ScissorRect>& clip, Vec2 p) {
    return !clip || (p.x >= static_cast<float>(clip->x) && p.y >= static_cast<float>(clip->y) &&
                     p.x <= static_cast<float>(clip->x + clip->width) &&
                     p.y <= static_cast<float>(clip->y + clip->height));
}

}  // namespace

template <class Fn>
void UiSystem::visit(GameObject& object, const RectLayout& layout, std::optional<ScissorRect> clip, Fn& fn) {
    if (const RectMask* mask = object.getComponent<RectMask>(); mask && mask->enabled())
        clip = maskRect(layout, clip);
    fn(object, layout, clip);
    for (const auto& child : object.children()) {
        // A canvas below a canvas is a root of its own and drawn in its own turn.
        if (!child->activeInHierarchy() || child->getComponent<Canvas>()) continue;
        visit(*child, layout.child(child->getComponent<RectTransform>(), *child), clip, fn);
    }
}

namespace {

// The object's modal layer when it is on: it takes input in its place in the draw order.
const ModalLayer* activeModal(const GameObject& o) {
    const ModalLayer* m = o.getComponent<ModalLayer>();
    return m && m->enabled() ? m : nullptr;
}

Vec2 centreOf(const RectLayout& l) { return l.toScreen.apply(l.center()); }

}  // namespace

void UiSystem::collect() {
    Scene& scene = scene_;
    scene.hits.clear();
    scene.shortcutButtons.clear();
    scene.keySliders.clear();
    scene.focusable.clear();
    scene.topModal = nullptr;
    auto add = [&](GameObject& o, const RectLayout& l, const std::optional<ScissorRect>& clip) {
        for (const auto& c : o.components()) {
            if (!c->enabled()) continue;
            if (auto* g = componentCast<Graphic>(c.get())) scene.hits.push_back({&o, g, l, clip});
            if (auto* b = componentCast<Button>(c.get())) {
                if (b->hasShortcut()) scene.shortcutButtons.push_back({b, centreOf(l)});
                if (b->focusable() && b->interactable()) {
                    const KeySet keys = b->shortcuts();
                    const bool confirms = keys.keys.test(static_cast<size_t>(Key::Enter)) ||
                                          keys.pads.test(static_cast<size_t>(PadButton::A));
                    scene.focusable.push_back({b, nullptr, centreOf(l), confirms, b->toggle()});
                }
            }
            if (auto* sl = componentCast<Slider>(c.get())) {
                scene.keySliders.push_back({sl, centreOf(l)});
                if (sl->interactable()) scene.focusable.push_back({sl, sl, centreOf(l), false, false});
            }
        }
        // Over the object's own graphics, under its children: what the dialog shows stays
        // pressable, everything drawn before it is covered.
        if (const ModalLayer* m = activeModal(o)) {
            scene.hits.push_back({&o, nullptr, l, clip});
            scene.topModal = m;
        }
    };
    canvasesInOrder(drawOrder_);
    for (Canvas* canvas : drawOrder_) visit(canvas->gameObject(), canvas->rootLayout(), std::nullopt, add);
}

GameObject* UiSystem::raycast(const Scene& scene, Vec2 p) {
    for (auto it = scene.hits.rbegin(); it != scene.hits.rend(); ++it) {
        if (!inside(it->clip, p)) continue;
        if (!it->graphic || (it->graphic->raycastTarget() && it->layout.contains(p))) return it->object;
    }
    return nullptr;
}

// The same answer as raycast(collect(), p), walking the widgets from the top down and stopping
// at the first hit: canvases from the highest, children from the last, an object's own graphics
// after everything drawn over them.
GameObject* UiSystem::hitAt(Vec2 p) {
    // canvasesInOrder() from the last, without building the list (a press asks every time):
    // the highest sort order first, of equal ones the one enabled last. The canvases are few.
    const std::vector<Canvas*>& canvases = Canvas::active();
    auto above = [&](size_t a, size_t b) {  // a is visited before b
        const auto oa = canvases[a]->sortOrder(), ob = canvases[b]->sortOrder();
        return oa != ob ? oa > ob : a > b;
    };
    size_t last = canvases.size();  // the canvas visited last; none yet
    for (size_t visited = 0; visited < canvases.size(); ++visited) {
        size_t next = canvases.size();
        for (size_t k = 0; k < canvases.size(); ++k)
            if ((last == canvases.size() || above(last, k)) && (next == canvases.size() || above(k, next)))
                next = k;
        last = next;
        Canvas& c = *canvases[next];
        if (GameObject* hit = hitBelow(c.gameObject(), c.rootLayout(), std::nullopt, p)) return hit;
    }
    return nullptr;
}

GameObject* UiSystem::hitBelow(GameObject& object, const RectLayout& layout, std::optional<ScissorRect> clip,
                               Vec2 p) {
    if (const RectMask* mask = object.getComponent<RectMask>(); mask && mask->enabled()) {
        clip = maskRect(layout, clip);
        if (!inside(clip, p)) return nullptr;  // a mask only narrows: nothing below it is hit either
    }
    const auto& children = object.children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        GameObject& child = **it;
        if (!child.activeInHierarchy() || child.getComponent<Canvas>()) continue;
        if (GameObject* hit =
                hitBelow(child, layout.child(child.getComponent<RectTransform>(), child), clip, p))
            return hit;
    }
    const auto& components = object.components();
    for (auto it = components.rbegin(); it != components.rend(); ++it) {
        if (!(*it)->enabled()) continue;
        const Graphic* g = componentCast<Graphic>(it->get());
        if (g && g->raycastTarget() && inside(clip, p) && layout.contains(p)) return &object;
    }
    if (activeModal(object) && inside(clip, p)) return &object;
    return nullptr;
}

GameObject* UiSystem::raycast(Vec2 screenPoint) const { return hitAt(screenPoint); }

PointerTarget* UiSystem::handlerFor(GameObject* hit) {
    for (GameObject* o = hit; o; o = o->parent()) {
        for (const auto& c : o->components())
            if (auto* t = componentCast<PointerTarget>(c.get()); t && c->enabled()) return t;
        // Nothing a modal layer covers answers a press that landed on it.
        if (o->getComponent<Canvas>() || activeModal(*o)) break;
    }
    return nullptr;
}

void UiSystem::release(size_t index, Vec2 position, bool inside) {
    const Capture cap = captures_[index];
    captures_.erase(captures_.begin() + static_cast<std::ptrdiff_t>(index));
    // A scripted hold ends with its capture, however it ends (its widget may have gone away).
    std::erase_if(scripted_, [&](const auto& s) { return s.second == cap.pointerId; });
    PointerEventData data;
    data.pointerId = cap.pointerId;
    data.position = position;
    data.pressPosition = cap.pressPosition;
    data.inside = inside;
    data.pressed = &cap.target->targetComponent().gameObject();
    cap.target->pointerUp(data);
}

void UiSystem::releaseLostHolds() {
    for (size_t i = 0; i < captures_.size();) {
        if (!captures_[i].target->targetComponent().isActiveAndEnabled()) {
            release(i, captures_[i].pressPosition, false);
            i = 0;  // a release may have changed the list
            continue;
        }
        ++i;
    }
}

void UiSystem::dispatch(const PointerEvent& e, const Scene* scene, bool* consumed) {
    auto hitTest = [&](Vec2 p) { return scene ? raycast(*scene, p) : hitAt(p); };
    auto find = [&] {
        return std::find_if(captures_.begin(), captures_.end(),
                            [&](const Capture& c) { return c.pointerId == e.pointerId; });
    };
    PointerEventData data;
    data.pointerId = e.pointerId;
    data.position = e.position;
    switch (e.phase) {
        case PointerEvent::Phase::Down:
            // Hit first: what the release in pressOn changes is not seen by this press.
            pressOn(e, hitTest(e.position), consumed);
            return;
        case PointerEvent::Phase::Drag: {
            auto it = find();
            if (it == captures_.end()) return;
            *consumed = true;
            data.pressPosition = it->pressPosition;
            data.pressed = &it->target->targetComponent().gameObject();
            it->target->pointerDrag(data);
            return;
        }
        case PointerEvent::Phase::Up: {
            auto it = find();
            if (it == captures_.end()) {
                *consumed = hitTest(e.position) != nullptr;
                return;
            }
            *consumed = true;
            // A release counts as inside only where the held widget is still what a pointer there
            // reaches now: a dialog that opened over it while it was held (by another finger, a
            // key or a timer) takes the tap, as it would have taken a fresh one.
            const std::optional<RectLayout> l = RectLayout::of(it->target->targetComponent().gameObject());
            const bool inside = l && l->contains(e.position) && handlerFor(hitAt(e.position)) == it->target;
            release(static_cast<size_t>(it - captures_.begin()), e.position, inside);
            return;
        }
    }
}

void UiSystem::pressOn(const PointerEvent& e, GameObject* hit, bool* consumed) {
    if (auto it = std::find_if(captures_.begin(), captures_.end(),
                               [&](const Capture& c) { return c.pointerId == e.pointerId; });
        it != captures_.end())
        release(static_cast<size_t>(it - captures_.begin()), e.position, false);
    if (!hit) return;
    *consumed = true;
    pressedThisFrame_.push_back(e.pointerId);
    PointerTarget* target = handlerFor(hit);
    if (!target) return;
    captures_.push_back({e.pointerId, target, e.position, {}});
    PointerEventData data;
    data.pointerId = e.pointerId;
    data.position = e.position;
    data.pressPosition = e.position;
    data.pressed = hit;
    target->pointerDown(data);
}

void UiSystem::dispatch(const PointerEvent& e) {
    bool consumed = false;
    dispatch(e, nullptr, &consumed);  // one event: a hit test where it lands is all it needs
}

void UiSystem::releaseShortcutHolds() {
    // A hold by shortcut ends when none of the keys that started it is held any more.
    for (size_t i = 0; i < captures_.size();) {
        const Capture& c = captures_[i];
        if (c.pointerId == kShortcutPointer && !c.keys.anyHeld()) {
            // As a finger lifting there: no click when a dialog came up over the button meanwhile.
            release(i, c.pressPosition, handlerFor(hitAt(c.pressPosition)) == c.target);
            i = 0;
            continue;
        }
        ++i;
    }
}

bool UiSystem::anyShortcutWentDown() {
    for (int k = 0; k < static_cast<int>(Key::Count); ++k)
        if (Input::keyPressed(static_cast<Key>(k))) return true;
    for (int b = 0; b < static_cast<int>(PadButton::Count); ++b)
        if (Input::padPressed(static_cast<PadButton>(b))) return true;
    return false;
}

void UiSystem::consumeAllPresses(bool keepBack) {
    for (int k = 0; k < static_cast<int>(Key::Count); ++k)
        if (!keepBack || static_cast<Key>(k) != Input::kBackKey) Input::consumeKeyPress(static_cast<Key>(k));
    for (int b = 0; b < static_cast<int>(PadButton::Count); ++b)
        Input::consumePadPress(static_cast<PadButton>(b));
}

void UiSystem::runShortcuts(const Scene& scene) {
    // Topmost first. A shortcut is a tap at the button's centre: whatever a pointer there would
    // press gets it (the button, what covers it, or nothing), and its keys are spent, so the
    // buttons beneath and every later reader of Input see no press.
    for (auto it = scene.shortcutButtons.rbegin(); it != scene.shortcutButtons.rend(); ++it) {
        Button* b = it->widget;
        if (!b->isActiveAndEnabled()) continue;  // hidden by this frame's pointer events
        const KeySet keys = b->pressedShortcuts();
        if (keys.empty()) continue;
        keys.consumePresses();
        if (scene.topModal && scene.topModal->ownKeysOnly() &&
            !scene.topModal->gameObject().isAncestorOf(b->gameObject()))
            continue;  // covered by a layer that answers only its own keys
        PointerTarget* target = handlerFor(raycast(scene, it->centre));
        if (!target) continue;
        // A player on the shortcuts (driving, a letter key) sees no ring until they navigate
        // again; going back keeps it, as the next screen is likely walked by the same keys.
        KeySet notBack = keys;
        notBack.keys.reset(static_cast<size_t>(Input::kBackKey));
        if (!notBack.empty()) focus_.hide();
        captures_.push_back({kShortcutPointer, target, it->centre, keys});
        PointerEventData data;
        data.pointerId = kShortcutPointer;
        data.position = data.pressPosition = it->centre;
        data.pressed = &target->targetComponent().gameObject();
        target->pointerDown(data);
    }
    for (const KeyWidget<Slider>& s : scene.keySliders) {
        if (!s.widget->isActiveAndEnabled() || !s.widget->keyPressed()) continue;
        if (handlerFor(raycast(scene, s.centre)) == s.widget) s.widget->applyKeys();
    }
    // A modal layer lets no press through to the screen behind it or to code that reads keys.
    if (scene.topModal) consumeAllPresses(scene.topModal->passBackKey());
}

void UiSystem::beginFrame() {
    pressedThisFrame_.clear();
    releaseLostHolds();
    const std::vector<PointerEvent>& events = Input::pointerEvents();
    consumed_.assign(events.size(), false);
    // The widgets are walked only for what needs them: this frame's pointer events, and keys or
    // pad buttons that went down (shortcuts and slider keys act on a press only). Most frames
    // of play have neither.
    if (events.empty() && !anyShortcutWentDown()) {
        releaseShortcutHolds();
        // A dialog that opened or closed by itself takes the ring along at once.
        if (focus_.visible() && !focusStillReachable()) {
            collect();
            gatherReachable(scene_);
            focus_.revalidate(focusReachable_);
        }
        return;
    }
    collect();
    for (size_t i = 0; i < events.size(); ++i) {
        bool c = false;
        dispatch(events[i], &scene_, &c);
        consumed_[i] = c;
        if (events[i].phase == PointerEvent::Phase::Down) focus_.hide();  // a pointer user sees no ring
    }
    releaseShortcutHolds();
    runFocus(scene_);
    runShortcuts(scene_);
}

void UiSystem::gatherReachable(const Scene& scene) {
    focusReachable_.clear();
    for (const FocusNavigator::Candidate& c : scene.focusable)
        if (c.target->targetComponent().isActiveAndEnabled() &&
            handlerFor(raycast(scene, c.centre)) == c.target)
            focusReachable_.push_back(c);
    FocusNavigator::sortReadingOrder(focusReachable_);
}

void UiSystem::runFocus(const Scene& scene) {
    gatherReachable(scene);
    // What the widgets a press reaches own: their keys keep doing what they did.
    KeySet owned;
    for (const KeyWidget<Button>& b : scene.shortcutButtons)
        if (b.widget->isActiveAndEnabled() && handlerFor(raycast(scene, b.centre))) {
            const KeySet keys = b.widget->shortcuts();
            owned.keys |= keys.keys;
            owned.pads |= keys.pads;
        }
    for (const KeyWidget<Slider>& sl : scene.keySliders)
        if (sl.widget->isActiveAndEnabled() && handlerFor(raycast(scene, sl.centre)) == sl.widget)
            owned.keys |= sl.widget->keys().keys;
    const FocusNavigator::Press press = focus_.handle(focusReachable_, owned);
    if (!press.target) return;
    // Held as a shortcut is: released, and clicked, when its keys lift.
    captures_.push_back({kShortcutPointer, press.target, press.at, press.keys});
    PointerEventData data;
    data.pointerId = kShortcutPointer;
    data.position = data.pressPosition = press.at;
    data.pressed = &press.target->targetComponent().gameObject();
    press.target->pointerDown(data);
}

bool UiSystem::focusStillReachable() const {
    PointerTarget* t = focus_.focused();
    if (!t || !t->targetComponent().isActiveAndEnabled()) return false;
    const std::optional<RectLayout> l = RectLayout::of(t->targetComponent().gameObject());
    return l && handlerFor(hitAt(centreOf(*l))) == t;
}

GameObject* UiSystem::focusedObject() const {
    if (!focus_.visible() || !focusStillReachable()) return nullptr;
    return &focus_.focused()->targetComponent().gameObject();
}

void UiSystem::drawFocusRing(MeshBuilder& mesh) const {
    GameObject* o = focusedObject();
    if (!o) return;
    const std::optional<RectLayout> l = RectLayout::of(*o);
    if (!l) return;
    // A light band in a dark one, outside the widget's edge: a shape that shows on any colour.
    const float perPixel = 1.0f / std::max(l->toScreen.meanScale(), 1e-3f);
    const Vec2 gap{4.0f * perPixel, 4.0f * perPixel}, light{4.0f * perPixel, 4.0f * perPixel},
        dark{2.0f * perPixel, 2.0f * perPixel};
    shapes::rectangle(l->min - gap - light - dark, l->max + gap + light + dark, ringOuter_);
    shapes::rectangle(l->min - gap - light, l->max + gap + light, ringInner_);
    mesh.band(ringOuter_, ringInner_, l->toScreen, Color{0.05f, 0.07f, 0.1f, 1.0f});
    shapes::rectangle(l->min - gap, l->max + gap, ringOuter_);
    mesh.band(ringInner_, ringOuter_, l->toScreen, Color{1.0f, 0.95f, 0.35f, 1.0f});
}

bool UiSystem::consumed(size_t eventIndex) const {
    return eventIndex < consumed_.size() && consumed_[eventIndex];
}

bool UiSystem::pointerOverUi(int pointerId) const {
    if (std::any_of(captures_.begin(), captures_.end(),
                    [&](const Capture& c) { return c.pointerId == pointerId; }))
        return true;
    if (std::find(pressedThisFrame_.begin(), pressedThisFrame_.end(), pointerId) != pressedThisFrame_.end())
        return true;
    if (pointerId != 0 && !Input::pointerHeld(pointerId)) return false;
    return raycast(Input::pointerPosition(pointerId)) != nullptr;
}

bool UiSystem::pressReaches(GameObject& widget, int pointerId) {
    const std::optional<RectLayout> l = RectLayout::of(widget);
    if (!l || !widget.activeInHierarchy()) return false;
    const Vec2 centre = l->toScreen.apply(l->center());
    return pressReaches(widget, pointerId, centre, hitAt(centre));
}

bool UiSystem::pressReaches(GameObject& widget, int pointerId, Vec2 centre, GameObject* hit) {
    bool consumed = false;
    pressOn(PointerEvent{PointerEvent::Phase::Down, pointerId, centre}, hit, &consumed);
    auto it = std::find_if(captures_.begin(), captures_.end(),
                           [&](const Capture& c) { return c.pointerId == pointerId; });
    if (it == captures_.end()) return false;
    GameObject& got = it->target->targetComponent().gameObject();
    return got.isAncestorOf(widget);
}

bool UiSystem::press(Press press, GameObject& widget) {
    switch (press) {
        case Press::Click:
            return click(widget);
        case Press::Down:
            return pressDown(widget);
        case Press::Up:
            return pressUp(widget);
    }
    return false;
}

bool UiSystem::click(GameObject& widget) {
    if (pressObserver_) pressObserver_(Press::Click, widget);
    const int id = nextScriptedPointer_++;
    const bool reached = pressReaches(widget, id);
    const std::optional<RectLayout> l = RectLayout::of(widget);
    const Vec2 centre = l ? l->toScreen.apply(l->center()) : Vec2{};
    dispatch(PointerEvent{PointerEvent::Phase::Up, id, centre});
    return reached;
}

bool UiSystem::pressDown(GameObject& widget) {
    if (pressObserver_) pressObserver_(Press::Down, widget);
    if (std::any_of(scripted_.begin(), scripted_.end(), [&](const auto& s) { return s.first == &widget; }))
        return false;
    const int id = nextScriptedPointer_++;
    const bool reached = pressReaches(widget, id);
    scripted_.emplace_back(&widget, id);
    return reached;
}

UiSystem::Shown UiSystem::pressDownWhereShown(GameObject& widget) {
    const std::optional<RectLayout> l = RectLayout::of(widget);
    if (!l) return Shown::Covered;
    const Vec2 centre = l->toScreen.apply(l->center());
    GameObject* hit = hitAt(centre);  // the look and the press see the same widgets
    if (!hit || !widget.isAncestorOf(*hit)) return Shown::Covered;
    if (pressObserver_) pressObserver_(Press::Down, widget);
    if (std::any_of(scripted_.begin(), scripted_.end(), [&](const auto& s) { return s.first == &widget; }))
        return Shown::Missed;
    const int id = nextScriptedPointer_++;
    const bool reached = widget.activeInHierarchy() && pressReaches(widget, id, centre, hit);
    scripted_.emplace_back(&widget, id);
    return reached ? Shown::Held : Shown::Missed;
}

bool UiSystem::pressUp(GameObject& widget) {
    if (pressObserver_) pressObserver_(Press::Up, widget);
    auto it =
        std::find_if(scripted_.begin(), scripted_.end(), [&](const auto& s) { return s.first == &widget; });
    if (it == scripted_.end()) return false;
    const int id = it->second;
    scripted_.erase(it);
    const std::optional<RectLayout> l = RectLayout::of(widget);
    dispatch(PointerEvent{PointerEvent::Phase::Up, id, l ? l->toScreen.apply(l->center()) : Vec2{}});
    return true;
}

void UiSystem::forget(const PointerTarget* target) {
    // Runs from PointerTarget's destructor: the target's own class is gone already, so only its
    // address may be used here.
    for (const Capture& c : captures_)
        if (c.target == target)
            std::erase_if(scripted_, [&](const auto& s) { return s.second == c.pointerId; });
    std::erase_if(captures_, [&](const Capture& c) { return c.target == target; });
    focus_.forget(target);
    std::erase_if(focusReachable_, [&](const FocusNavigator::Candidate& c) { return c.target == target; });
    std::erase_if(scene_.focusable, [&](const FocusNavigator::Candidate& c) { return c.target == target; });
}

void UiSystem::build(DrawList& out, bool drawLabels) const {
    out.clear();
    const Vec2 screen = Input::screenSize();
    out.screenWidth = static_cast<int>(screen.x);
    out.screenHeight = static_cast<int>(screen.y);
    MeshBuilder mesh(out, &scratch_);
    auto draw = [&](GameObject& o, const RectLayout& l, const std::optional<ScissorRect>& clip) {
        mesh.setScissor(clip);
        const Button* button = o.getComponent<Button>();
        const Color tint = button ? button->tint() : Color::white();
        for (const auto& c : o.components())
            if (auto* g = componentCast<Graphic>(c.get()); g && c->enabled()) g->populate(mesh, l, tint);
    };
    canvasesInOrder(drawOrder_);
    for (Canvas* canvas : drawOrder_) visit(canvas->gameObject(), canvas->rootLayout(), std::nullopt, draw);
    mesh.setScissor(std::nullopt);
    drawFocusRing(mesh);
    if (drawLabels) Gui::drawPending(mesh, screen);
}

void UiSystem::render() {
    if (!drawing_) {
        Gui::clear();  // nothing draws this frame's labels: they must not pile up
        return;
    }
    build(building_);
    publishDrawList(building_);
}

// The frame's labels are not kept for the next: they belong to the scene that is going.
void UiSystem::skipRender() { Gui::clear(); }

}  // namespace engine::ui
