#pragma once

#include <string>
#include <vector>

#include "engine/minimap/MiniMap.h"
#include "engine/ui/Graphic.h"

namespace engine {

/// Draws a MiniMap into its UI rectangle, in the canvas's draw order: the map's background,
/// its roads as bands of their width, its icons in their shapes, the next goal ringed in the
/// map's `nextColor`, and the follow target as an arrow, all clipped to the rectangle. Map
/// coordinate 1 reaches half the rectangle's shorter side.
///
/// `framing` "Follow" shows the map's follow framing (the panel in the corner of the driving
/// view); there the next goal, when it lies off the panel, sits on the panel's rim in its
/// direction. "Whole" frames every road, north up (the full-screen map). With `labels`, the next
/// goal's label is written above it and every other icon's label below it. Lives on the map panel, with the
/// MiniMap on the same object or set as `map`. Draws from the map's cached roads and allocates nothing per
/// frame (labels aside).
class MiniMapView final : public ui::Graphic {
public:
    enum class Framing { Follow, Whole };

    static void describe(Fields<MiniMapView>& fields);
    MiniMapView() { raycastTarget_ = false; }

    void populate(ui::MeshBuilder& mesh, const ui::RectLayout& layout, Color tint) const override;
    /// A view with no map to draw is a content fault.
    [[nodiscard]] std::vector<std::string> contentProblems() const override;

    /// The map drawn: `map` when set, else the MiniMap on this object.
    [[nodiscard]] const MiniMap* source() const;
    void setMap(MiniMap* m) { map_ = m; }
    [[nodiscard]] Framing framing() const { return framing_; }
    void setFraming(Framing f) { framing_ = f; }
    void setLabels(bool on) { labels_ = on; }
    /// The framing this view uses for a rectangle of `size` local units (Whole fits the roads).
    [[nodiscard]] MiniMap::Frame frameFor(const MiniMap& map, Vec2 size) const;

private:
    MiniMap* map_ = nullptr;
    Framing framing_ = Framing::Follow;
    float minRoadPixels_ = 2.0f;  ///< roads never draw thinner than this
    float margin_ = 0.06f;        ///< Whole: share of the rectangle kept clear round the roads, 0..0.4
    bool labels_ = false;
    std::string labelFont_ = "DejaVuSans-Bold";
    float labelSize_ = 20.0f;  ///< em size of the next goal's label, local units
};

}  // namespace engine
