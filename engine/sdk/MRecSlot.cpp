/*
 * Keeps the enabled slots in the order they were enabled and takes the last one's rectangle, in
 * screen pixels, as the place for the MREC. place() fits a box of the wanted size into it.
 */
#include "engine/sdk/MRecSlot.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/RectLayout.h"

namespace engine::sdk {

namespace {
// Enabled slots, oldest first. A screen has one or two, so a list is all it takes.
std::vector<MRecSlot*>& enabledSlots() {
    static std::vector<MRecSlot*> slots;
    return slots;
}
}  // namespace

void MRecSlot::describe(Fields<MRecSlot>&) {}

void MRecSlot::onEnable() { enabledSlots().push_back(this); }

void MRecSlot::onDisable() { std::erase(enabledSlots(), this); }

std::optional<MRecSlot::Box> MRecSlot::activeRect() {
    const std::vector<MRecSlot*>& slots = enabledSlots();
    if (slots.empty()) return std::nullopt;
    // Only the newest slot is asked: if it has no layout the result is empty, even when an older
    // slot has one.
    const std::optional<ui::RectLayout> l = ui::RectLayout::of(slots.back()->gameObject());
    if (!l) return std::nullopt;
    const Vec2 a = l->toScreen.apply(l->min), b = l->toScreen.apply(l->max);
    const Vec2 lo{std::min(a.x, b.x), std::min(a.y, b.y)}, hi{std::max(a.x, b.x), std::max(a.y, b.y)};
    return Box{(lo + hi) * 0.5f, hi - lo};
}

std::optional<MRecSlot::Box> MRecSlot::place(Vec2 sizePixels) {
    const std::optional<Box> slot = activeRect();
    if (!slot || sizePixels.x <= 0.0f || sizePixels.y <= 0.0f) return slot;
    // A 600 by 400 box in a 300 by 250 slot gets 0.5, the smaller of 0.5 and 0.625, and becomes
    // 300 by 200.
    const float fit = std::min({1.0f, slot->size.x / sizePixels.x, slot->size.y / sizePixels.y});
    return Box{slot->center, {std::floor(sizePixels.x * fit), std::floor(sizePixels.y * fit)}};
}

}  // namespace engine::sdk
