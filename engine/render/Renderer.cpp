#include "engine/render/Renderer.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/ContactShadow.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Quality.h"
#include "engine/render/detail/CameraMath.h"
#include "engine/render/detail/ContactShadowPass.h"
#include "engine/render/detail/FlatBatch.h"
#include "engine/render/detail/GlProgram.h"
#include "engine/render/detail/GpuMeshCache.h"
#include "engine/render/detail/InstanceBuffer.h"
#include "engine/render/detail/RenderTargets.h"
#include "engine/render/detail/Shaders.h"
#include "engine/render/detail/SkyPass.h"
#include "engine/render/detail/UiPass.h"
#include "engine/ui/DrawList.h"

namespace engine {
namespace {

using detail::toGlm;

constexpr int kSweepEveryFrames = 120;
constexpr float kLargeMesh = 60.0f;      // metres of bounding radius
constexpr float kCasterMargin = 150.0f;  // metres behind the shadowed region that still cast
// A mesh whose bounds cover less than this radius on screen (pixels) touches at most a few
// pixels, which fog has mostly taken anyway: the software renderer pays for its triangles all
// the same (a street view has 200 such specks, 5,000 triangles, most behind nearer meshes), so
// it is left out. Leaving out those under one pixel changes about a dozen pixels of the level's
// view; under two pixels, about a hundred.
constexpr float kMinScreenRadius = 1.0f;

// One version of a mesh: the full one or its far version.
struct MeshVersion {
    const detail::GpuMesh* mesh = nullptr;
    const MeshData* data = nullptr;  // held by its MeshRenderer (or the shared shapes) through the frame
    long long triangles = 0;
};

struct DrawItem {
    // What the pass draws: `full`, or `far` while the mesh is small on screen (chosen per camera).
    const detail::GpuMesh* mesh = nullptr;
    const MeshData* data = nullptr;
    MeshVersion full, far;
    float farBelowPixels = 0.0f;  // screen radius under which `far` is drawn; 0 without one
    detail::Instance instance;
    glm::vec3 center{0.0f};  // world bounds
    float radius = 0.0f;
    int layer = 0;
    bool castShadows = true;
    long long triangles = 0;
    float sortKey = 0.0f;
    int batch = 0;  // the pass's instanced draw this mesh joins, in order of first appearance

    void use(const MeshVersion& v) {
        mesh = v.mesh;
        data = v.data;
        triangles = v.triangles;
    }
};

using DrawList = std::vector<DrawItem*>;

struct Frustum {
    std::array<glm::vec4, 6> planes{};

    explicit Frustum(const glm::mat4& m) {
        const glm::mat4 t = glm::transpose(m);
        planes = {t[3] + t[0], t[3] - t[0], t[3] + t[1], t[3] - t[1], t[3] + t[2], t[3] - t[2]};
        for (glm::vec4& p : planes) p /= glm::length(glm::vec3(p));
    }
    [[nodiscard]] bool sees(glm::vec3 c, float r) const {
        for (const glm::vec4& p : planes)
            if (glm::dot(glm::vec3(p), c) + p.w < -r) return false;
        return true;
    }
};

struct Shadow {
    bool on = false;
    glm::mat4 viewProj{1.0f};
    float normalOffset = 0.0f;
};

glm::mat4 lookAlong(glm::vec3 eye, Vec3 direction) {
    const Vec3 up = std::fabs(direction.normalized().y) > 0.99f ? Vec3{0, 0, 1} : Vec3::up();
    const glm::mat4 world =
        glm::translate(glm::mat4(1.0f), eye) * detail::toGlm(Quat::lookRotation(direction, up));
    return glm::scale(glm::mat4(1.0f), glm::vec3(1, 1, -1)) * glm::inverse(world);
}

float maxScale(const glm::mat4& m) {
    return std::max(
        {glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2]))});
}

glm::vec3 rgb(Color c) { return {c.r, c.g, c.b}; }

}  // namespace

