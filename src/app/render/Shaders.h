#pragma once
// GLSL 3.30 sources of the renderer's programs. Colours arrive in display (sRGB) space;
// lit surfaces are shaded in linear space and converted back, the sky, lines and the
// overlay are mixed in display space. Gamma 2 (square, square root) stands in for the
// sRGB curve: on a software rasteriser pow() per pixel costs more than it shows.
namespace shift::app::shaders {

// The lit surface's programs are put together from pieces: the renderer puts "#version 330 core"
// and the variant's TEXTURED (0, 1), SHADOWS (0 off, 1 one tap, 2 four taps) and POINT_LIGHTS
// (how many, 0 to 8) first, then the pieces each stage needs, then the stage's body. One program
// per variant, with no branches on uniforms: on a software rasteriser an unused texture lookup,
// shadow test or empty point-light loop costs nearly as much as a used one, and a loop whose
// count is a uniform costs several times the same loop unrolled.

// The vertex stages' inputs: the mesh's vertex, the instance's model matrix, colours and
// normals' matrix.
inline constexpr const char* kMeshInputs = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 iM0;
layout(location = 4) in vec4 iM1;
layout(location = 5) in vec4 iM2;
layout(location = 6) in vec4 iM3;
layout(location = 7) in vec4 iColor;
layout(location = 8) in vec4 iEmission;
layout(location = 9) in vec3 iN0;
layout(location = 10) in vec3 iN1;
layout(location = 11) in vec3 iN2;
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
uniform float uNormalOffset;
invariant gl_Position;
)";

// x^32 by squaring: pow() is several times dearer on a software rasteriser.
inline constexpr const char* kShine = R"(
float shine(float x) {
  x *= x; x *= x; x *= x; x *= x;
  return x * x;
}
)";

// The sun's shadow map looked up at p (map coordinates and depth): 1 lit, 0 in shadow.
inline constexpr const char* kShadowTaps = R"(
#if SHADOWS
uniform sampler2DShadow uShadow;
uniform vec2 uShadowTexel;
float shadowTaps(vec3 p) {
#if SHADOWS == 1
  // Hard shadows: one bilinear comparison tap.
  return texture(uShadow, p);
#else
  // Four bilinear comparison taps half a texel apart: a 3 x 3 texel tent for four lookups.
  float s = texture(uShadow, vec3(p.xy + vec2(-0.5, -0.5) * uShadowTexel, p.z));
  s += texture(uShadow, vec3(p.xy + vec2(0.5, -0.5) * uShadowTexel, p.z));
  s += texture(uShadow, vec3(p.xy + vec2(-0.5, 0.5) * uShadowTexel, p.z));
  s += texture(uShadow, vec3(p.xy + vec2(0.5, 0.5) * uShadowTexel, p.z));
  return s * 0.25;
#endif
}
#endif
)";

// The lit surface lit per pixel: the vertex stage hands on the world position and normal.
inline constexpr const char* kMeshVertexBody = R"(
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec3 vEmission;
out vec4 vLight;
void main() {
  mat4 m = mat4(iM0, iM1, iM2, iM3);
  vec4 w = m * vec4(aPos, 1.0);
  vec3 n = normalize(mat3(iN0, iN1, iN2) * aNormal);
  vWorld = w.xyz;
  vNormal = n;
  // Mesh uvs have v up; textures are stored top row first.
  vUv = vec2(aUv.x, 1.0 - aUv.y);
  vColor = iColor;
  vEmission = iEmission.rgb;
  vLight = uLightViewProj * vec4(w.xyz + n * uNormalOffset, 1.0);
  gl_Position = uViewProj * w;
}
)";

inline constexpr const char* kMeshFragmentBody = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec3 vEmission;
in vec4 vLight;
uniform sampler2D uTex;
uniform vec3 uCameraPos;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform float uShadowStrength;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
#if POINT_LIGHTS
uniform vec4 uPointPos[POINT_LIGHTS];
uniform vec3 uPointColor[POINT_LIGHTS];
#endif
uniform vec4 uFog;
uniform vec3 uFogColor;
out vec4 oColor;

