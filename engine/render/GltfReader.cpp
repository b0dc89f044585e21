/*
 * Converts a binary glTF model into the engine's ModelAsset. readFile loads the bytes and hands
 * them to readBytes, which has tinygltf parse them and then runs a Converter over the result. The
 * Converter walks the chosen scene depth first, turning each node into a ModelNode and each
 * triangle primitive into a ModelPart, with AccessorView decoding the vertex and index data.
 * Geometry is mirrored in X on the way. The first fault ends the conversion: its reason travels
 * back through a shared error string, and the caller gets no asset rather than a partial one.
 */
#include "engine/render/GltfReader.h"

#include <tiny_gltf.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <system_error>
#include <vector>

namespace engine {
namespace {

// The reader never touches the file system on a model's behalf: a buffer or image naming
// another file is refused rather than opened.
bool noFileExists(const std::string&, void*) { return false; }
// Hands the path back unchanged, so the refusal below quotes it as the model wrote it.
std::string keepPath(const std::string& path, void*) { return path; }
// The text is appended to tinygltf's own error string, which readBytes turns into its one-line
// message.
bool noFileRead(std::vector<unsigned char>*, std::string* err, const std::string& path, void*) {
    if (err) *err += "refers to another file (" + path + "); only embedded data is read";
    return false;
}
bool noFileWrite(std::string*, const std::string&, const std::vector<unsigned char>&, void*) { return false; }
// Models carry colours, not textures: images are accepted and left undecoded.
bool skipImage(tinygltf::Image*, const int, std::string*, std::string*, int, int, const unsigned char*, int,
               void*) {
    // Returning true lets parsing go on; false would make tinygltf reject a model merely for
    // having a texture.
    return true;
}

// One accessor's elements as floats or indices, checked against its buffer.
class AccessorView {
public:
    // Follows glTF's chain from accessor to buffer view to buffer, testing each index before using
    // it. A fault leaves its reason in `error` and base_ null.
    AccessorView(const tinygltf::Model& m, int index, std::string& error) {
        if (index < 0 || static_cast<size_t>(index) >= m.accessors.size()) {
            error = "accessor " + std::to_string(index) + " does not exist";
            return;
        }
        const tinygltf::Accessor& a = m.accessors[static_cast<size_t>(index)];
        if (a.bufferView < 0 || static_cast<size_t>(a.bufferView) >= m.bufferViews.size()) {
            error = "accessor " + std::to_string(index) + " has no buffer view";
            return;
        }
        const tinygltf::BufferView& v = m.bufferViews[static_cast<size_t>(a.bufferView)];
        if (v.buffer < 0 || static_cast<size_t>(v.buffer) >= m.buffers.size()) {
            error = "buffer view " + std::to_string(a.bufferView) + " has no buffer";
            return;
        }
        const std::vector<unsigned char>& data = m.buffers[static_cast<size_t>(v.buffer)].data;
        components_ = tinygltf::GetNumComponentsInType(static_cast<uint32_t>(a.type));
        const int size = tinygltf::GetComponentSizeInBytes(static_cast<uint32_t>(a.componentType));
        if (components_ <= 0 || size <= 0) {
            error = "accessor " + std::to_string(index) + " has an unknown element type";
            return;
        }
        type_ = a.componentType;
        elementBytes_ = static_cast<size_t>(components_) * static_cast<size_t>(size);
        // A stride of 0 means tightly packed elements, so float triples advance by 12 bytes.
        // Interleaved data gives a larger stride, such as 24 for position and normal side by side.
        stride_ = v.byteStride ? v.byteStride : elementBytes_;
        count_ = a.count;
        const size_t start = v.byteOffset + a.byteOffset;
        const size_t viewEnd = v.byteOffset + v.byteLength;
        // The last element needs only its own bytes, not a whole stride: 3 float triples at stride
        // 24 need 2 * 24 + 12 = 60 bytes. The test below subtracts start from viewEnd only after
        // ruling out start > viewEnd, as the unsigned difference would wrap.
        const size_t need = count_ == 0 ? 0 : (count_ - 1) * stride_ + elementBytes_;
        if (stride_ < elementBytes_ || viewEnd > data.size() || start > viewEnd || need > viewEnd - start) {
            error = "accessor " + std::to_string(index) + " reaches past its buffer";
            return;
        }
        base_ = data.data() + start;
    }

