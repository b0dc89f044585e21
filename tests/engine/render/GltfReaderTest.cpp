/*
 * Tests the path of a model from glTF bytes to objects in the world. Glb builds a small valid file
 * in memory, and a test can alter its JSON or binary part before turning it into bytes. The reader
 * tests pass those bytes straight to GltfReader and check the resulting tree, or the error when
 * the bytes are damaged. The library tests write files into a folder, place Model components by
 * name and run one frame before looking at what was created.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/GltfReader.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Model.h"
#include "engine/render/ModelLibrary.h"
#include "tests/support/TempFolder.h"

namespace engine {
namespace {

using nlohmann::json;

// A small but complete model: a root "Car" (height 1.5 m) with a switched-off child "lamp" at
// glTF x = 1 holding one triangle of paint ("primary"), and a glass triangle on the root.
struct Glb {
    // The JSON part and the binary part stay open to change until bytes() puts them together,
    // which is how the malformed cases are made.
    json doc;
    std::vector<unsigned char> bin;

    // The binary part is 80 bytes: positions at 0 (3 x 3 floats, 36 bytes), normals at 36 (36
    // bytes) and indices at 72 (8 bytes). The bufferViews repeat these offsets, so a change in the
    // arrays or their order has to be made there too.
    Glb() {
        const float positions[] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
        const float normals[] = {0, 0, 1, 0, 0, 1, 0, 0, 1};
        const std::uint16_t indices[] = {0, 1, 2, 0};  // the last one pads the view to 4 bytes
        append(positions, sizeof positions);
        append(normals, sizeof normals);
        append(indices, sizeof indices);
        doc = {
            {"asset", {{"version", "2.0"}}},
            {"scene", 0},
            {"scenes", {{{"nodes", {0}}}}},
            {"nodes",
             {{{"name", "Car"}, {"children", {1}}, {"mesh", 1}, {"extras", {{"height", 1.5}}}},
              {{"name", "lamp"}, {"translation", {1, 2, 3}}, {"mesh", 0}, {"extras", {{"active", false}}}}}},
            {"meshes",
             {{{"primitives",
                {{{"attributes", {{"POSITION", 0}, {"NORMAL", 1}}}, {"indices", 2}, {"material", 0}}}}},
              {{"primitives", {{{"attributes", {{"POSITION", 0}}}, {"material", 1}}}}}}},
            {"materials",
             {{{"name", "primary"},
               {"pbrMetallicRoughness", {{"baseColorFactor", {0.5, 0.25, 1.0, 0.3}}}},
               {"emissiveFactor", {1.0, 0.5, 0.0}}},
              {{"name", "glass"},
               {"pbrMetallicRoughness", {{"baseColorFactor", {0.1, 0.2, 0.3, 0.4}}}},
               {"alphaMode", "BLEND"},
               {"extras", {{"castShadows", false}}}}}},
            {"accessors",
             {{{"bufferView", 0},
               {"componentType", 5126},
               {"count", 3},
               {"type", "VEC3"},
               {"min", {0, 0, 0}},
               {"max", {1, 1, 0}}},
              {{"bufferView", 1}, {"componentType", 5126}, {"count", 3}, {"type", "VEC3"}},
              {{"bufferView", 2}, {"componentType", 5123}, {"count", 3}, {"type", "SCALAR"}}}},
            {"bufferViews",
             {{{"buffer", 0}, {"byteOffset", 0}, {"byteLength", 36}},
              {{"buffer", 0}, {"byteOffset", 36}, {"byteLength", 36}},
              {{"buffer", 0}, {"byteOffset", 72}, {"byteLength", 8}}}},
            {"buffers", {{{"byteLength", 80}}}},
        };
    }

    // Copies the raw memory of an array to the end of the binary part. The order of calls fixes
    // the offsets named in the bufferViews.
    void append(const void* p, size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        bin.insert(bin.end(), b, b + n);
    }

    // Lays out a binary glTF: a 12-byte header, then a JSON chunk and a binary chunk, each after 8
    // bytes of length and type. The JSON text is filled up with spaces to a multiple of 4, as the
    // format requires; the binary part already is one at 80 bytes.
    [[nodiscard]] std::vector<unsigned char> bytes() const {
        std::string text = doc.dump();
        while (text.size() % 4) text += ' ';
        std::vector<unsigned char> out;
        // Writes the low byte first whatever the machine: 80 becomes 80, 0, 0, 0.
        auto u32 = [&](std::uint32_t v) {
            for (int i = 0; i < 4; ++i) out.push_back(static_cast<unsigned char>(v >> (8 * i)));
        };
        out.insert(out.end(), {'g', 'l', 'T', 'F'});
        u32(2);
        // The total counts the header and both chunk headers. With 1200 bytes of JSON it is 12 + 8
        // + 1200 + 8 + 80 = 1308.
        u32(static_cast<std::uint32_t>(12 + 8 + text.size() + 8 + bin.size()));
        u32(static_cast<std::uint32_t>(text.size()));
        out.insert(out.end(), {'J', 'S', 'O', 'N'});
        out.insert(out.end(), text.begin(), text.end());
        u32(static_cast<std::uint32_t>(bin.size()));
        out.insert(out.end(), {'B', 'I', 'N', '\0'});
        out.insert(out.end(), bin.begin(), bin.end());
        return out;
    }

    void writeTo(const std::string& path) const {
        const std::vector<unsigned char> b = bytes();
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
    }
};

// Covers the change of axes, where x is negated, together with names, parents, the active flag and
// the material rules. Node 0 is the root Car and node 1 the lamp under it.
TEST(GltfReader, ReadsTheTreeNamesMaterialsAndMirrorsIntoTheEngineAxes) {
    std::string error;
    const std::optional<ModelAsset> a = GltfReader::readBytes(Glb().bytes(), "car.glb", error);
    ASSERT_TRUE(a) << error;
    ASSERT_EQ(a->nodes.size(), 2u);
    EXPECT_FLOAT_EQ(a->height, 1.5f);
    const ModelNode& root = a->nodes[0];
    const ModelNode& lamp = a->nodes[1];
    EXPECT_EQ(root.name, "Car");
    EXPECT_EQ(lamp.name, "lamp");
    EXPECT_EQ(lamp.parent, 0);
    EXPECT_FALSE(lamp.active);
    EXPECT_EQ(lamp.position, (Vec3{-1, 2, 3})) << "glTF's +X is the model's left, the engine's -X";

    ASSERT_EQ(lamp.parts.size(), 1u);
    const ModelPart& paint = lamp.parts[0];
    EXPECT_EQ(paint.materialName, "primary");
    EXPECT_EQ(paint.material.color, (Color{0.5f, 0.25f, 1.0f, 1.0f}))
        << "an opaque material ignores its alpha";
    EXPECT_EQ(paint.material.emission, (Color{1.0f, 0.5f, 0.0f, 1.0f}));
    ASSERT_EQ(paint.mesh->positions.size(), 3u);
    // The second vertex is (1, 0, 0) in the file, so the mesh data is mirrored as well as the node
    // positions.
    EXPECT_EQ(paint.mesh->positions[1], (Vec3{-1, 0, 0}));
    ASSERT_EQ(paint.mesh->triangleCount(), 1u);
    // The mirrored triangle is still wound round its normal, so it is not culled as a back face.
    const MeshData& m = *paint.mesh;
    // Mirroring alone would turn the triangle over: with the file's index order the cross product
    // of (-1, 0, 0) and (0, 1, 0) is (0, 0, -1), against a normal of (0, 0, 1). A positive dot
    // product shows that the order was reversed to match.
    const Vec3 face = cross(m.positions[m.indices[1]] - m.positions[m.indices[0]],
                            m.positions[m.indices[2]] - m.positions[m.indices[0]]);
    EXPECT_GT(dot(face, m.normals[0]), 0.0f);

    ASSERT_EQ(root.parts.size(), 1u);
    EXPECT_FLOAT_EQ(root.parts[0].material.color.a, 0.4f) << "a blended material keeps its alpha";
    EXPECT_FALSE(root.parts[0].castShadows) << "the material's extras keep it out of the shadow pass";
    EXPECT_TRUE(paint.castShadows) << "shadows unless a material says otherwise";
    // The glass mesh has no NORMAL attribute, so a length near 1 can come only from a normal that
    // the reader worked out itself.
    EXPECT_GT(root.parts[0].mesh->normals[0].length(), 0.99f) << "a mesh without normals gets face normals";
}

// Each case is the valid model with one thing broken, or bytes that are no model at all. The
// reader must return nothing and explain it in a single line that starts with the name it was
// given.
TEST(GltfReader, MalformedFilesGiveOneClearLineAndNoModel) {
    struct Case {
        const char* what;
        std::function<std::vector<unsigned char>()> bytes;
    };
    // Turns an edit into a function that builds a fresh model, applies the edit and returns the
    // bytes. The edit is captured by value because the returned function is called later, after
    // this one has ended.
    auto edited = [](std::function<void(Glb&)> edit) {
        return [edit] {
            Glb g;
            edit(g);
            return g.bytes();
        };
    };
    const std::vector<Case> cases = {
        {"empty file", [] { return std::vector<unsigned char>{}; }},
        {"text, not a glb",
         [] { return std::vector<unsigned char>{'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o'}; }},
        {"cut short",
         [] {
             std::vector<unsigned char> b = Glb().bytes();
             // The header still states the full length, so the reader has to compare it with the
             // bytes it was given.
             b.resize(b.size() / 2);
             return b;
         }},
        {"broken JSON",
         [] {
             std::vector<unsigned char> b = Glb().bytes();
             // The JSON text starts at byte 20, after the 12-byte header and 8 bytes of chunk
             // header. Byte 21 is the one after its opening brace, so the lengths stay right and
             // just the JSON is wrong.
             b[21] = '#';
             return b;
         }},
        {"accessor past its buffer", edited([](Glb& g) { g.doc["accessors"][0]["count"] = 4000; })},
        {"index past the vertices", edited([](Glb& g) {
             // The indices start at byte 72 with 2 bytes each, so 74 is the second one. It becomes
             // 9 where the mesh has vertices 0 to 2.
             const std::uint16_t nine = 9;
             std::memcpy(g.bin.data() + 74, &nine, 2);
         })},
        {"node is its own child", edited([](Glb& g) { g.doc["nodes"][1]["children"] = {1}; })},
        {"missing node", edited([](Glb& g) { g.doc["scenes"][0]["nodes"] = {7}; })},
        {"buffer in another file", edited([](Glb& g) { g.doc["buffers"][0]["uri"] = "../../secret.bin"; })},
        {"no scene", edited([](Glb& g) { g.doc.erase("scenes"); })},
        {"position not a number", edited([](Glb& g) {
             const float nan = std::nanf("");
             // Byte 4 is the y of the first position, since each float takes 4 bytes.
             std::memcpy(g.bin.data() + 4, &nan, 4);
         })},
    };
    for (const Case& c : cases) {
        std::string error;
        const std::optional<ModelAsset> a = GltfReader::readBytes(c.bytes(), "bad.glb", error);
        EXPECT_FALSE(a) << c.what;
        EXPECT_EQ(error.rfind("bad.glb: ", 0), 0u) << c.what << ": " << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << c.what << ": " << error;
    }
}

// Provides a folder with one good and one broken model, and an engine to run frames in. The
// library's folder and contents are static, so they are set up and cleared around each test.
class ModelLibraryTest : public ::testing::Test {
protected:
    void SetUp() override {
        ModelLibrary::setFolder(dir.path());
        Glb().writeTo(dir / "car.glb");
        // Begins with the right four letters, but plain text follows where the version and lengths
        // belong, so checking the first letters alone is not enough to refuse it.
        std::ofstream(dir / "broken.glb") << "glTF but not really";
        Log::beginCapture();
    }
    void TearDown() override {
        Log::endCapture();
        ModelLibrary::clear();
    }
    // Creates an object with a Model asking for green paint and a height of 3. Nothing has been
    // placed when it returns; callers run a frame before they look at root().
    static Model& place(const std::string& name) {
        World::Batch batch;  // the fields are set before the model wakes
        auto& m = GameObject::create("holder")->addComponent<Model>();
        m.model = name;
        m.primary = {0, 1, 0, 1};
        m.height = 3.0f;
        return m;
    }
    // Declared before engine, so the folder is destroyed after it.
    test::TempFolder dir;
    Engine engine;
};

TEST_F(ModelLibraryTest, PlacesTheFileWithItsNamesColoursAndHeight) {
    Model& m = place("car");
    engine.runFrames(1);
    GameObject* root = m.root();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->name(), "Car");
    // The scale is the height asked for divided by the height in the file's extras: 3.0 / 1.5 = 2.
    EXPECT_FLOAT_EQ(root->transform().localScale().y, 2.0f) << "3 m asked of a 1.5 m model";
    GameObject* lamp = root->findChild("lamp");
    ASSERT_NE(lamp, nullptr);
    EXPECT_FALSE(lamp->activeSelf());
    const MeshRenderer* paint = lamp->getComponent<MeshRenderer>();
    ASSERT_NE(paint, nullptr);
    EXPECT_EQ(paint->material().color, (Color{0, 1, 0, 1})) << "\"primary\" takes the placed colour";
    // The reader leaves castShadows on for this same part, so here it is the placing that turns it
    // off, for a material with emission.
    EXPECT_FALSE(paint->castShadows()) << "a lit part casts no shadow";
    EXPECT_FALSE(root->getComponent<MeshRenderer>()->castShadows()) << "glass casts no shadow";
    EXPECT_EQ(ModelLibrary::get("car"), ModelLibrary::get("car")) << "read once, shared";
}

TEST_F(ModelLibraryTest, ABrokenOrMissingFileIsReportedOnceAndPlacesNothing) {
    // A damaged file, a name with no file, and a name that leads out of the model folder are to
    // end the same way: no root and one log line.
    for (const char* name : {"broken", "absent", "../car"}) {
        // Capture starts afresh for each name, because the count below must cover this name alone.
        Log::beginCapture();
        Model& first = place(name);
        // The second placement of the same name must add no line of its own, so the failure has to
        // be remembered and not just the success.
        Model& second = place(name);
        engine.runFrames(1);
        EXPECT_EQ(first.root(), nullptr) << name;
        EXPECT_EQ(second.root(), nullptr) << name;
        ASSERT_EQ(Log::captured().size(), 1u) << name;
        EXPECT_NE(Log::captured()[0].find(std::string("model '") + name + "'"), std::string::npos)
            << Log::captured()[0];
    }
    // exists() refuses the name with a path in it, while plain "car" in the same folder is found.
    EXPECT_FALSE(ModelLibrary::exists("../car"));
    EXPECT_TRUE(ModelLibrary::exists("car"));
}

}  // namespace
}  // namespace engine