struct Renderer::Impl {
    // scene fogs per pixel, sceneNear per vertex (the small meshes of frames without shadows).
    detail::GlProgram scene, sceneNear, sceneShadowed, depth;
    detail::SkyPass sky;
    detail::ContactShadowPass contactShadows;
    std::vector<detail::ContactShadowPatch> patches, visiblePatches;
    enum class ShadowPrograms { NotBuilt, Built, Refused } shadowPrograms = ShadowPrograms::NotBuilt;
    enum class ScenePrograms { NotBuilt, Built, Refused } scenePrograms = ScenePrograms::NotBuilt;
    detail::GpuMeshCache meshes;
    detail::InstanceBuffer instanceBuffer;
    detail::FlatBatch flat;
    bool flatBatches = false;  // one flat batch per pass instead of instanced runs
    std::vector<detail::Instance> instances;
    unsigned groupPass = 0;
    detail::ShadowTarget shadowMap;
    detail::SceneTarget target;
    detail::UiPass ui;
    std::vector<DrawItem> items;
    std::vector<Camera*> cameras;
    DrawList visible, opaque, grouped;
    std::vector<int> batchStart;  // groupByMesh's counting sort
    Light* sun = nullptr;
    int frame = 0;
    bool reportedGlError = false;

    // The programs every frame needs. The 3D programs wait for the first frame with a camera
    // (buildScenePrograms): the start-up scene draws only UI, and its first frame comes sooner
    // without compiling them. The shadow programs wait for the first frame with shadows
    // (buildShadowPrograms): most runs never draw one.
    bool init() { return ui.init() && target.init(); }

    // False (said once by the program's own log line) when the driver refuses them: no 3D.
    bool buildScenePrograms() {
        if (scenePrograms != ScenePrograms::NotBuilt) return scenePrograms == ScenePrograms::Built;
        namespace sh = detail::shaders;
        const std::string nearVertex = std::string(sh::kVertexFog) + sh::kSceneVertex;
        const std::string nearFragment = std::string(sh::kVertexFog) + sh::kSceneFragment;
        const bool ok = scene.build("scene", sh::kSceneVertex, sh::kSceneFragment) &&
                        sceneNear.build("near scene", nearVertex.c_str(), nearFragment.c_str()) &&
                        sky.init() && contactShadows.init();
        scenePrograms = ok ? ScenePrograms::Built : ScenePrograms::Refused;
        return ok;
    }

    // False (said once by the program's own log line) when the driver refuses them: no shadows.
    bool buildShadowPrograms() {
        if (shadowPrograms != ShadowPrograms::NotBuilt) return shadowPrograms == ShadowPrograms::Built;
        namespace sh = detail::shaders;
        const std::string shadowedVertex = std::string(sh::kShadowed) + sh::kSceneVertex;
        const std::string shadowedFragment = std::string(sh::kShadowed) + sh::kSceneFragment;
        const bool ok =
            sceneShadowed.build("shadowed scene", shadowedVertex.c_str(), shadowedFragment.c_str()) &&
            depth.build("shadow", sh::kDepthVertex, sh::kDepthFragment);
        shadowPrograms = ok ? ShadowPrograms::Built : ShadowPrograms::Refused;
        return ok;
    }

    void gather() {
        items.clear();
        patches.clear();
        cameras.clear();
        sun = nullptr;
        if (!World::exists()) return;
        for (const auto& root : World::current().roots()) gatherBelow(*root);
        // Insertion sort: stable without std::stable_sort's buffer, and there are a few cameras.
        for (size_t i = 1; i < cameras.size(); ++i)
            for (size_t j = i; j > 0 && cameras[j]->depth < cameras[j - 1]->depth; --j)
                std::swap(cameras[j], cameras[j - 1]);
    }

    // Depth first, parents before children, as the world lists them; an inactive object's
    // subtree is inactive too and is skipped whole. Recursion keeps no list of its own.
    void gatherBelow(GameObject& o) {
        if (!o.activeInHierarchy()) return;
        if (!o.destroyed()) {
            for (const auto& c : o.components()) {
                if (!c->enabled()) continue;
                if (auto* mr = dynamic_cast<MeshRenderer*>(c.get()))
                    add(*mr);
                else if (auto* cam = dynamic_cast<Camera*>(c.get()))
                    cameras.push_back(cam);
                else if (auto* light = dynamic_cast<Light*>(c.get()); light && !sun)
                    sun = light;
                else if (auto* patch = dynamic_cast<ContactShadow*>(c.get()))
                    addPatch(*patch);
            }
        }
        for (const auto& child : o.children()) gatherBelow(*child);
    }

