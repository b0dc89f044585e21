#pragma once

#include "engine/ui/Graphic.h"

namespace engine {

class MiniMap;

/// Draws a MiniMap into its UI rectangle, in the canvas's draw order: the map's background,
/// its roads as bands of their width, its icons as dots (arrows for icons that turn with their
/// object) and the follow target as an arrow, all clipped to the rectangle. Map coordinate 1
/// (the map's radius) reaches half the rectangle's shorter side. Lives on the map panel, with
/// the MiniMap on the same object or set as `map`.
class MiniMapView final : public ui::Graphic {
public:
    static void describe(Fields<MiniMapView>& fields);
    MiniMapView() { raycastTarget_ = false; }

    void populate(ui::MeshBuilder& mesh, const ui::RectLayout& layout, Color tint) const override;

    /// The map drawn: `map` when set, else the MiniMap on this object.
    [[nodiscard]] const MiniMap* source() const;
    void setMap(MiniMap* m) { map_ = m; }

private:
    MiniMap* map_ = nullptr;
    float minRoadPixels_ = 2.0f;   ///< roads never draw thinner than this
};

}  // namespace engine
