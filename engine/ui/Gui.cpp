/*
 * Holds the text labels asked for during a frame in one program-wide list, then draws them in the
 * order they came and empties the list.
 */
#include "engine/ui/Gui.h"

#include <vector>

#include "engine/ui/StringTable.h"

namespace engine::ui {

namespace {
struct PendingLabel {
    GuiRect rect;
    std::string text;
    LabelStyle style;
};
// A frame with nobody drawing (no UiSystem) must not grow this forever.
constexpr size_t kMaxPending = 4096;

std::vector<PendingLabel>& pending() {
    static std::vector<PendingLabel> p;
    return p;
}
}  // namespace

void Gui::label(GuiRect rect, std::string_view text, const LabelStyle& style) {
    if (pending().size() >= kMaxPending) return;
    // The text is translated and copied now, so the caller's view need not outlive the call.
    pending().push_back({rect, std::string(style.translated ? StringTable::translate(text) : text), style});
}

size_t Gui::pendingCount() { return pending().size(); }

void Gui::drawPending(MeshBuilder& mesh, Vec2 screen) {
    for (const PendingLabel& l : pending()) {
        // Turns y-down into y-up: on a screen 600 high, y = 10 and height = 20 span 570 to 590.
        const Vec2 min{l.rect.x, screen.y - l.rect.y - l.rect.height};
        const Vec2 max{l.rect.x + l.rect.width, screen.y - l.rect.y};
        Text::draw(mesh, l.text, l.style.font, l.style.fontSize, l.style.alignment, l.style.wrap, 1.0f, min,
                   max, Affine2{}, l.style.color);
    }
    pending().clear();
}

void Gui::clear() { pending().clear(); }

}  // namespace engine::ui