    void add(const MeshRenderer& mr) {
        const std::shared_ptr<const MeshData> data = mr.meshData();
        if (data->indices.empty()) return;
        const Transform& t = mr.transform();
        DrawItem item;
        item.full = {&meshes.get(data), data.get(), static_cast<long long>(data->triangleCount())};
        if (const MeshRenderer::FarMesh far = mr.farMesh(); far.data && !far.data->indices.empty()) {
            item.far = {&meshes.get(far.data), far.data.get(),
                        static_cast<long long>(far.data->triangleCount())};
            item.farBelowPixels = far.belowPixels;
        }
        item.use(item.full);
        detail::Instance& in = item.instance;
        in.model = detail::trs(t.position(), t.rotation(), scaled(t.lossyScale(), mr.meshScale()));
        in.normalMatrix = glm::inverseTranspose(glm::mat3(in.model));
        const Material m = mr.material();
        in.color = toGlm(m.color);
        in.emission = rgb(m.emission);
        item.center = glm::vec3(in.model * glm::vec4(toGlm(data->boundsCenter), 1.0f));
        item.radius = data->boundsRadius * maxScale(in.model);
        item.layer = mr.layer();
        item.castShadows = mr.castShadows();
        items.push_back(item);
    }

    // Flat on the ground under the object, turned with its heading alone.
    void addPatch(const ContactShadow& cs) {
        const Transform& t = cs.transform();
        Vec3 along = t.forward();
        along.y = 0.0f;
        along = along.length() > 1e-4f ? along.normalized() : Vec3{0, 0, 1};
        const Vec3 c = t.transformPoint(cs.offset);
        const float across = std::clamp(cs.size.x, 0.1f, 40.0f) * 0.5f;
        const float length = std::clamp(cs.size.y, 0.1f, 40.0f) * 0.5f;
        detail::ContactShadowPatch p;
        p.centre = {c.x, c.y, c.z, std::clamp(cs.strength, 0.0f, 1.0f)};
        // (z, -x) is the right-hand side of a heading along (x, z).
        p.axes = {along.z * across, -along.x * across, along.x * length, along.z * length};
        patches.push_back(p);
    }

    // The patches near enough to `eye` and in `frustum`, into visiblePatches.
    void cullPatches(const Frustum& frustum, glm::vec3 eye) {
        visiblePatches.clear();
        for (const detail::ContactShadowPatch& p : patches) {
            const glm::vec3 c(p.centre);
            const float radius = std::max(glm::length(glm::vec2(p.axes.x, p.axes.y)),
                                          glm::length(glm::vec2(p.axes.z, p.axes.w))) *
                                 1.42f;
            if (p.centre.w > 0.0f && glm::length(c - eye) < kContactShadowRange + radius &&
                frustum.sees(c, radius))
                visiblePatches.push_back(p);
        }
    }

    // Reorders `list` so meshes sharing a GPU mesh (and being large or not) follow one another,
    // each batch at the place of its first member and its members in their order in `list`.
    void groupByMesh(DrawList& list) {
        // Each mesh remembers the batch it joined in this pass: no map is built every frame.
        if (++groupPass == 0) groupPass = 1;  // 0 is what a fresh mesh holds
        int batches = 0;
        for (DrawItem* it : list) {
            const int large = it->radius > kLargeMesh ? 1 : 0;
            const detail::GpuMesh& m = *it->mesh;
            if (m.groupPass[large] != groupPass) {
                m.groupPass[large] = groupPass;
                m.groupBatch[large] = batches++;
            }
            it->batch = m.groupBatch[large];
        }
        // A counting sort by batch keeps each batch's members in their order, in kept memory.
        batchStart.assign(static_cast<size_t>(batches) + 1, 0);
        for (const DrawItem* it : list) ++batchStart[static_cast<size_t>(it->batch) + 1];
        for (size_t b = 1; b < batchStart.size(); ++b) batchStart[b] += batchStart[b - 1];
        grouped.resize(list.size());
        for (DrawItem* it : list)
            grouped[static_cast<size_t>(batchStart[static_cast<size_t>(it->batch)]++)] = it;
        list.swap(grouped);
    }

