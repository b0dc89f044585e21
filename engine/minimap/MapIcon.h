#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Math.h"

namespace engine {

/// Marks its object on the mini-map: a `shape` of `color`, `size` pixels across, at the object's
/// world position. An icon shows while it is not hidden, not removed, enabled, and its object is
/// active in the hierarchy. Icons with an `order` of 0 or more are the stops of a route: the
/// shown one with the lowest order is the map's next goal, which the views ring and label.
class MapIcon final : public Component {
public:
    /// How the icon is drawn; `Arrow` points along its object's heading.
    enum class Shape { Dot, Diamond, Square, Triangle, Arrow };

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
    [[nodiscard]] Shape shape() const { return rotateWithObject_ ? Shape::Arrow : shape_; }
    void setShape(Shape s) { shape_ = s; }
    /// A texture resource name, checked when the scene loads; the map views draw `shape`.
    [[nodiscard]] const std::string& image() const { return image_; }
    /// Whether the icon turns with its object's yaw (an arrow) or stays upright.
    [[nodiscard]] bool rotateWithObject() const { return rotateWithObject_; }
    /// Written beside the icon on views that show labels; may be empty.
    [[nodiscard]] const std::string& label() const { return label_; }
    void setLabel(std::string text) { label_ = std::move(text); }
    /// Place on the route, 0 first; below 0 (the default): not a stop of the route.
    [[nodiscard]] int order() const { return order_; }
    void setOrder(int order) { order_ = order; }

private:
    Color color_{1.0f, 0.85f, 0.1f, 1.0f};
    float size_ = 14.0f;
    Shape shape_ = Shape::Dot;
    std::string image_;
    std::string label_;
    int order_ = -1;
    bool rotateWithObject_ = false;
    bool hidden_ = false;
    bool removed_ = false;
};

}  // namespace engine