    [[nodiscard]] bool ok() const { return base_ != nullptr || count_ == 0; }
    [[nodiscard]] size_t count() const { return count_; }
    [[nodiscard]] int components() const { return components_; }
    [[nodiscard]] int type() const { return type_; }

    // Copied with memcpy because a byte buffer promises no float alignment. The component type is
    // not tested here; readPrimitive accepts only float triples before calling it.
    [[nodiscard]] float real(size_t i, int c) const {
        float f = 0;
        std::memcpy(&f, base_ + i * stride_ + static_cast<size_t>(c) * sizeof(float), sizeof(float));
        return f;
    }
    // Widens each of the three index sizes to 32 bits. The default branch reads four bytes, which
    // suits only unsigned int, so a caller must refuse other types first, as readPrimitive does.
    [[nodiscard]] std::uint32_t index(size_t i) const {
        const unsigned char* p = base_ + i * stride_;
        switch (type_) {
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
                return *p;
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
                std::uint16_t s = 0;
                std::memcpy(&s, p, sizeof s);
                return s;
            }
            default: {
                std::uint32_t u = 0;
                std::memcpy(&u, p, sizeof u);
                return u;
            }
        }
    }

private:
    // Points into the tinygltf model's buffer without owning it, so the model must outlive the
    // view.
    const unsigned char* base_ = nullptr;
    size_t count_ = 0, stride_ = 0, elementBytes_ = 0;
    int components_ = 0, type_ = 0;
};

bool finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Serves one conversion: run() moves asset_ out at its end. It keeps references to the model and
// the error string, so both must outlive it.
class Converter {
public:
    Converter(const tinygltf::Model& m, std::string& error) : m_(m), error_(error) {}

    std::optional<ModelAsset> run() {
        if (m_.scenes.empty()) return fail("it has no scene");
        // A file that names no default scene, or one out of range, falls back to its first scene.
        const size_t scene = m_.defaultScene >= 0 && static_cast<size_t>(m_.defaultScene) < m_.scenes.size()
                                 ? static_cast<size_t>(m_.defaultScene)
                                 : 0;
        visited_.assign(m_.nodes.size(), false);
        for (int root : m_.scenes[scene].nodes)
            if (!addNode(root, -1)) return std::nullopt;
        if (asset_.nodes.empty()) return fail("its scene has no nodes");
        return std::move(asset_);
    }

private:
    std::optional<ModelAsset> fail(const std::string& why) {
        error_ = why;
        return std::nullopt;
    }

    // Appends a node and then, recursively, its children. A parent is therefore stored before its
    // descendants, and each `parent` index is lower than the node's own, which lets a reader build
    // the hierarchy in one forward pass. `index` counts the file's nodes while `parent` counts
    // asset_.nodes; the two differ when the tree order differs from the file order.
    bool addNode(int index, int parent) {
        if (index < 0 || static_cast<size_t>(index) >= m_.nodes.size()) {
            error_ = "node " + std::to_string(index) + " does not exist";
            return false;
        }
        // Catches a node with two parents as well as a cycle, which would otherwise recurse
        // without end.
        if (visited_[static_cast<size_t>(index)]) {
            error_ = "node " + std::to_string(index) + " appears twice in the tree";
            return false;
        }
        visited_[static_cast<size_t>(index)] = true;
        const tinygltf::Node& n = m_.nodes[static_cast<size_t>(index)];
        ModelNode node;
        // An unnamed node is called after its place in the file, so node 4 becomes "node4".
        node.name = n.name.empty() ? "node" + std::to_string(index) : n.name;
        node.parent = parent;
        if (!readTransform(n, node)) return false;
        // A value that is not a boolean is ignored and the node keeps its default.
        if (n.extras.Has("active") && n.extras.Get("active").IsBool())
            node.active = n.extras.Get("active").Get<bool>();
        // Only root nodes are asked, and the first non-zero height wins, since 0 stands for not
        // found yet. With roots giving 0, 3.2 and 5, the asset's height is 3.2.
        if (parent < 0 && asset_.height == 0.0f && n.extras.Has("height") &&
            n.extras.Get("height").IsNumber())
            asset_.height = static_cast<float>(n.extras.Get("height").GetNumberAsDouble());
        // A negative mesh index means the node has none; it is still stored, since its children
        // need it as a parent.
        if (n.mesh >= 0 && !readMesh(n.mesh, node)) return false;
        asset_.nodes.push_back(std::move(node));
        // The position is kept as an index, not a reference: adding children grows the vector and
        // may move its elements.
        const int self = static_cast<int>(asset_.nodes.size() - 1);
        for (int child : n.children)
            if (!addNode(child, self)) return false;
        return true;
    }