    // The instance records of `list`, in its order, become the buffer's contents.
    void uploadInstances(const DrawList& list) {
        if (flatBatches) return;  // the flat batch takes the records as it goes
        instances.clear();
        instances.reserve(list.size());
        for (const DrawItem* it : list) instances.push_back(it->instance);
        instanceBuffer.upload(instances);
    }

    // Draws list[first, last) (already uploaded from record 0 = list[0]) with one instanced call
    // per run of the same mesh; returns the number of calls.
    int drawRuns(const DrawList& list, size_t first, size_t last) {
        if (flatBatches) {
            flat.begin();
            for (size_t i = first; i < last; ++i) flat.add(*list[i]->data, list[i]->instance);
            return flat.draw();
        }
        int calls = 0;
        for (size_t i = first; i < last;) {
            size_t j = i + 1;
            while (j < last && list[j]->mesh == list[i]->mesh) ++j;
            instanceBuffer.draw(*list[i]->mesh, i, j - i);
            ++calls;
            i = j;
        }
        return calls;
    }

    // The camera the shadow map is fitted to: the largest perspective view, the lowest depth on ties.
    [[nodiscard]] const Camera* shadowCamera(Vec2 screen) const {
        const Camera* best = nullptr;
        int bestArea = -1;
        for (const Camera* c : cameras) {
            if (c->projection != Camera::Projection::Perspective) continue;
            const Camera::PixelRect r = c->pixelRect(screen);
            if (r.width * r.height > bestArea) {
                best = c;
                bestArea = r.width * r.height;
            }
        }
        return best;
    }