#if SHADOWS
float sunVisibility() {
  vec3 p = vLight.xyz / vLight.w * 0.5 + 0.5;
  // Outside the map the border (depth 1) compares as lit; so does anything past its far side.
  p.z = min(p.z, 1.0);
  float s = shadowTaps(p);
  // Fade out toward the border of the map so the shadowed area has no hard edge.
  vec2 e = abs(p.xy - 0.5) * 2.0;
  return mix(s, 1.0, smoothstep(0.8, 1.0, max(e.x, e.y)));
}
#endif

void main() {
#if TEXTURED
  vec4 tex = texture(uTex, vUv);
  vec3 base = vColor.rgb * tex.rgb * tex.rgb;
  float alpha = vColor.a * tex.a;
#else
  vec3 base = vColor.rgb;
  float alpha = vColor.a;
#endif
  vec3 n = normalize(vNormal);
  vec3 v = normalize(uCameraPos - vWorld);
  float sun = max(dot(n, uSunDir), 0.0);
#if SHADOWS
  sun *= mix(1.0, sunVisibility(), uShadowStrength);
#endif
  vec3 light = mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5) + uSunColor * sun;
  vec3 specular = uSunColor * shine(max(dot(n, normalize(uSunDir + v)), 0.0)) * 0.2 * sun;
#if POINT_LIGHTS
  for (int i = 0; i < POINT_LIGHTS; ++i) {
    vec3 d = uPointPos[i].xyz - vWorld;
    float dist = length(d);
    vec3 l = d / max(dist, 1e-4);
    float a = clamp(1.0 - (dist * dist) / (uPointPos[i].w * uPointPos[i].w), 0.0, 1.0);
    a *= a;
    float nl = max(dot(n, l), 0.0);
    light += uPointColor[i] * nl * a;
    specular += uPointColor[i] * shine(max(dot(n, normalize(l + v)), 0.0)) * 0.2 * nl * a;
  }
#endif
  vec3 c = base * light + specular + vEmission;
  // uFog.z is 1 with fog and 0 without: mixed either way, no branch.
  float f = clamp((length(uCameraPos - vWorld) - uFog.x) * uFog.y, 0.0, 1.0) * uFog.z;
  c = mix(c, uFogColor, f);
  oColor = vec4(sqrt(clamp(c, 0.0, 1.0)), alpha);
}
)";

// The lit surface lit once per vertex instead of per pixel (the "pixelLighting" choice off):
// the vertex works out the display colour in full sun and in shadow, the pixel picks between the
// two by the shadow test and mixes in the fog by its exact distance. On a software rasteriser
// that takes the lighting's share out of each pixel's cost. On a flat face the sun and the sky light the same
// either way; what is lost is the sun's highlight across large faces. Point lights (sirens,
// fires) light the pixels, diffuse only, in the frames that have one in view: a lamp's pool on
// a road made of a few large triangles would vanish lit at the corners.
inline constexpr const char* kVertexLitVertexBody = R"(
uniform vec3 uCameraPos;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform float uShadowStrength;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
out vec3 vEye;
out vec3 vLit;
out float vAlpha;
#if POINT_LIGHTS
out vec3 vNormal;
out vec3 vBase;
#endif
#if TEXTURED
out vec2 vUv;
#endif
#if SHADOWS
out vec3 vShaded;
out vec3 vLight;
#endif

void main() {
  mat4 m = mat4(iM0, iM1, iM2, iM3);
  vec4 w = m * vec4(aPos, 1.0);
  vec3 n = normalize(mat3(iN0, iN1, iN2) * aNormal);
  vec3 v = normalize(uCameraPos - w.xyz);
  float sun = max(dot(n, uSunDir), 0.0);
  vec3 light = mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5);
  vec3 sunLight = uSunColor * sun;
  vec3 shaded = iColor.rgb * light + iEmission.rgb;
  vec3 lit = shaded + iColor.rgb * sunLight + sunLight * shine(max(dot(n, normalize(uSunDir + v)), 0.0)) * 0.2;
