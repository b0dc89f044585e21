#pragma once

// GLSL 3.30 core kept to what GLSL ES 3.00 also has, so a phone port only swaps the version line.
namespace engine::detail::shaders {

// The scene shaders are built twice: with kShadowed in front for frames with a shadow map,
// and without, so frames without one neither carry nor interpolate the light-space position.
inline constexpr const char* kShadowed = "#define SHADOWS\n";
// Without shadows, meshes small beside the fog's range (see the renderer's large-mesh radius) are
// also fogged per vertex: their pixels then only interpolate one colour. The large ones (the
// ground, long roads) keep fog per pixel so that their faces fade evenly.
inline constexpr const char* kVertexFog = "#define VERTEX_FOG\n";

// One instance per drawn mesh: locations 2.. are detail::Instance (see InstanceBuffer.h).
// The meshes are flat-shaded or nearly so, so the sun and sky light is worked out per vertex and
// the pixels only interpolate it: on a software renderer the fragment stage runs for every pixel
// of the screen, the vertex stage only for the few thousand vertices in view. Fog is per pixel
// (from the interpolated distance) unless VERTEX_FOG is defined (see kVertexFog).
// Faces are culled by winding, so every drawn face is a front face and its normal is the
// vertex's own.
inline constexpr const char* kSceneVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in mat4 aModel;
layout(location = 6) in vec4 aColor;
layout(location = 7) in vec3 aEmission;
layout(location = 8) in mat3 aNormalMatrix;
uniform mat4 uViewProj;
uniform vec3 uCameraPos;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
flat out float vAlpha;
#ifdef VERTEX_FOG
uniform vec3 uFogColor;
uniform vec2 uFogRange;
#else
out float vDistance;
#endif
#ifdef SHADOWS
uniform mat4 uLightViewProj;
uniform float uNormalOffset;
out vec4 vLightPos;
out vec3 vBase;     // ambient and emission: what a shadow leaves
out vec3 vDirect;   // the sun's share, scaled down in shadow
#else
out vec3 vLit;
#endif
void main() {
    vec4 world = aModel * vec4(aPos, 1.0);
    vec3 n = normalize(aNormalMatrix * aNormal);
    float diffuse = max(dot(n, -uLightDir), 0.0);
    vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
    vec3 base = aColor.rgb * ambient + aEmission;
    vec3 direct = aColor.rgb * uLightColor * diffuse;
#ifdef SHADOWS
    // Sampling the shadow map a little off the surface keeps lit faces free of self-shadow acne.
    vLightPos = uLightViewProj * vec4(world.xyz + n * uNormalOffset, 1.0);
    vBase = base;
    vDirect = direct;
#else
    vLit = base + direct;
#endif
#ifdef VERTEX_FOG
    float fog = clamp((length(world.xyz - uCameraPos) - uFogRange.x) / max(uFogRange.y - uFogRange.x, 0.001),
                      0.0, 1.0);
    vLit = mix(vLit, uFogColor, fog * fog);
#else
    vDistance = length(world.xyz - uCameraPos);
#endif
    vAlpha = aColor.a;
    gl_Position = uViewProj * world;
}
)";

inline constexpr const char* kSceneFragment = R"(
flat in float vAlpha;
#ifdef VERTEX_FOG
in vec3 vLit;
out vec4 oColor;
void main() { oColor = vec4(vLit, vAlpha); }
#else
in float vDistance;
#ifdef SHADOWS
in vec4 vLightPos;
in vec3 vBase;
in vec3 vDirect;
uniform float uShadowStrength;
uniform sampler2DShadow uShadowMap;
#else
in vec3 vLit;
#endif
uniform vec3 uFogColor;
uniform vec2 uFogRange;
out vec4 oColor;
void main() {
#ifdef SHADOWS
    float sun = 1.0;
    if (dot(vDirect, vDirect) > 0.0) {
        vec3 p = vLightPos.xyz / vLightPos.w * 0.5 + 0.5;
        if (p.z < 1.0 && p.x > 0.0 && p.x < 1.0 && p.y > 0.0 && p.y < 1.0)
            sun = 1.0 - uShadowStrength * (1.0 - texture(uShadowMap, p));
    }
    vec3 c = vBase + vDirect * sun;
#else
    vec3 c = vLit;
#endif
    float fog = clamp((vDistance - uFogRange.x) / max(uFogRange.y - uFogRange.x, 0.001), 0.0, 1.0);
    oColor = vec4(mix(c, uFogColor, fog * fog), vAlpha);
}
#endif
)";

inline constexpr const char* kDepthVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 2) in mat4 aModel;
uniform mat4 uLightViewProj;
void main() { gl_Position = uLightViewProj * aModel * vec4(aPos, 1.0); }
)";

inline constexpr const char* kDepthFragment = R"(
out vec4 oColor;
void main() { oColor = vec4(1.0); }
)";

// Scales the off-screen 3D picture up to the window: a covering triangle sampling it linearly.
inline constexpr const char* kUpscaleVertex = R"(
out vec2 vUv;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

inline constexpr const char* kUpscaleFragment = R"(
in vec2 vUv;
uniform sampler2D uPicture;
out vec4 oColor;
void main() { oColor = vec4(texture(uPicture, vUv).rgb, 1.0); }
)";

inline constexpr const char* kUiVertex = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

inline constexpr const char* kUiFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform int uAlphaOnly;
out vec4 oColor;
void main() {
    vec4 t = texture(uTexture, vUv);
    if (uAlphaOnly == 1) t = vec4(1.0, 1.0, 1.0, t.r);
    oColor = vColor * t;
}
)";

// UI drawn with the white pixel: the texture would multiply by one, so it is not sampled.
inline constexpr const char* kUiSolidFragment = R"(
in vec4 vColor;
out vec4 oColor;
void main() { oColor = vColor; }
)";

}  // namespace engine::detail::shaders
