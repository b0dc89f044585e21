#pragma once

#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/ui/MeshBuilder.h"
#include "engine/ui/Text.h"

namespace engine::ui {

/// A rectangle of the immediate-mode pass: screen pixels with the origin at the upper-left
/// corner and +Y down (so (0, 0) is the top of the screen), unscaled by any canvas.
struct GuiRect {
    float x = 0, y = 0, width = 0, height = 0;
};

/// How an immediate label looks.
struct LabelStyle {
    float fontSize = 14.0f;  ///< em size, pixels
    Color color = Color::white();
    Text::Alignment alignment = Text::Alignment::UpperLeft;
    std::string font = "DejaVuSans";
    bool wrap = true;
    /// False: drawn as written, never through the string table (figures, a developer's readout).
    bool translated = true;
};

/// The immediate-mode label pass: code calls label() during any frame step (usually its update
/// or late update) and the label is drawn once, this frame, on top of every canvas.
class Gui {
public:
    static void label(GuiRect rect, std::string_view text, const LabelStyle& style = {});
    /// Labels asked for this frame and not yet drawn.
    [[nodiscard]] static size_t pendingCount();
    /// Appends this frame's labels for a screen of `screen` pixels and forgets them (UiSystem).
    static void drawPending(MeshBuilder& mesh, Vec2 screen);
    /// Forgets this frame's labels without drawing them.
    static void clear();
};

}  // namespace engine::ui