#if SHADOWS
  // Full shadow strength keeps none of the sun; less keeps the rest of it.
  vShaded = sqrt(clamp(mix(lit, shaded, uShadowStrength), 0.0, 1.0));
  // The light's projection is orthographic: w is 1, so the map coordinates are linear.
  vLight = (uLightViewProj * vec4(w.xyz + n * uNormalOffset, 1.0)).xyz * 0.5 + 0.5;
#endif
  vLit = sqrt(clamp(lit, 0.0, 1.0));
  vAlpha = iColor.a;
#if TEXTURED
  vUv = vec2(aUv.x, 1.0 - aUv.y);
#endif
#if POINT_LIGHTS
  vNormal = n;
  vBase = iColor.rgb;
#endif
  vEye = w.xyz - uCameraPos;
  gl_Position = uViewProj * w;
}
)";

inline constexpr const char* kVertexLitFragmentBody = R"(
in vec3 vEye;
in vec3 vLit;
in float vAlpha;
#if TEXTURED
in vec2 vUv;
uniform sampler2D uTex;
#endif
#if SHADOWS
in vec3 vShaded;
in vec3 vLight;
uniform vec2 uShadowFade;
#endif
#if POINT_LIGHTS
in vec3 vNormal;
in vec3 vBase;
uniform vec3 uCameraPos;
uniform vec4 uPointPos[POINT_LIGHTS];
uniform vec3 uPointColor[POINT_LIGHTS];
#endif
uniform vec4 uFog;
uniform vec3 uFogColor;
out vec4 oColor;
void main() {
  float dist = length(vEye);
#if SHADOWS
  float s = shadowTaps(vec3(vLight.xy, min(vLight.z, 1.0)));
  // Shadows fade out over the last fifth of their distance from the camera, which the map
  // always covers: cheaper than fading toward the map's border, and shared with the fog.
  s = max(s, clamp(dist * uShadowFade.x + uShadowFade.y, 0.0, 1.0));
  vec3 c = mix(vShaded, vLit, s);
#else
  vec3 c = vLit;
#endif
#if POINT_LIGHTS
  vec3 n = normalize(vNormal);
  vec3 world = uCameraPos + vEye;
  vec3 points = vec3(0.0);
  for (int i = 0; i < POINT_LIGHTS; ++i) {
    vec3 d = uPointPos[i].xyz - world;
    float dd = dot(d, d);
    float a = clamp(1.0 - dd / (uPointPos[i].w * uPointPos[i].w), 0.0, 1.0);
    // The cosine as n.d / |d|, from the square already worked out: no second dot product.
    points += uPointColor[i] * (a * a * max(dot(n, d), 0.0) * inversesqrt(max(dd, 1e-8)));
  }
  c = sqrt(min(c * c + vBase * points, 1.0));
#endif
  float alpha = vAlpha;
#if TEXTURED
  vec4 tex = texture(uTex, vUv);
  c *= tex.rgb;
  alpha *= tex.a;
#endif
  // Mixed in display space: uFogColor is the display colour here.
  float f = clamp((dist - uFog.x) * uFog.y, 0.0, 1.0) * uFog.z;
  oColor = vec4(mix(c, uFogColor, f), alpha);
}
)";

inline constexpr const char* kShadowVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 3) in vec4 iM0;
layout(location = 4) in vec4 iM1;
layout(location = 5) in vec4 iM2;
layout(location = 6) in vec4 iM3;
uniform mat4 uLightViewProj;
invariant gl_Position;
void main() {
  mat4 m = mat4(iM0, iM1, iM2, iM3);
  vec4 w = m * vec4(aPos, 1.0);
  gl_Position = uLightViewProj * w;
}
)";

inline constexpr const char* kShadowFragment = R"(#version 330 core
void main() {}
)";

inline constexpr const char* kSkyVertex = R"(#version 330 core
uniform mat4 uInvViewProj;
uniform vec3 uCameraPos;
out vec3 vDir;
void main() {
  // One triangle covering the screen, made from the vertex number alone; the view direction
  // is linear across it, so it is worked out per corner and only normalised per pixel.
  vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2) * 2.0 - 1.0;
  vec4 far = uInvViewProj * vec4(p, 1.0, 1.0);
  vDir = far.xyz / far.w - uCameraPos;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

