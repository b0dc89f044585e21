#pragma once

#include <optional>

#include "engine/core/Component.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Math.h"

namespace engine::sdk {

/// Where the MREC goes on this screen: the rectangle of its object's RectTransform on a scene
/// canvas, which the screen keeps free of controls and labels. Put one in every screen or
/// dialog that shows the MREC; while one is active, the MREC (and its background) is drawn
/// inside it rather than at the network's anchor. With several active, the one enabled last
/// holds (a dialog opened over a screen).
class MRecSlot final : public Component {
public:
    static void describe(Fields<MRecSlot>& fields);

    /// A box in screen pixels (origin lower-left).
    struct Box {
        Vec2 center;
        Vec2 size;
    };
    /// Where something of `sizePixels` goes in the active slot: centred in it, scaled down
    /// (keeping its shape) when it is larger than the slot. Empty when no slot is active.
    [[nodiscard]] static std::optional<Box> place(Vec2 sizePixels);
    /// The active slot's rectangle on screen, or empty.
    [[nodiscard]] static std::optional<Box> activeRect();

private:
    void onEnable() override;
    void onDisable() override;
};

}  // namespace engine::sdk