    Shadow drawShadowMap(Vec2 screen, RenderStats& stats) {
        Shadow s;
        const QualityPreset& q = Quality::current();
        if (!q.shadows || !sun || !sun->shadows || q.shadowMapSize <= 0) return s;
        const Camera* cam = shadowCamera(screen);
        if (!cam || !buildShadowPrograms() || !shadowMap.ensure(q.shadowMapSize)) return s;

        // A sphere around the first `shadowDistance` metres of the view: stable while turning.
        const float d = q.shadowDistance;
        const float tanHalf = std::tan(glm::radians(std::clamp(cam->fieldOfView, 1.0f, 179.0f)) * 0.5f);
        const float aspect = cam->aspect(screen);
        const float centreAhead = d * 0.6f;
        const float radius = std::sqrt((d - centreAhead) * (d - centreAhead) +
                                       d * d * tanHalf * tanHalf * (1.0f + aspect * aspect));
        const Vec3 dir = sun->transform().forward();
        const glm::vec3 centre =
            toGlm(cam->transform().position() + cam->transform().forward() * centreAhead);
        const glm::mat4 view0 = lookAlong(glm::vec3(0.0f), dir);
        // Snap the centre to whole shadow-map texels so edges do not crawl as the camera moves.
        const float texel = 2.0f * radius / static_cast<float>(q.shadowMapSize);
        glm::vec3 ls = glm::vec3(view0 * glm::vec4(centre, 1.0f));
        ls.x = std::floor(ls.x / texel) * texel;
        ls.y = std::floor(ls.y / texel) * texel;
        const glm::mat4 view = glm::translate(glm::mat4(1.0f), glm::vec3(-ls.x, -ls.y, 0.0f)) * view0;
        // glm::ortho's near/far are distances along -Z of the light's eye space.
        const glm::mat4 viewProj =
            glm::ortho(-radius, radius, -radius, radius, -ls.z - radius - kCasterMargin, -ls.z + radius) *
            view;
        s.viewProj = viewProj;
        s.normalOffset = texel * 1.5f;
        s.on = true;

        shadowMap.bindForDrawing();
        glClear(GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        glDepthMask(GL_TRUE);
        glEnable(GL_CULL_FACE);
        glFrontFace(GL_CW);    // the light's view is mirrored like a camera's (see drawCamera)
        glCullFace(GL_FRONT);  // back faces cast: lit faces never shadow themselves
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(1.0f, 2.0f);
        depth.use();
        depth.set("uLightViewProj", viewProj);
        const Frustum box(viewProj);
        visible.clear();
        for (DrawItem& it : items)
            if (it.castShadows && box.sees(it.center, it.radius)) {
                it.use(it.full);
                visible.push_back(&it);
            }
        // Depth alone: the nearest caster wins whatever the order, so any grouping draws the same map.
        groupByMesh(visible);
        uploadInstances(visible);
        stats.shadowDrawCalls += drawRuns(visible, 0, visible.size());
        stats.shadowCasters += static_cast<int>(visible.size());
        glDisable(GL_POLYGON_OFFSET_FILL);
        glCullFace(GL_BACK);
        stats.shadows = true;
        return s;
    }

    [[nodiscard]] glm::vec3 towardSun() const {
        return sun ? -toGlm(sun->transform().forward()) : glm::normalize(glm::vec3(-0.3f, 1.0f, -0.4f));
    }

    [[nodiscard]] bool firstCameraCovers(Vec2 size) const {
        if (cameras.empty()) return false;
        const Camera& c = *cameras.front();
        if (c.clearFlags != Camera::Clear::Sky && c.clearFlags != Camera::Clear::Color) return false;
        const Camera::PixelRect r = c.pixelRect(size);
        return r.x <= 0 && r.y <= 0 && r.x + r.width >= static_cast<int>(size.x) &&
               r.y + r.height >= static_cast<int>(size.y);
    }

    [[nodiscard]] detail::GlProgram& sceneProgram(const Shadow& shadow) {
        return shadow.on ? sceneShadowed : scene;
    }

    void setFrameUniforms(const Camera& cam, const glm::mat4& viewProj, const Shadow& shadow) {
        if (!shadow.on) setFrameUniforms(sceneNear, cam, viewProj, shadow);
        setFrameUniforms(sceneProgram(shadow), cam, viewProj, shadow);
    }

    void setFrameUniforms(detail::GlProgram& lit, const Camera& cam, const glm::mat4& viewProj,
                          const Shadow& shadow) {
        const QualityPreset& q = Quality::current();
        lit.use();
        lit.set("uViewProj", viewProj);
        lit.set("uCameraPos", toGlm(cam.transform().position()));
        lit.set("uLightViewProj", shadow.viewProj);
        lit.set("uNormalOffset", shadow.normalOffset);
        lit.set("uShadowMap", 1);
        const Vec3 dir = sun ? sun->transform().forward() : Vec3{0.3f, -1.0f, 0.4f}.normalized();
        lit.set("uLightDir", toGlm(dir));
        const float intensity = sun ? std::clamp(sun->intensity, 0.0f, 8.0f) : 1.0f;
        lit.set("uLightColor", sun ? rgb(sun->color) * intensity : glm::vec3(0.9f));
        lit.set("uAmbientSky", sun ? rgb(sun->ambientSky) : glm::vec3(0.45f, 0.5f, 0.58f));
        lit.set("uAmbientGround", sun ? rgb(sun->ambientGround) : glm::vec3(0.25f, 0.23f, 0.2f));
        lit.set("uShadowStrength", sun ? std::clamp(sun->shadowStrength, 0.0f, 1.0f) : 0.0f);
        lit.set("uFogColor", rgb(cam.backgroundColor));
        lit.set("uFogRange", glm::vec2(q.drawDistance * 0.55f, q.drawDistance));
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, shadow.on ? shadowMap.texture() : 0);
        glActiveTexture(GL_TEXTURE0);
    }