    // glTF's +X is the model's left, the engine's its right: mirror X in every position and
    // rotation (a rotation mirrored in X keeps x and w and negates y and z).
    bool readTransform(const tinygltf::Node& n, ModelNode& node) {
        // glTF lets a node carry a matrix in place of separate parts. It is refused instead of
        // ignored, as the node would otherwise land at its parent's origin.
        if (n.matrix.size() == 16) {
            error_ = "node '" + n.name + "' is placed by a matrix; translation, rotation and scale are read";
            return false;
        }
        // Absent parts are empty vectors in tinygltf, so the ModelNode's defaults stand for them.
        if (n.translation.size() == 3)
            node.position = {-static_cast<float>(n.translation[0]), static_cast<float>(n.translation[1]),
                             static_cast<float>(n.translation[2])};
        if (n.rotation.size() == 4)
            node.rotation = Quat{static_cast<float>(n.rotation[0]), -static_cast<float>(n.rotation[1]),
                                 -static_cast<float>(n.rotation[2]), static_cast<float>(n.rotation[3])}
                                .normalized();
        // Scale keeps its signs: mirroring both the input and the output of a scale along the axes
        // cancels out.
        if (n.scale.size() == 3)
            node.scale = {static_cast<float>(n.scale[0]), static_cast<float>(n.scale[1]),
                          static_cast<float>(n.scale[2])};
        // One NaN or infinity here would spread to the node's whole subtree once transforms are
        // combined.
        const bool good = finite(node.position) && finite(node.scale) && std::isfinite(node.rotation.w) &&
                          std::isfinite(node.rotation.x) && std::isfinite(node.rotation.y) &&
                          std::isfinite(node.rotation.z);
        if (!good) error_ = "node '" + n.name + "' has a transform that is not a number";
        return good;
    }

    // Adds one part per triangle primitive to the node. The caller has already excluded negative
    // indices, so only the upper bound is tested.
    bool readMesh(int index, ModelNode& node) {
        if (static_cast<size_t>(index) >= m_.meshes.size()) {
            error_ = "mesh " + std::to_string(index) + " does not exist";
            return false;
        }
        // A mesh placed at several nodes is read once and shared.
        if (auto it = meshes_.find(index); it != meshes_.end()) {
            node.parts.insert(node.parts.end(), it->second.begin(), it->second.end());
            return true;
        }
        std::vector<ModelPart> parts;
        for (const tinygltf::Primitive& p : m_.meshes[static_cast<size_t>(index)].primitives) {
            // -1 is tinygltf's mark for an unset mode, which glTF defines as triangles. Strips and
            // fans are passed over too, as only separate triangles are converted.
            if (p.mode != -1 && p.mode != TINYGLTF_MODE_TRIANGLES) continue;  // points and lines: not drawn
            ModelPart part;
            auto mesh = std::make_shared<MeshData>();
            if (!readPrimitive(p, *mesh)) return false;
            part.mesh = std::move(mesh);
            readMaterial(p.material, part);
            parts.push_back(std::move(part));
        }
        // The node gets its copy before the list is moved into the cache; the other way round it
        // would copy an emptied vector.
        node.parts.insert(node.parts.end(), parts.begin(), parts.end());
        meshes_.emplace(index, std::move(parts));
        return true;
    }

