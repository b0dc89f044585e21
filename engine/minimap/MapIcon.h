#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Math.h"

namespace engine {

/// Marks its object on the mini-map: a dot (or `image`) of `color`, `size` pixels across, at the
/// object's world position. An icon shows while it is not hidden, not removed, enabled, and its
/// object is active in the hierarchy.
class MapIcon final : public Component {
public:
    static void describe(Fields<MapIcon>& fields);

    /// Takes the icon off the map until show().
    void hide() { hidden_ = true; }
    void show() { hidden_ = false; }
    /// Takes the icon off the map for good: it is destroyed at the end of the frame and is never
    /// listed again, even before then.
    void remove();
    /// Listed by MiniMap::icons() now.
    [[nodiscard]] bool isShown() const;
    [[nodiscard]] bool hidden() const { return hidden_; }
    [[nodiscard]] bool removed() const { return removed_; }

    [[nodiscard]] Color color() const { return color_; }
    void setColor(Color c) { color_ = c; }
    /// Pixels across on the map panel.
    [[nodiscard]] float size() const { return size_; }
    /// A texture resource name; empty draws a round dot.
    [[nodiscard]] const std::string& image() const { return image_; }
    /// Whether the icon turns with its object's yaw (arrows) or stays upright (dots).
    [[nodiscard]] bool rotateWithObject() const { return rotateWithObject_; }

private:
    Color color_{1.0f, 0.85f, 0.1f, 1.0f};
    float size_ = 14.0f;
    std::string image_;
    bool rotateWithObject_ = false;
    bool hidden_ = false;
    bool removed_ = false;
};

}  // namespace engine