    void drawCamera(const Camera& cam, Vec2 size, const Shadow& shadow, RenderStats& stats) {
        const Camera::PixelRect r = cam.pixelRect(size);
        if (r.width <= 0 || r.height <= 0) return;
        glViewport(r.x, r.y, r.width, r.height);
        glScissor(r.x, r.y, r.width, r.height);
        glEnable(GL_SCISSOR_TEST);
        const glm::mat4 viewProj =
            detail::projectionMatrix(cam, cam.aspect(size), Quality::current().drawDistance) *
            detail::viewMatrix(cam);
        switch (cam.clearFlags) {
            case Camera::Clear::Sky:
                glClear(GL_DEPTH_BUFFER_BIT);
                break;  // the sky follows the opaque meshes
            case Camera::Clear::Color:
                glClearColor(cam.backgroundColor.r, cam.backgroundColor.g, cam.backgroundColor.b, 1.0f);
                glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
                break;
            case Camera::Clear::Depth:
                glClear(GL_DEPTH_BUFFER_BIT);
                break;
            case Camera::Clear::Nothing:
                break;
        }
        const Frustum frustum(viewProj);
        const glm::vec3 eye = toGlm(cam.transform().position());
        // Pixels per metre at one metre's distance; 0 (nothing too small) for orthographic views.
        const float focal = cam.projection == Camera::Projection::Perspective
                                ? static_cast<float>(r.height) * 0.5f /
                                      std::tan(glm::radians(std::clamp(cam.fieldOfView, 1.0f, 179.0f)) * 0.5f)
                                : 0.0f;
        visible.clear();
        for (DrawItem& it : items) {
            if (!cam.drawsLayer(it.layer) || !frustum.sees(it.center, it.radius)) continue;
            const float distance = glm::length(it.center - eye);
            const float pixels = it.radius * focal;  // the bounds' radius on screen, times distance
            if (pixels < kMinScreenRadius * distance) continue;
            it.use(focal > 0.0f && pixels < it.farBelowPixels * distance ? it.far : it.full);
            // Near to far by the nearest point of the bounds; very large meshes (the ground, long
            // roads) lie behind everything else on screen, so they go last and shade only what is left.
            const float nearest = distance - it.radius;
            it.sortKey = it.radius > kLargeMesh ? kLargeMesh * 1000.0f + nearest : nearest;
            visible.push_back(&it);
        }
        // Opaque near to far (hidden pixels fail the depth test early), then see-through far to near.
        // Each side is sorted next, so the partition need not keep the order (nor allocate to).
        auto firstSeeThrough = std::partition(
            visible.begin(), visible.end(), [](const DrawItem* i) { return i->instance.color.a >= 0.999f; });
        std::sort(visible.begin(), firstSeeThrough,
                  [](const DrawItem* a, const DrawItem* b) { return a->sortKey < b->sortKey; });
        std::sort(firstSeeThrough, visible.end(),
                  [](const DrawItem* a, const DrawItem* b) { return a->sortKey > b->sortKey; });
        const auto opaqueCount = static_cast<size_t>(firstSeeThrough - visible.begin());
        // Opaque meshes of one shape draw as one batch, placed at its nearest member and near to
        // far inside: the depth test makes the order invisible. See-through meshes keep their
        // exact order, so only neighbours of the same shape share a draw.
        opaque.assign(visible.begin(), firstSeeThrough);
        groupByMesh(opaque);
        std::copy(opaque.begin(), opaque.end(), visible.begin());
        uploadInstances(visible);
        for (const DrawItem* it : visible) stats.triangles += it->triangles;
        stats.meshes += static_cast<int>(visible.size());

        setFrameUniforms(cam, viewProj, shadow);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        glEnable(GL_CULL_FACE);
        // Meshes wind counter-clockwise around their outward normals in a world that looks
        // along +Z; mirrored into GL's eye space that shows as clockwise.
        glFrontFace(GL_CW);
        // Without shadows the small meshes come first (see sortKey), fogged per vertex.
        size_t firstLarge = 0;
        if (!shadow.on) {
            while (firstLarge < opaqueCount && visible[firstLarge]->radius <= kLargeMesh) ++firstLarge;
            sceneNear.use();
            stats.drawCalls += drawRuns(visible, 0, firstLarge);
            sceneProgram(shadow).use();
        }
        stats.drawCalls += drawRuns(visible, firstLarge, opaqueCount);
        // Without a shadow map, vehicles and people get a soft patch under them instead.
        if (!shadow.on) {
            cullPatches(frustum, eye);
            const float far = Quality::current().drawDistance;
            stats.drawCalls +=
                contactShadows.draw(visiblePatches, viewProj, eye, glm::vec2(far * 0.55f, far));
            stats.contactShadows += static_cast<int>(visiblePatches.size());
        }
        if (cam.clearFlags == Camera::Clear::Sky) sky.draw(viewProj, rgb(cam.backgroundColor), towardSun());
        sceneProgram(shadow).use();
        glEnable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        stats.drawCalls += drawRuns(visible, opaqueCount, visible.size());
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
        glDisable(GL_SCISSOR_TEST);
        ++stats.cameras;
    }
};