inline constexpr const char* kSkyFragment = R"(#version 330 core
in vec3 vDir;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform vec3 uSunDir;
uniform vec3 uSunGlow;
uniform vec4 uFogColor;
out vec4 oColor;
void main() {
  vec3 d = normalize(vDir);
  vec3 c = d.y >= 0.0 ? mix(uHorizon, uZenith, sqrt(d.y)) : mix(uHorizon, uGround, sqrt(min(-d.y * 3.0, 1.0)));
  float s = max(dot(d, uSunDir), 0.0);
  float s4 = s * s;
  s4 *= s4;
  c += uSunGlow * (smoothstep(0.9990, 0.9996, s) * 2.0 + s4 * s4 * s4 * 0.25);
  float h = 1.0 - abs(d.y);
  h *= h * h;
  c = mix(c, uFogColor.rgb, uFogColor.a * h * h);
  oColor = vec4(c, 1.0);
}
)";

inline constexpr const char* kParticleVertex = R"(#version 330 core
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 iPosSize;
layout(location = 2) in vec4 iColor;
layout(location = 3) in float iRotation;
uniform mat4 uViewProj;
uniform vec3 uCamRight;
uniform vec3 uCamUp;
out vec2 vUv;
out vec4 vColor;
out vec3 vWorld;
void main() {
  float c = cos(iRotation), s = sin(iRotation);
  vec2 k = vec2(c * aCorner.x - s * aCorner.y, s * aCorner.x + c * aCorner.y) * iPosSize.w;
  vec3 w = iPosSize.xyz + uCamRight * k.x + uCamUp * k.y;
  vUv = vec2(aCorner.x + 0.5, 0.5 - aCorner.y);
  vColor = iColor;
  vWorld = w;
  gl_Position = uViewProj * vec4(w, 1.0);
}
)";

inline constexpr const char* kParticleFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
in vec3 vWorld;
uniform sampler2D uTex;
uniform float uUseTex;
uniform vec3 uCameraPos;
uniform vec4 uFog;
uniform vec3 uFogColor;
uniform float uAdditive;
out vec4 oColor;
void main() {
  vec4 c = vColor;
  if (uUseTex > 0.5) {
    c *= texture(uTex, vUv);
  } else {
    float r = length(vUv - 0.5) * 2.0;
    c.a *= smoothstep(1.0, 0.3, r);
  }
  if (uFog.z > 0.5) {
    float f = clamp((length(uCameraPos - vWorld) - uFog.x) * uFog.y, 0.0, 1.0);
    if (uAdditive > 0.5) c.a *= 1.0 - f; else c.rgb = mix(c.rgb, uFogColor, f);
  }
  if (c.a < 0.004) discard;
  oColor = c;
}
)";

inline constexpr const char* kLineVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProj;
out vec4 vColor;
out vec3 vWorld;
void main() {
  vColor = aColor;
  vWorld = aPos;
  gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

inline constexpr const char* kLineFragment = R"(#version 330 core
in vec4 vColor;
in vec3 vWorld;
uniform vec3 uCameraPos;
uniform vec4 uFog;
uniform vec3 uFogColor;
out vec4 oColor;
void main() {
  vec4 c = vColor;
  if (uFog.z > 0.5) c.rgb = mix(c.rgb, uFogColor, clamp((length(uCameraPos - vWorld) - uFog.x) * uFog.y, 0.0, 1.0));
  oColor = c;
}
)";

inline constexpr const char* kOverlayVertex = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = vec4(aPos.x / uScreen.x * 2.0 - 1.0, 1.0 - aPos.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

inline constexpr const char* kOverlayFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
out vec4 oColor;
void main() {
  oColor = texture(uTex, vUv) * vColor;
}
)";

inline constexpr const char* kPlainOverlayFragment = R"(#version 330 core
in vec4 vColor;
out vec4 oColor;
void main() {
  oColor = vColor;
}
)";

}  // namespace shift::app::shaders