    // Fills `out` in a fixed order: positions and normals, then indices, then the range check,
    // then the final normals. The later steps index the arrays that the earlier ones fill.
    bool readPrimitive(const tinygltf::Primitive& p, MeshData& out) {
        auto pos = p.attributes.find("POSITION");
        if (pos == p.attributes.end()) {
            error_ = "a mesh has no POSITION";
            return false;
        }
        AccessorView positions(m_, pos->second, error_);
        if (!positions.ok()) return false;
        if (positions.components() != 3 || positions.type() != TINYGLTF_COMPONENT_TYPE_FLOAT) {
            error_ = "POSITION must be float triples";
            return false;
        }
        // NORMAL is optional in glTF; when present it must match the positions one for one,
        // because both are read with the same vertex number.
        std::optional<AccessorView> normals;
        if (auto n = p.attributes.find("NORMAL"); n != p.attributes.end()) {
            normals.emplace(m_, n->second, error_);
            if (!normals->ok()) return false;
            if (normals->components() != 3 || normals->type() != TINYGLTF_COMPONENT_TYPE_FLOAT ||
                normals->count() != positions.count()) {
                error_ = "NORMAL must be one float triple per vertex";
                return false;
            }
        }
        const size_t vertices = positions.count();
        out.positions.reserve(vertices);
        out.normals.reserve(vertices);
        for (size_t i = 0; i < vertices; ++i) {
            // Positions and normals get the same X mirror as the node transforms, so (2, 1, 3)
            // becomes (-2, 1, 3).
            const Vec3 at{-positions.real(i, 0), positions.real(i, 1), positions.real(i, 2)};
            const Vec3 n =
                normals ? Vec3{-normals->real(i, 0), normals->real(i, 1), normals->real(i, 2)} : Vec3{};
            if (!finite(at) || !finite(n)) {
                error_ = "a vertex is not a number";
                return false;
            }
            out.positions.push_back(at);
            // A default vector is stored even without NORMAL data, so the array has one slot per
            // vertex for flatNormals to fill.
            out.normals.push_back(n);
        }
        if (p.indices >= 0) {
            AccessorView indices(m_, p.indices, error_);
            if (!indices.ok()) return false;
            // The type is settled before the loop, since AccessorView::index would read any other
            // type as four-byte integers.
            const int t = indices.type();
            if (indices.components() != 1 ||
                (t != TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE && t != TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT &&
                 t != TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT)) {
                error_ = "indices must be unsigned integers";
                return false;
            }
            out.indices.reserve(indices.count());
            for (size_t i = 0; i < indices.count(); ++i) out.indices.push_back(indices.index(i));
        } else {
            // Without indices, each three consecutive vertices form a triangle, so the list is
            // simply 0, 1, 2 and so on.
            for (size_t i = 0; i < vertices; ++i) out.indices.push_back(static_cast<std::uint32_t>(i));
        }
        // Drops a trailing incomplete triangle: 8 indices become 6.
        out.indices.resize(out.indices.size() / 3 * 3);
        // Must come before flatNormals, which uses these values to index the positions without
        // checking them.
        for (std::uint32_t i : out.indices)
            if (i >= vertices) {
                error_ = "an index points past the mesh's vertices";
                return false;
            }
        if (!normals)
            flatNormals(out);
        else
            for (Vec3& n : out.normals) n = n.normalized();
        out.finish();
        return true;
    }

    // Without normals a face's own direction is used; the mirrored winding is reversed first.
    static void flatNormals(MeshData& m) {
        // Swapping two corners has to precede the cross product, whose direction depends on their
        // order.
        for (size_t t = 0; t + 2 < m.indices.size(); t += 3) std::swap(m.indices[t + 1], m.indices[t + 2]);
        std::vector<Vec3> sum(m.positions.size());
        for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
            const Vec3 a = m.positions[m.indices[t]], b = m.positions[m.indices[t + 1]],
                       c = m.positions[m.indices[t + 2]];
            // The cross product is left at full length, twice the triangle's area, so large faces
            // weigh more at shared vertices. Corners (0,0,0), (1,0,0), (0,1,0) give (0,0,1) for an
            // area of 0.5. A vertex used by one triangle gets that face's direction; one shared by
            // several gets a blend.
            const Vec3 face = cross(b - a, c - a);
            for (size_t k = 0; k < 3; ++k) sum[m.indices[t + k]] = sum[m.indices[t + k]] + face;
        }
        for (size_t i = 0; i < sum.size(); ++i) m.normals[i] = sum[i].normalized();
    }