std::unique_ptr<Renderer> Renderer::create(Window& window) {
    window.makeCurrent();
    if (epoxy_gl_version() < 33) {
        Log::error("renderer: OpenGL 3.3 is needed, the context offers " + window.glVersion());
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    if (!impl->init()) return nullptr;
    impl->flatBatches = window.drawsInstancesApart();
    if (impl->flatBatches)
        Log::write("renderer: each pass draws as one flat batch (instances cost draws here)");
    return std::unique_ptr<Renderer>(new Renderer(window, std::move(impl)));
}

void Renderer::setFlatBatches(bool on) { impl_->flatBatches = on; }

Renderer::Renderer(Window& window, std::unique_ptr<Impl> impl)
    : window_(window), context_(window.keepContext()), impl_(std::move(impl)) {}

Renderer::~Renderer() {
    // context_ keeps the (single, still current) GL context alive past the Window subsystem,
    // so our objects are freed in it before it goes.
    impl_.reset();
}

void Renderer::draw() {
    Impl& m = *impl_;
    stats_ = {};
    const Vec2 windowSize = window_.drawableSize();
    const int ww = static_cast<int>(windowSize.x), wh = static_cast<int>(windowSize.y);
    if (ww <= 0 || wh <= 0) return;
    stats_.width = ww;
    stats_.height = wh;
    m.gather();
    if (++m.frame % kSweepEveryFrames == 0) m.meshes.sweep();

    const QualityPreset& q = Quality::current();
    const float scale = Quality::renderScale();
    const int sw = std::max(1, static_cast<int>(std::lround(static_cast<float>(ww) * scale)));
    const int sh = std::max(1, static_cast<int>(std::lround(static_cast<float>(wh) * scale)));
    const bool offscreen =
        (sw != ww || sh != wh || q.antiAliasing > 0) && m.target.ensure(sw, sh, q.antiAliasing);
    const Vec2 sceneSize = offscreen ? Vec2{static_cast<float>(sw), static_cast<float>(sh)} : windowSize;
    stats_.sceneWidth = static_cast<int>(sceneSize.x);
    stats_.sceneHeight = static_cast<int>(sceneSize.y);

    const Shadow shadow = m.drawShadowMap(sceneSize, stats_);
    if (offscreen)
        m.target.bindForDrawing();
    else
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, static_cast<GLsizei>(sceneSize.x), static_cast<GLsizei>(sceneSize.y));
    glDisable(GL_SCISSOR_TEST);
    const bool scene3d = !m.cameras.empty() && m.buildScenePrograms();
    // A first camera that fills the picture and clears it (to sky or colour) leaves no pixel of
    // the clear showing: the clear of the whole picture would be a full-size pass for nothing.
    if (!scene3d || !m.firstCameraCovers(sceneSize)) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    if (scene3d)
        for (const Camera* cam : m.cameras) m.drawCamera(*cam, sceneSize, shadow, stats_);
    if (offscreen) m.target.resolve(ww, wh);
    stats_.uiDrawCalls = m.ui.draw(ui::currentDrawList(), ww, wh);
    glBindVertexArray(0);
    // A driver that refuses something says so once; the game keeps drawing what it can.
    const GLenum error = glGetError();
    stats_.glError = error != GL_NO_ERROR;
    if (stats_.glError && !m.reportedGlError) {
        char code[16];
        std::snprintf(code, sizeof code, "0x%04x", error);
        Log::write(std::string("renderer: OpenGL error ") + code + " in a frame");
        m.reportedGlError = true;
    }
}

void Renderer::render() {
    draw();
    window_.present();
}

Image Renderer::capture() {
    draw();
    Image img;
    img.width = stats_.width;
    img.height = stats_.height;
    if (img.empty()) return img;
    const size_t rowBytes = static_cast<size_t>(img.width) * 4;
    std::vector<std::uint8_t> bottomUp(rowBytes * static_cast<size_t>(img.height));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, img.width, img.height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    img.rgba.resize(bottomUp.size());
    for (int y = 0; y < img.height; ++y)
        std::copy_n(bottomUp.begin() +
                        static_cast<std::ptrdiff_t>(rowBytes * static_cast<size_t>(img.height - 1 - y)),
                    rowBytes,
                    img.rgba.begin() + static_cast<std::ptrdiff_t>(rowBytes * static_cast<size_t>(y)));
    // The window has no alpha to speak of; a screenshot is opaque.
    for (size_t i = 3; i < img.rgba.size(); i += 4) img.rgba[i] = 255;
    return img;
}

void Renderer::finish() { glFinish(); }

}  // namespace engine
