#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/MeshData.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SignText.h"

using engine::GameObject;
using engine::SignText;

namespace {

// The lettering mesh a sign with `text` builds when it wakes; null when it builds none.
std::shared_ptr<const engine::MeshData> lettering(engine::Engine& engine, const std::string& text) {
    GameObject* sign = GameObject::create("sign");
    auto& s = sign->addComponent<SignText>();
    s.text = text;
    s.height = 0.7f;  // 0.1 m a pixel
    engine.runFrames(1);
    GameObject* child = sign->findChild("lettering");
    return child ? child->getComponent<engine::MeshRenderer>()->meshData() : nullptr;
}

TEST(SignText, OneQuadPerRunOfLitPixelsAndNothingForBlanks) {
    engine::Engine engine;
    struct Case {
        const char* text;
        size_t triangles;
    };
    // "I": a bar on top, five single pixels, a bar below: seven runs.
    for (const Case& c : {Case{"I", 14}, Case{"i", 14}, Case{"-", 2}, Case{"I-I", 30}}) {
        SCOPED_TRACE(c.text);
        const auto mesh = lettering(engine, c.text);
        ASSERT_NE(mesh, nullptr);
        EXPECT_EQ(mesh->triangleCount(), c.triangles);
    }
    EXPECT_EQ(lettering(engine, "   "), nullptr) << "spaces light nothing";
    EXPECT_EQ(lettering(engine, "~"), nullptr) << "a character the font lacks is a space";
    EXPECT_EQ(lettering(engine, ""), nullptr);
}

TEST(SignText, ReadsLeftToRightFromInFrontAndIsCentred) {
    engine::Engine engine;
    // "L": its upright on the reader's left, which is the sign's +X seen from its +Z side.
    const auto mesh = lettering(engine, "L");
    ASSERT_NE(mesh, nullptr);
    float topX = -1e9f;
    for (const engine::Vec3& p : mesh->positions)
        if (p.y > 0.3f) topX = std::max(topX, p.x);
    EXPECT_GT(topX, 0.1f);
    EXPECT_LT(topX, 0.26f) << "the upright is one pixel wide at the glyph's edge (0.25 m from the centre)";
    EXPECT_NEAR(mesh->boundsCenter.y, 0.0f, 0.01f);
    auto& longName = GameObject::create("long")->addComponent<SignText>();
    longName.height = 0.7f;
    longName.text = std::string(200, 'A');
    EXPECT_NEAR(longName.width(), (64 * 6 - 1) * 0.1f, 1e-3f) << "at most 64 characters are drawn";
}

}  // namespace
