#pragma once

#include "engine/core/Component.h"
#include "engine/core/ComponentType.h"

namespace engine {

/// A view into the world from its object's transform, looking along +Z with +Y up. Several
/// cameras draw in order of `depth` (lowest first) into their viewport rectangles, so a
/// mini-map or a map view can sit over the driving view. Only active, enabled cameras draw.
class Camera final : public Component {
public:
    enum class Projection { Perspective, Orthographic };
    /// What a camera does to its rectangle before drawing: paint the sky gradient, fill with
    /// `backgroundColor`, clear only depth (draw over the cameras below), or nothing.
    enum class Clear { Sky, Color, Depth, Nothing };

    static void describe(Fields<Camera>& fields);

    Projection projection = Projection::Perspective;
    float fieldOfView = 60.0f;      ///< vertical, degrees, perspective only (1..179)
    float orthographicSize = 5.0f;  ///< half the view's height, metres, orthographic only
    float nearClipPlane = 0.3f;     ///< metres, > 0
    float farClipPlane = 1000.0f;   ///< metres, > near
    Vec2 viewportPosition{0, 0};    ///< lower-left corner, 0..1 of the screen
    Vec2 viewportSize{1, 1};        ///< 0..1 of the screen
    float depth = 0.0f;             ///< draw order: lower draws first
    Clear clearFlags = Clear::Sky;
    Color backgroundColor{0.47f, 0.67f, 0.90f, 1.0f};  ///< sky at the horizon, or the fill colour
    int cullingMask = -1;                              ///< bit i set: draws MeshRenderer layer i

    /// The viewport in pixels of a `screen` (x, y of the lower-left corner, then width, height).
    struct PixelRect {
        int x = 0, y = 0, width = 0, height = 0;
    };
    [[nodiscard]] PixelRect pixelRect(Vec2 screen) const;
    /// Width over height of the viewport on `screen`.
    [[nodiscard]] float aspect(Vec2 screen) const;
    /// A world point in screen pixels (origin lower-left); z is the distance in front of the
    /// camera in metres (negative behind it).
    [[nodiscard]] Vec3 worldToScreenPoint(Vec3 world, Vec2 screen) const;
    /// The world ray through a screen pixel: origin on the near plane, unit direction.
    struct Ray {
        Vec3 origin;
        Vec3 direction;
    };
    [[nodiscard]] Ray screenPointToRay(Vec2 pixel, Vec2 screen) const;
    /// Draws layer `layer` (0..31).
    [[nodiscard]] bool drawsLayer(int layer) const;
};

}  // namespace engine
