/*
 * Turns a string into one flat mesh of small quads and hangs it on a child object. Letters run
 * from the reader's left to right, and each font row becomes quads that cover its runs of lit
 * pixels. One font pixel is the unit of every measure: the letter height divided by the number of
 * font rows. The mesh is built once, so text, height and colours have to be set before the
 * component starts.
 */
#include "engine/render/SignText.h"

#include <algorithm>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/render/MeshData.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/detail/PixelFont.h"

namespace engine {
namespace {

namespace pf = detail::pixelfont;

// A quad facing +Z from (x0, y0) to (x1, y1) as a reader in front of it sees them: x along the
// reader's right, which is the object's -X (the reader looks along -Z).
void quad(MeshData& m, float x0, float y0, float x1, float y1) {
    const Vec3 n{0, 0, 1};
    // Counter-clockwise as the reader sees it: lower left, lower right, upper right, upper left.
    const std::uint32_t a = m.addVertex({-x0, y0, 0}, n), b = m.addVertex({-x1, y0, 0}, n),
                        c = m.addVertex({-x1, y1, 0}, n), d = m.addVertex({-x0, y1, 0}, n);
    m.addTriangle(a, b, c);
    m.addTriangle(a, c, d);
}

}  // namespace

void SignText::describe(Fields<SignText>& f) {
    f.field("text", &SignText::text)
        .field("height", &SignText::height)
        .range(0.02, 10.0)
        .field("color", &SignText::color)
        .field("emission", &SignText::emission);
}

float SignText::width() const {
    const auto n = static_cast<float>(std::min(text.size(), kMaxLength));
    const float px = height / static_cast<float>(pf::kRows);
    // The last letter has no gap after it: two letters take kAdvance + kColumns pixels. Empty text
    // is caught because the formula would give it a negative width.
    return n > 0 ? (n * pf::kAdvance - (pf::kAdvance - pf::kColumns)) * px : 0.0f;
}

void SignText::onStart() {
    if (built_) return;
    built_ = true;
    const float px = std::clamp(height, 0.02f, 10.0f) / static_cast<float>(pf::kRows);
    const float left = -width() * 0.5f, foot = -height * 0.5f;
    auto mesh = std::make_shared<MeshData>();
    const std::size_t n = std::min(text.size(), kMaxLength);
    for (std::size_t i = 0; i < n; ++i) {
        const float x = left + static_cast<float>(i * pf::kAdvance) * px;
        for (int r = 0; r < pf::kRows; ++r) {
            const std::uint8_t bits = pf::row(text[i], r);
            // Row 0 is the top one, so its upper edge lies kRows pixels above the foot.
            const float y1 = foot + static_cast<float>(pf::kRows - r) * px, y0 = y1 - px;
            // One quad per run of lit columns in the row.
            for (int c = 0; c < pf::kColumns;) {
                if (!(bits & (1u << (pf::kColumns - 1 - c)))) {
                    ++c;
                    continue;
                }
                int end = c;
                while (end < pf::kColumns && (bits & (1u << (pf::kColumns - 1 - end)))) ++end;
                // Row bits 10110 give two quads, over columns 0 to 1 and 2 to 4.
                quad(*mesh, x + static_cast<float>(c) * px, y0, x + static_cast<float>(end) * px, y1);
                c = end;
            }
        }
    }
    // Text without a lit pixel gets no child object.
    if (mesh->indices.empty()) return;
    mesh->finish();
    GameObject* lettering = GameObject::create("lettering", &gameObject());
    auto& r = lettering->addComponent<MeshRenderer>();
    r.setCustomMesh(mesh);
    r.setMaterial({color, emission});
    r.setCastShadows(false);
}

}  // namespace engine