    // Reports no errors: a missing material or an unusable value leaves a default or a clamped
    // value, and the model still loads.
    void readMaterial(int index, ModelPart& part) {
        if (index < 0 || static_cast<size_t>(index) >= m_.materials.size()) return;  // glTF's default: white
        const tinygltf::Material& mat = m_.materials[static_cast<size_t>(index)];
        part.materialName = mat.name;
        if (mat.extras.Has("castShadows") && mat.extras.Get("castShadows").IsBool())
            part.castShadows = mat.extras.Get("castShadows").Get<bool>();
        const std::vector<double>& c = mat.pbrMetallicRoughness.baseColorFactor;
        // Clamps to 0..1, so 1.7 becomes 1 and -0.2 becomes 0. NaN and infinities become 0.
        auto unit = [](double v) {
            return std::isfinite(v) ? static_cast<float>(std::fmin(std::fmax(v, 0.0), 1.0)) : 0.0f;
        };
        if (c.size() == 4) part.material.color = {unit(c[0]), unit(c[1]), unit(c[2]), unit(c[3])};
        // glTF ignores alpha in OPAQUE mode, so an alpha of 0.4 there must not make the part
        // see-through. MASK materials become opaque as well.
        if (mat.alphaMode != "BLEND") part.material.color.a = 1.0f;
        const std::vector<double>& e = mat.emissiveFactor;
        if (e.size() == 3) part.material.emission = {unit(e[0]), unit(e[1]), unit(e[2]), 1.0f};
    }

    const tinygltf::Model& m_;
    std::string& error_;
    ModelAsset asset_;
    // Indexed by the file's node number, not by position in asset_.nodes.
    std::vector<bool> visited_;
    // Finished parts by glTF mesh index. Copies of a part share its MeshData through the pointer.
    std::map<int, std::vector<ModelPart>> meshes_;
};

}  // namespace

// Counts what is placed, not what is stored: a 100-triangle mesh used by three nodes adds 300. A
// part without a mesh adds nothing.
size_t ModelAsset::triangleCount() const {
    size_t n = 0;
    for (const ModelNode& node : nodes)
        for (const ModelPart& p : node.parts) n += p.mesh ? p.mesh->triangleCount() : 0;
    return n;
}

// Parses and converts a model held in memory. `name` only prefixes the messages, so it can be a
// path or a label.
std::optional<ModelAsset> GltfReader::readBytes(std::span<const unsigned char> bytes, const std::string& name,
                                                std::string& error) {
    tinygltf::TinyGLTF loader;
    // Both hooks must be set before the load call, which is when tinygltf resolves buffers and
    // images.
    loader.SetFsCallbacks({&noFileExists, &keepPath, &noFileRead, &noFileWrite, nullptr});
    loader.SetImageLoader(&skipImage, nullptr);
    tinygltf::Model model;
    std::string err, warn;
    // Tested before the load, whose length argument is a narrower unsigned int. Shifting by 20
    // turns bytes into whole MB for the message.
    if (bytes.size() > kMaxFileBytes) {
        error = name + ": not a model: larger than " + std::to_string(kMaxFileBytes >> 20) + " MB";
        return std::nullopt;
    }
    if (!loader.LoadBinaryFromMemory(&model, &err, &warn, bytes.data(),
                                     static_cast<unsigned int>(bytes.size()))) {
        // tinygltf's messages can span lines; the game's errors are one line each.
        for (char& ch : err)
            if (ch == '\n' || ch == '\r') ch = ' ';
        while (!err.empty() && err.back() == ' ') err.pop_back();
        error = name + ": not a readable glTF binary: " + (err.empty() ? "unknown fault" : err);
        return std::nullopt;
    }
    // The Converter gives a bare reason, and the model's name is put in front here, in one place.
    std::string why;
    std::optional<ModelAsset> asset = Converter(model, why).run();
    if (!asset) error = name + ": " + why;
    return asset;
}

// Checks the file's kind and size, loads it whole and leaves the parsing to readBytes. The
// error_code overloads report a missing path through `ec` instead of throwing.
std::optional<ModelAsset> GltfReader::readFile(const std::string& path, std::string& error) {
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec || !std::filesystem::is_regular_file(path, ec)) {
        error = path + ": no such model file";
        return std::nullopt;
    }
    // Repeats readBytes's limit so that an oversized file is turned away before memory is set
    // aside for it.
    if (size > kMaxFileBytes) {
        error = path + ": not a model: larger than " + std::to_string(kMaxFileBytes >> 20) + " MB";
        return std::nullopt;
    }
    std::vector<unsigned char> bytes(static_cast<size_t>(size));
    std::ifstream in(path, std::ios::binary);
    // read() also fails when fewer bytes arrive than asked for, so a file that shrank after its
    // size was taken is reported, not parsed with a zero-filled tail.
    if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) {
        error = path + ": cannot be read";
        return std::nullopt;
    }
    return readBytes(bytes, path, error);
}

}  // namespace engine
