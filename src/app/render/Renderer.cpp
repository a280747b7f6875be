#include "app/render/Renderer.h"

#include <epoxy/gl.h>
#include <fmt/format.h>
#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <string_view>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "app/render/PassTimer.h"
#include "app/render/Shaders.h"
#include "platform/core/Log.h"

namespace shift::app {
using platform::Log;

namespace {

struct InstanceGpu {
  Mat4 model;
  Vec4 color;
  Vec4 emission;
  // The columns of the normals' matrix (the inverse transpose of the model's 3 x 3), worked out
  // once per instance here rather than at every vertex: a software rasteriser shades vertices
  // on one thread.
  Vec4 normal[3];
};

struct ParticleGpu {
  Vec4 posSize;
  Vec4 color;
  float rotation;
};

struct LineVertexGpu {
  Vec3 position;
  Vec4 color;
};

struct OverlayVertex {
  float x, y, u, v;
  uint32_t color;
};

struct DrawItem {
  uint64_t key;
  uint32_t index;
  MeshId mesh = 0;        // the mesh drawn: the instance's own, or its coarser stand-in where it shows small
  bool pointLit = false;  // inside the reach of a point light handed to the lit surface this frame
  bool mirrored = false;  // its model matrix flips handedness, so its front faces wind the other way
  bool spills = false;    // point lit, and reaching on screen beyond the lights' box
  bool unshadowed = false;  // drawn without the shadow tap (lit per vertex: past the shadows, or blended)
  bool operator<(const DrawItem& o) const { return key < o.key; }
};
// In an opaque item's key, below the mesh and above the texture: the lit ones run together, and
// so do the mirrored ones and the unshadowed ones.
constexpr uint64_t kPointLitKey = uint64_t{1} << 31;
constexpr uint64_t kMirroredKey = uint64_t{1} << 30;
constexpr uint64_t kUnshadowedKey = uint64_t{1} << 29;

bool isMirrored(const Mat4& model) { return glm::determinant(glm::mat3(model)) < 0; }

// An opaque mesh's place in the draw order: by mesh, then the lit ones, the mirrored ones, texture.
DrawItem opaqueItem(const MeshInstance& m, uint32_t index, MeshId mesh, bool pointLit) {
  const bool mirrored = isMirrored(m.model);
  return {(static_cast<uint64_t>(mesh) << 32) | (pointLit ? kPointLitKey : 0) | (mirrored ? kMirroredKey : 0) |
              m.texture,
          index, mesh, pointLit, mirrored};
}

// Below this radius on screen (pixels) a mesh with a coarser stand-in draws the stand-in: its
// facets are then a few pixels wide, and a software rasteriser pays for every small triangle.
constexpr float kCoarseBelowPixels = 24;

// Which way a mesh's triangles wind round their normals, for culling its back faces.
enum class Winding : uint8_t {
  Outward,  // (b - a) x (c - a) points along the normals: clockwise on screen in the left-handed view
  Inward,   // the other way round
  Mixed,    // no one way: drawn two-sided
};

// The way nearly all of a mesh's triangles wind; a few stray ones do not make it two-sided, so
// a mesh's odd sliver may vanish seen from its back, which opaque meshes never show.
Winding windingOf(const MeshData& mesh) {
  size_t outward = 0, inward = 0;
  for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
    const Vertex& a = mesh.vertices[mesh.indices[i]];
    const Vertex& b = mesh.vertices[mesh.indices[i + 1]];
    const Vertex& c = mesh.vertices[mesh.indices[i + 2]];
    const float along = glm::dot(glm::cross(b.position - a.position, c.position - a.position), a.normal + b.normal + c.normal);
    if (along > 0) ++outward;
    else if (along < 0) ++inward;
  }
  const size_t total = outward + inward;
  if (outward * 100 >= total * 99) return Winding::Outward;
  if (inward * 100 >= total * 99) return Winding::Inward;
  return Winding::Mixed;
}

struct GpuMesh {
  GLuint vao = 0, vbo = 0, ibo = 0;
  GLsizei indexCount = 0;
  Winding winding = Winding::Mixed;
  MeshId coarser = 0;  // the same shape in fewer triangles, or 0
  Vec3 center{0};
  float radius = 0;
};

struct OverlayBatch {
  GLuint texture = 0;
  bool scissor = false;
  Rect clip;
  GLint first = 0;
  GLsizei count = 0;
};

// Display colour to linear light, with the same gamma 2 as the shaders.
Vec3 toLinear(const Color& c) { return {c.r * c.r, c.g * c.g, c.b * c.b}; }
Vec4 toLinear4(const Color& c) { return {c.r * c.r, c.g * c.g, c.b * c.b, c.a}; }

InstanceGpu instanceOf(const MeshInstance& m) {
  const glm::mat3 n = glm::transpose(glm::inverse(glm::mat3(m.model)));
  return {m.model, toLinear4(m.color), toLinear4(m.emission), {Vec4(n[0], 0), Vec4(n[1], 0), Vec4(n[2], 0)}};
}
Vec3 rgb(const Color& c) { return {c.r, c.g, c.b}; }
Vec4 rgba(const Color& c) { return {c.r, c.g, c.b, c.a}; }

uint32_t packColor(const Color& c) {
  auto byte = [](float v) { return static_cast<uint32_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
  return byte(c.r) | (byte(c.g) << 8) | (byte(c.b) << 16) | (byte(c.a) << 24);
}

GLuint compile(GLenum type, const char* source, const char* name, std::string& error) {
  GLuint s = glCreateShader(type);
  glShaderSource(s, 1, &source, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    error = std::string("shader ") + name + (type == GL_VERTEX_SHADER ? " (vertex)" : " (fragment)") + ": " + log;
    glDeleteShader(s);
    return 0;
  }
  return s;
}

GLuint link(const char* vs, const char* fs, const char* name, std::string& error) {
  GLuint v = compile(GL_VERTEX_SHADER, vs, name, error);
  if (!v) return 0;
  GLuint f = compile(GL_FRAGMENT_SHADER, fs, name, error);
  if (!f) {
    glDeleteShader(v);
    return 0;
  }
  GLuint p = glCreateProgram();
  glAttachShader(p, v);
  glAttachShader(p, f);
  glLinkProgram(p);
  glDeleteShader(v);
  glDeleteShader(f);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetProgramInfoLog(p, sizeof log, nullptr, log);
    error = std::string("shader ") + name + " (link): " + log;
    glDeleteProgram(p);
    return 0;
  }
  return p;
}

// A GL buffer that grows to the largest size asked and is orphaned on every upload so the
// driver never waits for the previous frame.
struct StreamBuffer {
  GLuint id = 0;
  GLsizeiptr capacity = 0;
  void upload(GLenum target, const void* data, GLsizeiptr bytes) {
    glBindBuffer(target, id);
    if (bytes > capacity) capacity = std::max<GLsizeiptr>(bytes, capacity * 2);
    glBufferData(target, capacity, nullptr, GL_STREAM_DRAW);
    if (bytes > 0) glBufferSubData(target, 0, bytes, data);
  }
};

// Sphere against the six planes of a view-projection matrix.
struct Frustum {
  Vec4 planes[6];
  explicit Frustum(const Mat4& m) {
    auto row = [&](int i) { return Vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
    const Vec4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
    const Vec4 raw[6] = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    for (int i = 0; i < 6; ++i) {
      const float len = glm::length(Vec3(raw[i]));
      planes[i] = len > 0 ? raw[i] / len : raw[i];
    }
  }
  bool sees(const Vec3& c, float r) const {
    for (const Vec4& p : planes)
      if (glm::dot(Vec3(p), c) + p.w < -r) return false;
    return true;
  }
};

float maxScale(const Mat4& m) {
  const float sx = glm::dot(Vec3(m[0]), Vec3(m[0]));
  const float sy = glm::dot(Vec3(m[1]), Vec3(m[1]));
  const float sz = glm::dot(Vec3(m[2]), Vec3(m[2]));
  return std::sqrt(std::max(sx, std::max(sy, sz)));
}

// One attribute of a vertex layout: shader location, float components, their type, byte
// offset within the vertex.
struct VertexAttribute {
  GLuint location;
  GLint components;
  GLenum type;
  size_t offset;
  bool normalized = false;
};

// Points the attributes of the bound vertex array at buffer, stride bytes per vertex, starting
// base bytes in (how a batch is chosen without a base instance in GL 3.3).
template <size_t N>
void pointAttributes(GLuint buffer, GLsizei stride, size_t base, const VertexAttribute (&attributes)[N]) {
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
  for (const VertexAttribute& a : attributes)
    glVertexAttribPointer(a.location, a.components, a.type, a.normalized ? GL_TRUE : GL_FALSE, stride,
                          reinterpret_cast<const void*>(base + a.offset));
}

// Turns the attributes on in the bound vertex array, per vertex (divisor 0) or per instance
// (divisor 1), and points them at the start of buffer.
template <size_t N>
void enableAttributes(GLuint buffer, GLsizei stride, GLuint divisor, const VertexAttribute (&attributes)[N]) {
  for (const VertexAttribute& a : attributes) {
    glEnableVertexAttribArray(a.location);
    glVertexAttribDivisor(a.location, divisor);
  }
  pointAttributes(buffer, stride, 0, attributes);
}

template <typename T>
constexpr GLsizei strideOf() {
  return static_cast<GLsizei>(sizeof(T));
}

constexpr VertexAttribute kMeshVertexAttributes[] = {{0, 3, GL_FLOAT, offsetof(Vertex, position)},
                                                     {1, 3, GL_FLOAT, offsetof(Vertex, normal)},
                                                     {2, 2, GL_FLOAT, offsetof(Vertex, uv)}};
// The instance's model matrix as four columns, then its colour, emission and normals' matrix.
constexpr VertexAttribute kInstanceAttributes[] = {
    {3, 4, GL_FLOAT, 0 * sizeof(Vec4)}, {4, 4, GL_FLOAT, 1 * sizeof(Vec4)}, {5, 4, GL_FLOAT, 2 * sizeof(Vec4)},
    {6, 4, GL_FLOAT, 3 * sizeof(Vec4)}, {7, 4, GL_FLOAT, 4 * sizeof(Vec4)}, {8, 4, GL_FLOAT, 5 * sizeof(Vec4)},
    {9, 3, GL_FLOAT, 6 * sizeof(Vec4)}, {10, 3, GL_FLOAT, 7 * sizeof(Vec4)}, {11, 3, GL_FLOAT, 8 * sizeof(Vec4)}};
constexpr VertexAttribute kParticleCornerAttributes[] = {{0, 2, GL_FLOAT, 0}};
constexpr VertexAttribute kParticleAttributes[] = {{1, 4, GL_FLOAT, offsetof(ParticleGpu, posSize)},
                                                   {2, 4, GL_FLOAT, offsetof(ParticleGpu, color)},
                                                   {3, 1, GL_FLOAT, offsetof(ParticleGpu, rotation)}};
constexpr VertexAttribute kLineAttributes[] = {{0, 3, GL_FLOAT, offsetof(LineVertexGpu, position)},
                                               {1, 4, GL_FLOAT, offsetof(LineVertexGpu, color)}};
constexpr VertexAttribute kOverlayAttributes[] = {{0, 2, GL_FLOAT, offsetof(OverlayVertex, x)},
                                                  {1, 2, GL_FLOAT, offsetof(OverlayVertex, u)},
                                                  {2, 4, GL_UNSIGNED_BYTE, offsetof(OverlayVertex, color), true}};

// A vertex array over one stream buffer, which starts at initialBytes.
GLuint makeStreamVertexArray(StreamBuffer& buffer, GLsizeiptr initialBytes) {
  GLuint vao = 0;
  glGenVertexArrays(1, &vao);
  glBindVertexArray(vao);
  glBindBuffer(GL_ARRAY_BUFFER, buffer.id);
  glBufferData(GL_ARRAY_BUFFER, initialBytes, nullptr, GL_STREAM_DRAW);
  buffer.capacity = initialBytes;
  return vao;
}

// A ribbon from segment s, widened along side, as two triangles.
void pushRibbon(std::vector<LineVertexGpu>& out, const LineSegment& s, const Vec3& side) {
  const Vec3 a0 = s.a - side * (s.widthA * 0.5f), a1 = s.a + side * (s.widthA * 0.5f);
  const Vec3 b0 = s.b - side * (s.widthB * 0.5f), b1 = s.b + side * (s.widthB * 0.5f);
  const Vec4 ca = rgba(s.colorA), cb = rgba(s.colorB);
  const LineVertexGpu quad[6] = {{a0, ca}, {a1, ca}, {b1, cb}, {a0, ca}, {b1, cb}, {b0, cb}};
  for (const LineVertexGpu& v : quad) out.push_back(v);
}

void blendOver() { glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA); }

// A rectangle of the scene's target in pixels, from the bottom left, x1 and y1 excluded.
struct PixelBox {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool empty() const { return x1 <= x0 || y1 <= y0; }
  bool contains(const PixelBox& o) const { return o.x0 >= x0 && o.y0 >= y0 && o.x1 <= x1 && o.y1 <= y1; }
  void add(const PixelBox& o) {
    if (o.empty()) return;
    if (empty()) {
      *this = o;
      return;
    }
    x0 = std::min(x0, o.x0), y0 = std::min(y0, o.y0), x1 = std::max(x1, o.x1), y1 = std::max(y1, o.y1);
  }
};

// A point light on its way to the lit surface: where it is with its reach (w), its linear colour
// times its intensity, and how much it shows from the camera.
struct LightCandidate {
  Vec4 pos{0};
  Vec3 color{0};
  float shows = 0;
  // Takes another light in: at the centre weighted by brightness, with the larger reach.
  void add(const Vec4& p, const Vec3& c) {
    if (p != pos) {
      const float was = glm::dot(color, Vec3(1)), added = glm::dot(c, Vec3(1));
      const Vec3 centre = (Vec3(pos) * was + Vec3(p) * added) / std::max(was + added, 1e-6f);
      pos = Vec4(centre, std::max(pos.w, p.w));
    }
    color += c;
  }
};

// Lit per vertex, the cheaper lighting, a pixel takes at most this many point lights: each costs
// a software rasteriser about as much as the rest of the pixel's lighting.
constexpr size_t kVertexLitPointLights = 3;

// What the camera's target shows, for finding where on it a sphere can show.
struct ScreenView {
  Mat4 viewProj{1};
  Vec3 eye{0}, right{1, 0, 0}, up{0, 1, 0}, forward{0, 0, 1};
  float nearPlane = 0;  // 0 for an orthographic view, which sees behind its eye too
  Vec2 focal{1, 1};     // a perspective view's x and y on screen (-1 to 1) per unit of x / depth, y / depth
  int width = 1, height = 1;
};

// The pixels a sphere can cover, a pixel wider all round: exactly, where it lies wholly in front of
// the near plane; else the box of the corners of a cube round it lined up with the view, cut at the
// near plane (nothing nearer is drawn), which is the whole target when the eye is inside it.
PixelBox screenBox(const ScreenView& v, const Vec3& centre, float radius) {
  const Vec3 rel = centre - v.eye;
  const float depth = glm::dot(rel, v.forward);
  if (v.nearPlane > 0 && depth + radius <= v.nearPlane) return {};
  const auto w = static_cast<float>(v.width), h = static_cast<float>(v.height);
  auto toPixel = [](float ndc, float size, float grow) {
    return static_cast<int>(std::clamp(std::floor((ndc * 0.5f + 0.5f) * size + grow), 0.0f, size));
  };
  if (v.nearPlane > 0 && depth - radius > v.nearPlane) {
    // Wholly in front: the lines from the eye touching the sphere, side to side and up and down,
    // bound it exactly. A slope m = side / depth touches when (s - m z)^2 = r^2 (1 + m^2).
    const float zz = depth * depth - radius * radius;
    auto slopes = [&](float side) {
      const float spread = radius * std::sqrt(side * side + zz);
      return Vec2((side * depth - spread) / zz, (side * depth + spread) / zz);
    };
    const Vec2 x = slopes(glm::dot(rel, v.right)) * v.focal.x, y = slopes(glm::dot(rel, v.up)) * v.focal.y;
    return {toPixel(x.x, w, -1), toPixel(y.x, h, -1), toPixel(x.y, w, 2), toPixel(y.y, h, 2)};
  }
  const float nearSide = v.nearPlane > 0 ? std::max(-radius, v.nearPlane - depth) : -radius;
  Vec2 lo(1e30f), hi(-1e30f);
  for (int k = 0; k < 8; ++k) {
    const Vec3 corner = centre + v.right * (k & 1 ? radius : -radius) + v.up * (k & 2 ? radius : -radius) +
                        v.forward * (k & 4 ? radius : nearSide);
    const Vec4 clip = v.viewProj * Vec4(corner, 1);
    const Vec2 ndc = Vec2(clip) / std::max(clip.w, 1e-6f);
    lo = glm::min(lo, ndc), hi = glm::max(hi, ndc);
  }
  return {toPixel(lo.x, w, -1), toPixel(lo.y, h, -1), toPixel(hi.x, w, 2), toPixel(hi.y, h, 2)};
}

// What a pass hands every lit-surface program: camera, sun and its shadow, ambient, point lights, fog.
struct MeshState {
  Mat4 viewProj{1}, lightViewProj{1};
  float normalOffset = 0;
  Vec3 cameraPos{0}, sunDir{0, 1, 0}, sunColor{0};
  int shadowTaps = 0;  // 0 none, 1 hard, 2 soft (four taps)
  float shadowStrength = 0, shadowTexel = 0;
  Vec3 skyAmbient{0}, groundAmbient{0};
  int points = 0;
  Vec4 pointPos[RenderList::kMaxPointLights]{};
  Vec3 pointColor[RenderList::kMaxPointLights]{};
  // Where on the scene's target the lights can reach: outside it their loop adds nothing.
  PixelBox pointBox;
  Vec2 shadowFade{0, 0};  // camera distance to shadow fade: clamp(d * x + y), for the vertex-lit variants
  Vec4 fog{0, 1, 0, 0};
  Vec3 fogColor{0};       // linear, for the per-pixel variants
  Vec3 fogDisplay{0};     // as shown, for the vertex-lit ones
  bool pixelLighting = true;
};

constexpr size_t kPointCounts = RenderList::kMaxPointLights + 1;  // 0 to 8 lights
constexpr size_t kMeshVariants = 2 * 3 * kPointCounts;
size_t meshVariant(bool textured, int shadowTaps, int points) {
  return ((textured ? 3u : 0u) + static_cast<size_t>(std::clamp(shadowTaps, 0, 2))) * kPointCounts +
         static_cast<size_t>(std::clamp(points, 0, static_cast<int>(RenderList::kMaxPointLights)));
}

// Everything the renderer keeps on the GPU, and the CPU lists it refills each frame.
struct GpuObjects {
  RendererSettings settings;
  GLuint shadowProgram = 0, skyProgram = 0, particleProgram = 0, lineProgram = 0, overlayProgram = 0;
  GLuint plainOverlayProgram = 0;  // overlay quads of one colour: no texture lookup
  // The lit surface's variants (textured or not, no / hard / soft shadows, none to eight point lights),
  // each with the uniform values it last took; and the same lit per vertex.
  struct MeshProgram {
    GLuint id = 0;
    bool failed = false;  // would not link; drawn with fewer lights
    bool vertexLit = false;
    struct {
      GLint viewProj, lightViewProj, normalOffset, tex, shadow, cameraPos, sunDir, sunColor, shadowStrength, shadowTexel,
          skyAmbient, groundAmbient, pointPos, pointColor, fog, fogColor, shadowFade;
    } u{};
    uint64_t version = 0;  // of meshState
  };
  std::array<MeshProgram, kMeshVariants> meshPrograms{};
  std::array<MeshProgram, kMeshVariants> vertexLitPrograms{};
  MeshState meshState;
  uint64_t meshStateVersion = 1;
  GLuint currentMeshProgram = 0;
  GLint shadowLightViewProj = -1;
  struct {
    GLint invViewProj, cameraPos, zenith, horizon, ground, sunDir, sunGlow, fogColor;
  } sky{};
  struct {
    GLint viewProj, camRight, camUp, tex, useTex, cameraPos, fog, fogColor, additive;
  } particle{};
  struct {
    GLint viewProj, cameraPos, fog, fogColor;
  } line{};
  GLint overlayScreen = -1, overlayTex = -1, plainOverlayScreen = -1;

  std::vector<GpuMesh> meshes;       // id - 1
  std::vector<GLuint> textures;      // id - 1
  std::vector<Vec2> textureSizes;    // id - 1
  GLuint whiteTexture = 0, fontTexture = 0;

  GLuint emptyVao = 0;
  GLuint particleVao = 0, particleQuad = 0;
  GLuint lineVao = 0, overlayVao = 0;
  StreamBuffer instanceBuffer, particleBuffer, lineBuffer, overlayBuffer;

  GLuint shadowFbo = 0, shadowMap = 0;
  int samples = 1, maxSamples = 1;
  // The 3D scene goes to msFbo (multisampled) or sceneFbo at sceneWidth x sceneHeight; below
  // 100 % render scale sceneFbo is its own smaller target, stretched into resolveFbo, which holds
  // the whole frame at full size; at 100 % sceneFbo is resolveFbo.
  GLuint msFbo = 0, msColor = 0, msDepth = 0;
  GLuint scaledFbo = 0, scaledColor = 0, scaledDepth = 0;
  GLuint resolveFbo = 0, resolveColor = 0, resolveDepth = 0;
  int sceneWidth = 1, sceneHeight = 1;
  bool scaled = false;
  // Live frames on one sample go straight to the window: no full-frame copy at the end.
  bool live = false;
  bool direct() const { return live && samples <= 1; }
  GLuint frameFbo() const { return direct() ? 0 : resolveFbo; }
  GLuint sceneFbo() const { return scaled ? scaledFbo : frameFbo(); }
  // The last picture of each extra view, for the frames that show it again.
  struct ViewCache {
    GLuint texture = 0;
    int width = 0, height = 0;
    bool valid = false;
  };
  std::vector<ViewCache> viewCaches;
  // The shadow map as last drawn, for the frames that reuse it.
  bool shadowValid = false;
  Mat4 shadowViewProj{1};
  float shadowTexelWorld = 0;
  uint64_t frame = 0;

  platform::GraphicsSettings graphics;
  platform::ShadowLook shadowLook;
  bool software = false;
  std::string driverRenderer, driverVendor;

  int64_t triangles = 0;  // mesh triangles drawn this frame, every pass together

  // Scratch lists reused every frame.
  std::vector<DrawItem> opaque, transparent, casters;
  std::vector<LightCandidate> lightCandidates;
  std::vector<Renderer::DrawnMesh> mainViewMeshes;  // what the camera's view drew
  std::vector<InstanceGpu> instances;
  std::vector<ParticleGpu> particles;
  std::vector<LineVertexGpu> lineVertices;
  std::vector<OverlayVertex> overlayVertices;
  std::vector<OverlayBatch> overlayBatches;
  // Batches from this index on belong to the sponsor card; quads of later items never join an
  // earlier batch.
  size_t overlaySplit = 0;

  void setInstanceAttributes(size_t firstInstance) const {
    pointAttributes(instanceBuffer.id, strideOf<InstanceGpu>(), firstInstance * sizeof(InstanceGpu),
                    kInstanceAttributes);
  }

  // Culls back faces or draws both, for a mesh's winding and a mirrored instance.
  static void faceCulling(Winding winding, bool mirrored) {
    if (winding == Winding::Mixed) {
      glDisable(GL_CULL_FACE);
      return;
    }
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace((winding == Winding::Outward) != mirrored ? GL_CW : GL_CCW);
  }

  // Draws runs of equal mesh (and, binding textures, texture and light loop) as one instanced
  // call each; instances of items[i] are at instanceBase + i in the instance buffer. Opaque
  // meshes are closed or seen from one side, so their back faces never show: culling them halves
  // the triangles a software rasteriser fills and depth-tests.
  int drawRuns(const std::vector<DrawItem>& items, const RenderList& list, size_t instanceBase, bool bindTextures,
               bool cullBackFaces = false) {
    int calls = 0;
    size_t i = 0;
    while (i < items.size()) {
      const MeshInstance& first = list.meshes[items[i].index];
      size_t j = i + 1;
      while (j < items.size()) {
        const MeshInstance& m = list.meshes[items[j].index];
        if (items[j].mesh != items[i].mesh || items[j].mirrored != items[i].mirrored ||
            (bindTextures && (m.texture != first.texture || items[j].pointLit != items[i].pointLit ||
                              items[j].unshadowed != items[i].unshadowed)))
          break;
        ++j;
      }
      const GpuMesh& g = meshes[items[i].mesh - 1];
      glBindVertexArray(g.vao);
      if (cullBackFaces) faceCulling(g.winding, items[i].mirrored);
      setInstanceAttributes(instanceBase + i);
      const GLuint texture = bindTextures ? textureFor(first.texture) : 0;
      if (bindTextures) {
        useMeshProgram(texture != whiteTexture, items[i].pointLit, !items[i].unshadowed);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, texture);
      }
      const auto count = static_cast<GLsizei>(j - i);
      const bool split = bindTextures && items[i].pointLit &&
                         std::any_of(items.begin() + static_cast<std::ptrdiff_t>(i),
                                     items.begin() + static_cast<std::ptrdiff_t>(j), [](const DrawItem& it) { return it.spills; });
      if (split) {
        calls += drawSplitByLights(g.indexCount, count, texture != whiteTexture, !items[i].unshadowed);
      } else {
        glDrawElementsInstanced(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, nullptr, count);
        ++calls;
      }
      triangles += static_cast<int64_t>(g.indexCount / 3) * static_cast<int64_t>(j - i);
      i = j;
    }
    if (cullBackFaces) glDisable(GL_CULL_FACE);
    return calls;
  }

  // Draws a point-lit run in parts: inside the lights' box with their loop, and the bands of the
  // target round it without. Outside the box the loop adds exactly nothing, so the picture is the
  // same. Leaves the scissor test off, as the camera's passes have it.
  int drawSplitByLights(GLsizei indexCount, GLsizei count, bool textured, bool shadowed) {
    const PixelBox& b = meshState.pointBox;
    const PixelBox bands[4] = {{0, 0, sceneWidth, b.y0},
                               {0, b.y1, sceneWidth, sceneHeight},
                               {0, b.y0, b.x0, b.y1},
                               {b.x1, b.y0, sceneWidth, b.y1}};
    int calls = 0;
    glEnable(GL_SCISSOR_TEST);
    auto drawIn = [&](const PixelBox& r) {
      if (r.empty()) return;
      glScissor(r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0);
      glDrawElementsInstanced(GL_TRIANGLES, indexCount, GL_UNSIGNED_INT, nullptr, count);
      ++calls;
    };
    drawIn(b);
    useMeshProgram(textured, false, shadowed);
    for (const PixelBox& r : bands) drawIn(r);
    glDisable(GL_SCISSOR_TEST);
    return calls;
  }

  // Links the lit surface's variant and looks up its uniforms.
  bool linkMeshProgram(bool pixelLighting, bool textured, int taps, int points, std::string& error) {
    const std::string head = fmt::format("#version 330 core\n#define TEXTURED {}\n#define SHADOWS {}\n#define POINT_LIGHTS {}\n",
                                         textured ? 1 : 0, taps, points);
    const std::string vertex = head + shaders::kMeshInputs;
    const size_t variant = meshVariant(textured, taps, points);
    MeshProgram& m = pixelLighting ? meshPrograms[variant] : vertexLitPrograms[variant];
    m.vertexLit = !pixelLighting;
    m.id = pixelLighting ? link((vertex + shaders::kMeshVertexBody).c_str(),
                                (head + shaders::kShine + shaders::kShadowTaps + shaders::kMeshFragmentBody).c_str(),
                                "mesh", error)
                         : link((vertex + shaders::kShine + shaders::kVertexLitVertexBody).c_str(),
                                (head + shaders::kShadowTaps + shaders::kVertexLitFragmentBody).c_str(),
                                "vertex-lit mesh", error);
    if (!m.id) return false;
    auto u = [&m](const char* n) { return glGetUniformLocation(m.id, n); };
    m.u = {u("uViewProj"),       u("uLightViewProj"), u("uNormalOffset"), u("uTex"),          u("uShadow"),
           u("uCameraPos"),      u("uSunDir"),        u("uSunColor"),     u("uShadowStrength"), u("uShadowTexel"),
           u("uSkyAmbient"),     u("uGroundAmbient"), u("uPointPos"),     u("uPointColor"),   u("uFog"),
           u("uFogColor"),       u("uShadowFade")};
    return true;
  }

  // Binds the mesh variant for the pass's state and a textured or plain surface, with the point
  // lights' loop only for meshes they reach and the shadow tap for those it can shade, and hands
  // it the state's uniforms when it has not had them yet.
  void useMeshProgram(bool textured, bool pointLit, bool shadowed = true) {
    const MeshState& st = meshState;
    int points = pointLit ? st.points : 0;
    const int taps = shadowed ? st.shadowTaps : 0;
    auto programFor = [&](int n) -> MeshProgram& {
      const size_t variant = meshVariant(textured, taps, n);
      return st.pixelLighting ? meshPrograms[variant] : vertexLitPrograms[variant];
    };
    // Linked when first drawn; one that will not link draws with fewer lights (the extra values
    // of the lights' arrays are ignored).
    while (points > 1 && !programFor(points).id) {
      MeshProgram& late = programFor(points);
      if (!late.failed) {
        std::string error;
        if (linkMeshProgram(st.pixelLighting, textured, taps, points, error)) break;
        Log::info("The lit surface for {} point lights is not drawn: {}", points, error);
        late.failed = true;
      }
      --points;
    }
    MeshProgram& p = programFor(points);
    if (p.id != currentMeshProgram) {
      glUseProgram(p.id);
      currentMeshProgram = p.id;
    }
    if (p.version == meshStateVersion) return;
    p.version = meshStateVersion;
    glUniformMatrix4fv(p.u.viewProj, 1, GL_FALSE, glm::value_ptr(st.viewProj));
    glUniformMatrix4fv(p.u.lightViewProj, 1, GL_FALSE, glm::value_ptr(st.lightViewProj));
    glUniform1f(p.u.normalOffset, st.normalOffset);
    glUniform1i(p.u.tex, 0);
    glUniform1i(p.u.shadow, 1);
    glUniform3fv(p.u.cameraPos, 1, glm::value_ptr(st.cameraPos));
    glUniform3fv(p.u.sunDir, 1, glm::value_ptr(st.sunDir));
    glUniform3fv(p.u.sunColor, 1, glm::value_ptr(st.sunColor));
    glUniform1f(p.u.shadowStrength, st.shadowStrength);
    glUniform2f(p.u.shadowTexel, st.shadowTexel, st.shadowTexel);
    glUniform3fv(p.u.skyAmbient, 1, glm::value_ptr(st.skyAmbient));
    glUniform3fv(p.u.groundAmbient, 1, glm::value_ptr(st.groundAmbient));
    if (st.points > 0) {
      glUniform4fv(p.u.pointPos, st.points, glm::value_ptr(st.pointPos[0]));
      glUniform3fv(p.u.pointColor, st.points, glm::value_ptr(st.pointColor[0]));
    }
    glUniform4fv(p.u.fog, 1, glm::value_ptr(st.fog));
    glUniform3fv(p.u.fogColor, 1, glm::value_ptr(p.vertexLit ? st.fogDisplay : st.fogColor));
    glUniform2fv(p.u.shadowFade, 1, glm::value_ptr(st.shadowFade));
  }

  GLuint textureFor(TextureId id) const {
    if (id == 0 || id > textures.size()) return whiteTexture;
    return textures[id - 1];
  }

  void pushQuad(const Vec2 corners[4], const Vec4& uv, uint32_t color, GLuint texture, bool scissor,
                const Rect& clip) {
    if (overlayBatches.size() <= overlaySplit || overlayBatches.back().texture != texture ||
        overlayBatches.back().scissor != scissor ||
        (scissor && std::memcmp(&overlayBatches.back().clip, &clip, sizeof(Rect)) != 0)) {
      OverlayBatch& b = overlayBatches.emplace_back();
      b.texture = texture;
      b.scissor = scissor;
      b.clip = clip;
      b.first = static_cast<GLint>(overlayVertices.size());
    }
    const OverlayVertex v[4] = {{corners[0].x, corners[0].y, uv.x, uv.y, color},
                                {corners[1].x, corners[1].y, uv.z, uv.y, color},
                                {corners[2].x, corners[2].y, uv.z, uv.w, color},
                                {corners[3].x, corners[3].y, uv.x, uv.w, color}};
    for (int k : {0, 1, 2, 0, 2, 3}) overlayVertices.push_back(v[k]);
    overlayBatches.back().count += 6;
  }

  // An axis-aligned quad (x0,y0)-(x1,y1), cut to the clip rectangle on the CPU when the item
  // is not rotated (a rotated clipped item falls back to the scissor test).
  void addOverlayQuad(const OverlayItem& item, float x0, float y0, float x1, float y1, Vec4 uv, uint32_t color,
                      GLuint texture) {
    const bool rotated = std::abs(item.rotation) > 1e-4f;
    if (item.clipped && !rotated) {
      const float cx0 = item.clip.x, cy0 = item.clip.y, cx1 = item.clip.x + item.clip.w,
                  cy1 = item.clip.y + item.clip.h;
      if (x1 <= cx0 || x0 >= cx1 || y1 <= cy0 || y0 >= cy1) return;
      const float du = (uv.z - uv.x) / (x1 - x0), dv = (uv.w - uv.y) / (y1 - y0);
      if (x0 < cx0) { uv.x += (cx0 - x0) * du; x0 = cx0; }
      if (x1 > cx1) { uv.z -= (x1 - cx1) * du; x1 = cx1; }
      if (y0 < cy0) { uv.y += (cy0 - y0) * dv; y0 = cy0; }
      if (y1 > cy1) { uv.w -= (y1 - cy1) * dv; y1 = cy1; }
    }
    Vec2 c[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    if (rotated) {
      const float a = item.rotation * platform::math::kDeg2Rad;
      const float cs = std::cos(a), sn = std::sin(a);
      for (Vec2& p : c) {
        const Vec2 d = p - item.pivot;
        // y grows downward, so this turns clockwise on screen for a positive angle.
        p = item.pivot + Vec2(d.x * cs - d.y * sn, d.x * sn + d.y * cs);
      }
    }
    pushQuad(c, uv, color, texture, item.clipped && rotated, item.clip);
  }
};


// What every pass of a frame reads: the list, the frame's size, the camera's and the sun's
// matrices, the GL objects, and the counts being gathered.
struct FrameContext {
  const RenderList& list;
  GpuObjects& gl;
  const FontAtlas& fonts;
  FrameStats& stats;
  int width = 1, height = 1;

  // Camera.
  float aspect = 1, farPlane = 1;
  Mat4 camWorld{1}, viewProj{1};
  Frustum frustum{Mat4(1)};
  Vec3 camForward{0}, camRight{0}, camUp{0};

  // Sun and its shadow box.
  Vec3 toSun{0, 1, 0};
  bool shadows = false;
  bool softShadows = false;
  bool redrawShadows = true;  // false: the map of the frame before is used again
  Mat4 lightViewProj{1};
  float shadowTexelWorld = 0;
  float shadowDistance = 0;  // metres from the camera the map covers in every direction of the view
  Frustum lightFrustum{Mat4(1)};

  float drawDistance = 0;  // metres; 0 draws all the camera sees
  Vec4 fogParams{0};
  Vec3 fogDisplay{0};
  // Where the opaque and the blended instances start in the instance buffer (casters come first).
  size_t opaqueBase = 0, transparentBase = 0;
};

void setUpCamera(FrameContext& f) {
  const CameraView& cam = f.list.camera;
  f.aspect = static_cast<float>(f.width) / static_cast<float>(f.height);
  f.camWorld = glm::translate(Mat4(1), cam.position) * glm::mat4_cast(cam.rotation);
  const Mat4 view = glm::inverse(f.camWorld);
  const float nearPlane = std::max(cam.nearPlane, 1e-3f);
  f.farPlane = std::max(cam.farPlane, nearPlane * 2);
  const Mat4 proj = cam.orthographic
                        ? glm::orthoLH_NO(-cam.orthoSize * f.aspect, cam.orthoSize * f.aspect, -cam.orthoSize,
                                          cam.orthoSize, nearPlane, f.farPlane)
                        : glm::perspectiveLH_NO(std::clamp(cam.fovY, 1.0f, 179.0f) * platform::math::kDeg2Rad,
                                                f.aspect, nearPlane, f.farPlane);
  f.viewProj = proj * view;
  f.frustum = Frustum(f.viewProj);
  f.camForward = Vec3(f.camWorld[2]);
  f.camRight = Vec3(f.camWorld[0]);
  f.camUp = Vec3(f.camWorld[1]);

  const Fog& fog = f.list.fog;
  float fogStart = fog.start, fogEnd = fog.end;
  bool fogOn = fog.enabled;
  f.fogDisplay = rgb(fog.color);
  f.drawDistance = f.gl.graphics.drawDistance > 0 && !cam.orthographic ? static_cast<float>(f.gl.graphics.drawDistance) : 0;
  if (f.drawDistance > 0 && f.drawDistance < f.farPlane) {
    // Far objects are culled at the draw distance; fog thick just before it hides the cut, and
    // where the scene has no fog of its own, the sky's horizon colour stands in for it.
    if (!fogOn) {
      f.fogDisplay = f.list.sky.enabled ? rgb(f.list.sky.horizon) : rgb(cam.clear);
      fogStart = fogEnd = f.drawDistance;
      fogOn = true;
    }
    fogEnd = std::min(fogEnd, f.drawDistance * 0.95f);
    fogStart = std::min(fogStart, f.drawDistance * 0.55f);
  } else {
    f.drawDistance = 0;
  }
  f.fogParams = Vec4(fogStart, 1.0f / std::max(fogEnd - fogStart, 1e-3f), fogOn ? 1.0f : 0.0f, 0);
}

// The sun's shadow box: a sphere around the near part of the view, in light space, snapped to
// whole texels so shadows do not crawl as the camera moves.
void setUpSun(FrameContext& f) {
  const CameraView& cam = f.list.camera;
  const SunLight& sun = f.list.sun;
  f.toSun = -platform::math::normalize(sun.direction);
  if (glm::length(f.toSun) < 0.5f) f.toSun = {0, 1, 0};
  const platform::ShadowLook& look = f.gl.shadowLook;
  f.shadows = sun.enabled && sun.shadows && sun.shadowStrength > 0 && look.mapSize > 0;
  f.softShadows = look.soft;
  if (!f.shadows) {
    f.gl.shadowValid = false;
    return;
  }
  const float dist = std::min({std::max(sun.shadowDistance, 1.0f), look.maxDistance, f.farPlane});
  f.shadowDistance = dist;
  const float tanY = std::tan(std::clamp(cam.fovY, 1.0f, 179.0f) * 0.5f * platform::math::kDeg2Rad);
  const float farH = cam.orthographic ? cam.orthoSize : dist * tanY, farW = farH * f.aspect;
  const float mid = dist * 0.5f;
  const Vec3 center = cam.position + f.camForward * mid;
  const float radius = std::ceil(std::sqrt(mid * mid + farH * farH + farW * farW));
  const Vec3 up = std::abs(f.toSun.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
  const Mat4 lightView = glm::lookAtLH(Vec3(0), -f.toSun, up);
  Vec3 c = Vec3(lightView * Vec4(center, 1));
  f.shadowTexelWorld = 2 * radius / static_cast<float>(look.mapSize);
  c.x = std::floor(c.x / f.shadowTexelWorld) * f.shadowTexelWorld;
  c.y = std::floor(c.y / f.shadowTexelWorld) * f.shadowTexelWorld;
  // Casters up to 200 m toward the sun from the box still throw shadows into it.
  const Mat4 lightProj =
      glm::orthoLH_NO(c.x - radius, c.x + radius, c.y - radius, c.y + radius, c.z - radius - 200, c.z + radius);
  f.lightViewProj = lightProj * lightView;
  f.lightFrustum = Frustum(f.lightViewProj);
  // Live frames on a software rasteriser redraw the map every other frame and use it twice, with
  // the box it was drawn for: moving casters lag a frame, which does not show at 30 frames a
  // second or more, and the map's fill is half the cost.
  GpuObjects& d = f.gl;
  if (d.live && d.software && d.shadowValid && d.frame % 2 == 1) {
    f.redrawShadows = false;
    f.lightViewProj = d.shadowViewProj;
    f.shadowTexelWorld = d.shadowTexelWorld;
  }
}

// Culls and sorts the meshes: opaque by mesh then texture, so repeats become one instanced
// draw; blended ones far to near; shadow casters by mesh.
void cullMeshes(FrameContext& f) {
  GpuObjects& d = f.gl;
  const CameraView& cam = f.list.camera;
  // Pixels on screen per metre, at one metre's distance for a perspective view.
  const float halfView = cam.orthographic ? std::max(cam.orthoSize, 1e-3f)
                                          : std::tan(std::clamp(cam.fovY, 1.0f, 179.0f) * 0.5f * platform::math::kDeg2Rad);
  const float pixelsPerUnit = 0.5f * static_cast<float>(d.sceneHeight) / halfView;
  // The point lights whose reach touches the view, for the lit surface; a mesh inside one's reach
  // draws with the lights' loop, any other without it. Each light costs every pixel it is handed
  // to, so lights at one spot with one reach (a siren's red and blue), which light exactly as one
  // of their summed colour, are handed on as one. Lit per vertex, the cheaper lighting, so are
  // lights close together for their reach (a fire's flames), at their centre: each pool moves by
  // under a quarter of its reach. Past the lighting's budget of lights (eight, three lit per
  // vertex), those that show least fold into the nearest kept one their reach overlaps, or go.
  MeshState& st = d.meshState;
  std::vector<LightCandidate>& lights = d.lightCandidates;
  lights.clear();
  const float closeTogether = d.graphics.pixelLighting ? 0.0f : 0.25f;
  auto joins = [closeTogether](const Vec4& a, const Vec4& b) {
    if (a == b) return true;
    const float nearer = std::min(a.w, b.w), further = std::max(a.w, b.w);
    const Vec3 apart = Vec3(a) - Vec3(b);
    return further < nearer * 1.25f && glm::dot(apart, apart) < closeTogether * closeTogether * nearer * nearer;
  };
  for (const PointLight& l : f.list.pointLights) {
    const float range = std::max(l.range, 1e-3f);
    if (l.intensity <= 0 || !f.frustum.sees(l.position, range)) continue;
    const Vec4 pos(l.position, range);
    const Vec3 color = toLinear(l.color) * l.intensity;
    auto same = std::find_if(lights.begin(), lights.end(), [&](const LightCandidate& c) { return joins(c.pos, pos); });
    if (same != lights.end())
      same->add(pos, color);
    else
      lights.push_back({pos, color});
  }
  const size_t budget = d.graphics.pixelLighting ? RenderList::kMaxPointLights : kVertexLitPointLights;
  if (lights.size() > budget) {
    // Brightness times the pool's size on screen, roughly.
    for (LightCandidate& c : lights)
      c.shows = glm::dot(c.color, Vec3(1)) * c.pos.w / std::max(glm::length(Vec3(c.pos) - cam.position), c.pos.w);
    std::sort(lights.begin(), lights.end(), [](const LightCandidate& a, const LightCandidate& b) { return a.shows > b.shows; });
    for (size_t k = budget; k < lights.size(); ++k) {
      LightCandidate* nearest = nullptr;
      float best = 0;
      for (size_t j = 0; j < budget; ++j) {
        const float apart = glm::length(Vec3(lights[j].pos) - Vec3(lights[k].pos));
        if (apart < lights[j].pos.w + lights[k].pos.w && (!nearest || apart < best)) nearest = &lights[j], best = apart;
      }
      if (nearest) nearest->add(lights[k].pos, lights[k].color);
    }
    lights.resize(budget);
  }
  st.points = static_cast<int>(lights.size());
  for (size_t k = 0; k < lights.size(); ++k) {
    st.pointPos[k] = lights[k].pos;
    st.pointColor[k] = lights[k].color;
  }
  const ScreenView screen{f.viewProj,
                          cam.position,
                          f.camRight,
                          f.camUp,
                          f.camForward,
                          cam.orthographic ? 0.0f : std::max(cam.nearPlane, 1e-3f),
                          Vec2(1.0f / (halfView * f.aspect), 1.0f / halfView),
                          d.sceneWidth,
                          d.sceneHeight};
  st.pointBox = {};
  for (int k = 0; k < st.points; ++k) st.pointBox.add(screenBox(screen, Vec3(st.pointPos[k]), st.pointPos[k].w));
  auto pointLit = [&st](const Vec3& c, float r) {
    for (int k = 0; k < st.points; ++k) {
      const float reach = st.pointPos[k].w + r;
      const Vec3 apart = Vec3(st.pointPos[k]) - c;
      if (glm::dot(apart, apart) < reach * reach) return true;
    }
    return false;
  };
  // A lit item that shows beyond the lights' box (a road under a siren) draws with their loop
  // only inside the box: the loop is most of a pixel's cost on a software rasteriser.
  auto spills = [&](const Vec3& c, float r) {
    return !st.pointBox.contains(screenBox(screen, c, r));
  };
  // Lit per vertex, shadows fade out by the camera's distance: a mesh wholly past it would take
  // the tap and throw its answer away. Blended meshes (zones, pads) take none either: what they
  // lie on shows its shadow through them, and a pad across the road cost as much as the road.
  const bool fadesByDistance = f.shadows && !d.graphics.pixelLighting;
  auto pastShadows = [&](float distance, float r) { return fadesByDistance && distance - r > f.shadowDistance; };
  d.opaque.clear();
  d.transparent.clear();
  d.casters.clear();
  for (uint32_t i = 0; i < f.list.meshes.size(); ++i) {
    const MeshInstance& m = f.list.meshes[i];
    if (m.mesh == 0 || m.mesh > d.meshes.size()) continue;
    const GpuMesh& g = d.meshes[m.mesh - 1];
    const Vec3 c = Vec3(m.model * Vec4(g.center, 1));
    const float r = g.radius * maxScale(m.model);
    const bool blended = m.color.a < 0.999f;
    // The shadow map's texels are several centimetres wide: the coarser stand-in throws the same shadow.
    const MeshId shadowMesh = g.coarser ? g.coarser : m.mesh;
    if (f.shadows && f.redrawShadows && m.castShadows && !blended && f.lightFrustum.sees(c, r))
      d.casters.push_back({(static_cast<uint64_t>(shadowMesh) << 32), i, shadowMesh});
    const float distance = glm::length(c - cam.position);
    if (!f.frustum.sees(c, r) || (f.drawDistance > 0 && distance - r > f.drawDistance)) {
      ++f.stats.meshesCulled;
      continue;
    }
    const float onScreen = r * pixelsPerUnit / (cam.orthographic ? 1.0f : std::max(distance, 1e-3f));
    const MeshId drawn = g.coarser && onScreen < kCoarseBelowPixels ? g.coarser : m.mesh;
    if (blended) {
      const float depth = glm::dot(c - cam.position, f.camForward);
      // Far first: the larger the distance, the smaller the key.
      const auto q = static_cast<uint64_t>(std::clamp(1.0f - depth / f.farPlane, 0.0f, 1.0f) * 4294967295.0f);
      DrawItem& item = d.transparent.emplace_back(DrawItem{q, i, drawn, pointLit(c, r)});
      item.spills = item.pointLit && spills(c, r);
      item.unshadowed = fadesByDistance;
    } else {
      DrawItem& item = d.opaque.emplace_back(opaqueItem(m, i, drawn, pointLit(c, r)));
      item.spills = item.pointLit && spills(c, r);
      item.unshadowed = pastShadows(distance, r);
      if (item.unshadowed) item.key |= kUnshadowedKey;
    }
  }
  std::sort(d.opaque.begin(), d.opaque.end());
  std::sort(d.transparent.begin(), d.transparent.end());
  std::sort(d.casters.begin(), d.casters.end());
  d.mainViewMeshes.clear();
  for (const auto* items : {&d.opaque, &d.transparent})
    for (const DrawItem& item : *items) d.mainViewMeshes.push_back({item.index, item.mesh});
  f.stats.meshesDrawn = static_cast<int>(d.opaque.size() + d.transparent.size());
  f.stats.pointLights = st.points;
  f.stats.shadowCasters = static_cast<int>(d.casters.size());
}

// One upload for all instances: casters, then opaque, then blended.
void uploadInstances(FrameContext& f) {
  GpuObjects& d = f.gl;
  d.instances.clear();
  for (const auto* items : {&d.casters, &d.opaque, &d.transparent})
    for (const DrawItem& item : *items) {
      const MeshInstance& m = f.list.meshes[item.index];
      d.instances.push_back(instanceOf(m));
    }
  d.instanceBuffer.upload(GL_ARRAY_BUFFER, d.instances.data(),
                          static_cast<GLsizeiptr>(d.instances.size() * sizeof(InstanceGpu)));
  f.opaqueBase = d.casters.size();
  f.transparentBase = f.opaqueBase + d.opaque.size();
}

void drawShadowMap(FrameContext& f) {
  GpuObjects& d = f.gl;
  glDisable(GL_CULL_FACE);
  glDisable(GL_SCISSOR_TEST);
  if (!f.shadows || !f.redrawShadows) return;
  d.shadowValid = true;
  d.shadowViewProj = f.lightViewProj;
  d.shadowTexelWorld = f.shadowTexelWorld;
  glBindFramebuffer(GL_FRAMEBUFFER, d.shadowFbo);
  glViewport(0, 0, d.shadowLook.mapSize, d.shadowLook.mapSize);
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
  glDepthFunc(GL_LESS);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(1.5f, 3.0f);
  glUseProgram(d.shadowProgram);
  glUniformMatrix4fv(d.shadowLightViewProj, 1, GL_FALSE, glm::value_ptr(f.lightViewProj));
  f.stats.drawCalls += d.drawRuns(d.casters, f.list, 0, false);
  glDisable(GL_POLYGON_OFFSET_FILL);
}

// Binds and clears the 3D scene's (multisampled, maybe scaled-down) target.
void beginFrameTarget(FrameContext& f) {
  GpuObjects& d = f.gl;
  const Color& clear = f.list.camera.clear;
  glBindFramebuffer(GL_FRAMEBUFFER, d.samples > 1 ? d.msFbo : d.sceneFbo());
  glViewport(0, 0, d.sceneWidth, d.sceneHeight);
  glClearColor(clear.r, clear.g, clear.b, 1);
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// The sky after the opaque meshes, at the far plane and depth tested: only the pixels nothing
// covers are shaded, which on a software rasteriser is most of the cost of a full-screen pass.
void drawSky(FrameContext& f) {
  GpuObjects& d = f.gl;
  const RenderList& list = f.list;
  if (!list.sky.enabled) return;
  const SunLight& sun = list.sun;
  const Fog& fog = list.fog;
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glDisable(GL_BLEND);
  glUseProgram(d.skyProgram);
  const Mat4 inv = glm::inverse(f.viewProj);
  glUniformMatrix4fv(d.sky.invViewProj, 1, GL_FALSE, glm::value_ptr(inv));
  glUniform3fv(d.sky.cameraPos, 1, glm::value_ptr(list.camera.position));
  const Vec3 zenith = rgb(list.sky.zenith), horizon = rgb(list.sky.horizon), ground = rgb(list.sky.ground);
  glUniform3fv(d.sky.zenith, 1, glm::value_ptr(zenith));
  glUniform3fv(d.sky.horizon, 1, glm::value_ptr(horizon));
  glUniform3fv(d.sky.ground, 1, glm::value_ptr(ground));
  glUniform3fv(d.sky.sunDir, 1, glm::value_ptr(f.toSun));
  const Vec3 glow = sun.enabled ? rgb(sun.color) * std::min(sun.intensity, 1.5f) : Vec3(0);
  glUniform3fv(d.sky.sunGlow, 1, glm::value_ptr(glow));
  const Vec4 fogSky(fog.color.r, fog.color.g, fog.color.b, fog.enabled ? 0.6f : 0.0f);
  glUniform4fv(d.sky.fogColor, 1, glm::value_ptr(fogSky));
  glBindVertexArray(d.emptyVao);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++f.stats.drawCalls;
}

// Fills the lit surfaces' state for the camera's view (the extra views keep all but the camera,
// shadows and fog) and draws the opaque meshes. Only point lights whose reach touches the view
// are handed on, so a frame with none nearby draws with the variant without the loop.
void drawOpaqueMeshes(FrameContext& f) {
  GpuObjects& d = f.gl;
  const RenderList& list = f.list;
  const SunLight& sun = list.sun;
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);

  MeshState& st = d.meshState;
  st.viewProj = f.viewProj;
  st.lightViewProj = f.lightViewProj;
  st.normalOffset = f.shadowTexelWorld * 1.5f;
  st.cameraPos = list.camera.position;
  st.sunDir = f.toSun;
  st.sunColor = sun.enabled ? toLinear(sun.color) * std::max(sun.intensity, 0.0f) : Vec3(0);
  st.shadowTaps = f.shadows ? (f.softShadows ? 2 : 1) : 0;
  st.shadowStrength = std::clamp(sun.shadowStrength, 0.0f, 1.0f);
  st.shadowTexel = 1.0f / static_cast<float>(std::max(1, d.shadowLook.mapSize));
  st.skyAmbient = toLinear(list.sky.ambient);
  st.groundAmbient = toLinear(list.sky.groundAmbient);
  // Out over the last fifth of the shadow distance; the view to that distance lies inside the map.
  const float fadeStart = f.shadowDistance * 0.8f, fadeLength = std::max(f.shadowDistance * 0.2f, 1e-3f);
  st.shadowFade = Vec2(1.0f / fadeLength, -fadeStart / fadeLength);
  st.pixelLighting = d.graphics.pixelLighting;
  st.fog = f.fogParams;
  st.fogColor = f.fogDisplay * f.fogDisplay;
  st.fogDisplay = f.fogDisplay;
  ++d.meshStateVersion;
  d.currentMeshProgram = 0;
  if (d.software) {
    // Depth first, with the shadow map's depth-only program (its position maths is the same and
    // invariant): a software rasteriser then lights each pixel once instead of once for every
    // layer of ground, road and wall drawn over it.
    glUseProgram(d.shadowProgram);
    glUniformMatrix4fv(d.shadowLightViewProj, 1, GL_FALSE, glm::value_ptr(f.viewProj));
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    f.stats.drawCalls += d.drawRuns(d.opaque, list, f.opaqueBase, false, true);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_FALSE);
  }
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, d.shadowMap);
  f.stats.drawCalls += d.drawRuns(d.opaque, list, f.opaqueBase, true, true);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
}

// Blended geometry: depth tested, not written. Blending stays on for the lines and particles.
void drawBlendedMeshes(FrameContext& f) {
  GpuObjects& d = f.gl;
  glEnable(GL_BLEND);
  blendOver();
  glDepthMask(GL_FALSE);
  d.currentMeshProgram = 0;
  if (!d.transparent.empty()) f.stats.drawCalls += d.drawRuns(d.transparent, f.list, f.transparentBase, true);
}

// Lines as camera-facing ribbons.
void drawLines(FrameContext& f) {
  GpuObjects& d = f.gl;
  const RenderList& list = f.list;
  if (list.lines.empty()) return;
  const Vec3& eye = list.camera.position;
  d.lineVertices.clear();
  for (const LineSegment& s : list.lines) {
    const Vec3 dir = s.b - s.a;
    const Vec3 mid = (s.a + s.b) * 0.5f;
    Vec3 side = glm::cross(dir, eye - mid);
    const float len = glm::length(side);
    side = len > 1e-6f ? side / len : f.camRight;
    pushRibbon(d.lineVertices, s, side);
  }
  d.lineBuffer.upload(GL_ARRAY_BUFFER, d.lineVertices.data(),
                      static_cast<GLsizeiptr>(d.lineVertices.size() * sizeof(LineVertexGpu)));
  glUseProgram(d.lineProgram);
  glUniformMatrix4fv(d.line.viewProj, 1, GL_FALSE, glm::value_ptr(f.viewProj));
  glUniform3fv(d.line.cameraPos, 1, glm::value_ptr(eye));
  glUniform4fv(d.line.fog, 1, glm::value_ptr(f.fogParams));
  glUniform3fv(d.line.fogColor, 1, glm::value_ptr(f.fogDisplay));
  glBindVertexArray(d.lineVao);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(d.lineVertices.size()));
  ++f.stats.drawCalls;
  f.stats.lineSegments = static_cast<int>(list.lines.size());
}

// Particles, batch by batch.
void drawParticles(FrameContext& f) {
  GpuObjects& d = f.gl;
  const RenderList& list = f.list;
  if (list.particles.empty() || list.particleBatches.empty()) return;
  d.particles.clear();
  for (const Particle& p : list.particles)
    d.particles.push_back({Vec4(p.position, p.size), rgba(p.color), p.rotation * platform::math::kDeg2Rad});
  d.particleBuffer.upload(GL_ARRAY_BUFFER, d.particles.data(),
                          static_cast<GLsizeiptr>(d.particles.size() * sizeof(ParticleGpu)));
  glUseProgram(d.particleProgram);
  glUniformMatrix4fv(d.particle.viewProj, 1, GL_FALSE, glm::value_ptr(f.viewProj));
  glUniform3fv(d.particle.camRight, 1, glm::value_ptr(f.camRight));
  glUniform3fv(d.particle.camUp, 1, glm::value_ptr(f.camUp));
  glUniform1i(d.particle.tex, 0);
  glUniform3fv(d.particle.cameraPos, 1, glm::value_ptr(list.camera.position));
  glUniform4fv(d.particle.fog, 1, glm::value_ptr(f.fogParams));
  glUniform3fv(d.particle.fogColor, 1, glm::value_ptr(f.fogDisplay));
  glBindVertexArray(d.particleVao);
  for (const ParticleBatch& b : list.particleBatches) {
    const size_t first = std::min<size_t>(b.first, list.particles.size());
    const size_t count = std::min<size_t>(b.count, list.particles.size() - first);
    if (count == 0) continue;
    // No base instance in GL 3.3: point the per-particle attributes at the batch instead.
    pointAttributes(d.particleBuffer.id, strideOf<ParticleGpu>(), first * sizeof(ParticleGpu), kParticleAttributes);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, d.textureFor(b.texture));
    glUniform1f(d.particle.useTex, b.texture != 0 ? 1.0f : 0.0f);
    glUniform1f(d.particle.additive, b.additive ? 1.0f : 0.0f);
    if (b.additive)
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
    else
      blendOver();
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(count));
    ++f.stats.drawCalls;
    f.stats.particles += static_cast<int>(count);
  }
  blendOver();
}

// Uploads the overlay vertices gathered so far and binds the overlay shader over them, texture unit
// 0 active: the minimap backgrounds and the HUD draw through it alike.
void useOverlayVertices(FrameContext& f) {
  GpuObjects& d = f.gl;
  d.overlayBuffer.upload(GL_ARRAY_BUFFER, d.overlayVertices.data(),
                         static_cast<GLsizeiptr>(d.overlayVertices.size() * sizeof(OverlayVertex)));
  glUseProgram(d.overlayProgram);
  glUniform2f(d.overlayScreen, static_cast<float>(f.width), static_cast<float>(f.height));
  glUniform1i(d.overlayTex, 0);
  glBindVertexArray(d.overlayVao);
  glActiveTexture(GL_TEXTURE0);
}

// One extra view (a minimap panel): its background, then the same meshes and lines again from
// its orthographic camera, into its own part of the frame.
void drawExtraView(FrameContext& f, const ExtraView& v, GpuObjects::ViewCache& cache) {
  GpuObjects& d = f.gl;
  const RenderList& list = f.list;
  const float vx0 = std::max(0.0f, v.viewport.x), vy0 = std::max(0.0f, v.viewport.y);
  const float vx1 = std::min(static_cast<float>(f.width), v.viewport.x + v.viewport.w);
  const float vy1 = std::min(static_cast<float>(f.height), v.viewport.y + v.viewport.h);
  if (vx1 - vx0 < 1 || vy1 - vy0 < 1) return;
  const auto gx = static_cast<GLint>(vx0), gy = static_cast<GLint>(static_cast<float>(f.height) - vy1);
  const auto gw = static_cast<GLsizei>(vx1 - vx0), gh = static_cast<GLsizei>(vy1 - vy0);
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  // Live frames on a software rasteriser draw each view every other frame (the frames the shadow
  // map is not drawn) and show the last picture of it between: the icons over it still move every
  // frame, and the panel's thousands of tiny triangles cost half as much.
  const bool cached = d.live && d.software;
  if (cached && cache.valid && cache.width == gw && cache.height == gh && d.frame % 2 == 0) {
    glDisable(GL_BLEND);
    d.overlayVertices.clear();
    const uint32_t white = 0xffffffffu;
    // The copy's first row is the panel's bottom.
    const OverlayVertex quad[6] = {{vx0, vy0, 0, 1, white}, {vx1, vy0, 1, 1, white}, {vx1, vy1, 1, 0, white},
                                   {vx0, vy0, 0, 1, white}, {vx1, vy1, 1, 0, white}, {vx0, vy1, 0, 0, white}};
    for (const OverlayVertex& q : quad) d.overlayVertices.push_back(q);
    useOverlayVertices(f);
    glBindTexture(GL_TEXTURE_2D, cache.texture);
    glDrawArrays(GL_TRIANGLES, 0, 6);
    ++f.stats.drawCalls;
    ++f.stats.views;
    return;
  }
  if (v.background.a > 0) {
    glEnable(GL_BLEND);
    blendOver();
    d.overlayVertices.clear();
    const uint32_t bg = packColor(v.background);
    const OverlayVertex quad[6] = {{vx0, vy0, 0, 0, bg}, {vx1, vy0, 1, 0, bg}, {vx1, vy1, 1, 1, bg},
                                   {vx0, vy0, 0, 0, bg}, {vx1, vy1, 1, 1, bg}, {vx0, vy1, 0, 1, bg}};
    for (const OverlayVertex& q : quad) d.overlayVertices.push_back(q);
    useOverlayVertices(f);
    glBindTexture(GL_TEXTURE_2D, d.whiteTexture);
    glDrawArrays(GL_TRIANGLES, 0, 6);
    ++f.stats.drawCalls;
  }
  glViewport(gx, gy, gw, gh);
  glEnable(GL_SCISSOR_TEST);
  glScissor(gx, gy, gw, gh);
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_BLEND);

  const float shownAspect = v.aspect > 0 ? v.aspect : static_cast<float>(gw) / static_cast<float>(gh);
  const float half = std::max(v.orthoSize, 1e-3f);
  const float vNear = std::max(v.nearPlane, 1e-3f), vFar = std::max(v.farPlane, vNear * 2);
  const Mat4 vWorld = glm::translate(Mat4(1), v.position) * glm::mat4_cast(v.rotation);
  const Mat4 vViewProj =
      glm::orthoLH_NO(-half * shownAspect, half * shownAspect, -half, half, vNear, vFar) * glm::inverse(vWorld);
  const Frustum vFrustum(vViewProj);
  const Vec3 vForward = Vec3(vWorld[2]), vRight = Vec3(vWorld[0]);

  // Point lights do not show at a minimap's scale: its items draw without their loop.
  d.opaque.clear();
  d.transparent.clear();
  for (uint32_t i = 0; i < list.meshes.size(); ++i) {
    const MeshInstance& m = list.meshes[i];
    if (m.mesh == 0 || m.mesh > d.meshes.size()) continue;
    const GpuMesh& g = d.meshes[m.mesh - 1];
    const Vec3 c = Vec3(m.model * Vec4(g.center, 1));
    if (!vFrustum.sees(c, g.radius * maxScale(m.model))) continue;
    const MeshId drawn = g.coarser ? g.coarser : m.mesh;  // a minimap shows everything small
    if (m.color.a < 0.999f) {
      const float depth = glm::dot(c - v.position, vForward);
      const auto q = static_cast<uint64_t>(std::clamp(1.0f - depth / vFar, 0.0f, 1.0f) * 4294967295.0f);
      d.transparent.push_back({q, i, drawn});
    } else {
      d.opaque.push_back(opaqueItem(m, i, drawn, false));
    }
  }
  std::sort(d.opaque.begin(), d.opaque.end());
  std::sort(d.transparent.begin(), d.transparent.end());
  f.stats.viewMeshesDrawn += static_cast<int>(d.opaque.size() + d.transparent.size());
  d.instances.clear();
  for (const auto* items : {&d.opaque, &d.transparent})
    for (const DrawItem& item : *items) {
      const MeshInstance& m = list.meshes[item.index];
      d.instances.push_back(instanceOf(m));
    }
  d.instanceBuffer.upload(GL_ARRAY_BUFFER, d.instances.data(),
                          static_cast<GLsizeiptr>(d.instances.size() * sizeof(InstanceGpu)));
  // The mesh program keeps the main view's lights; only the camera, shadows and fog change.
  const Vec4 noFog(0, 1, 0, 0);
  MeshState& st = d.meshState;
  st.viewProj = vViewProj;
  st.cameraPos = v.position;
  st.shadowTaps = 0;
  st.fog = noFog;
  ++d.meshStateVersion;
  d.currentMeshProgram = 0;
  f.stats.drawCalls += d.drawRuns(d.opaque, list, 0, true, true);
  if (!d.transparent.empty()) {
    glEnable(GL_BLEND);
    blendOver();
    glDepthMask(GL_FALSE);
    f.stats.drawCalls += d.drawRuns(d.transparent, list, d.opaque.size(), true);
  }
  if (!list.lines.empty()) {
    // Seen from above, a ribbon lies flat across its direction.
    d.lineVertices.clear();
    for (const LineSegment& s : list.lines) {
      Vec3 side = glm::cross(s.b - s.a, -vForward);
      const float len = glm::length(side);
      side = len > 1e-6f ? side / len : vRight;
      pushRibbon(d.lineVertices, s, side);
    }
    d.lineBuffer.upload(GL_ARRAY_BUFFER, d.lineVertices.data(),
                        static_cast<GLsizeiptr>(d.lineVertices.size() * sizeof(LineVertexGpu)));
    glEnable(GL_BLEND);
    blendOver();
    glDepthMask(GL_FALSE);
    glUseProgram(d.lineProgram);
    glUniformMatrix4fv(d.line.viewProj, 1, GL_FALSE, glm::value_ptr(vViewProj));
    glUniform3fv(d.line.cameraPos, 1, glm::value_ptr(v.position));
    glUniform4fv(d.line.fog, 1, glm::value_ptr(noFog));
    glBindVertexArray(d.lineVao);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(d.lineVertices.size()));
    ++f.stats.drawCalls;
  }
  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, f.width, f.height);
  ++f.stats.views;
  if (cached) {
    if (!cache.texture) glGenTextures(1, &cache.texture);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, cache.texture);
    if (cache.width != gw || cache.height != gh) {
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, gw, gh, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
      cache.width = gw;
      cache.height = gh;
    }
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, gx, gy, gw, gh);
    cache.valid = true;
  }
}

// Below 100 % render scale, stretches the finished 3D scene over the whole frame (resolving
// its samples first: a multisampled target cannot be scaled in one copy), so what follows
// (minimap views, HUD and text) is drawn at the frame's own size and stays sharp.
void finishSceneTarget(FrameContext& f) {
  GpuObjects& d = f.gl;
  if (!d.scaled) return;
  if (d.samples > 1) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, d.msFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, d.scaledFbo);
    glBlitFramebuffer(0, 0, d.sceneWidth, d.sceneHeight, 0, 0, d.sceneWidth, d.sceneHeight, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
  }
  glBindFramebuffer(GL_READ_FRAMEBUFFER, d.scaledFbo);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, d.frameFbo());
  glBlitFramebuffer(0, 0, d.sceneWidth, d.sceneHeight, 0, 0, f.width, f.height, GL_COLOR_BUFFER_BIT, GL_LINEAR);
  glBindFramebuffer(GL_FRAMEBUFFER, d.frameFbo());
  glViewport(0, 0, f.width, f.height);
}

void drawExtraViews(FrameContext& f) {
  GpuObjects& d = f.gl;
  // One cache a view; more views than ever before grow the list once.
  if (d.viewCaches.size() < f.list.views.size()) d.viewCaches.resize(f.list.views.size());
  for (size_t i = 0; i < f.list.views.size(); ++i) drawExtraView(f, f.list.views[i], d.viewCaches[i]);
}

// Draws overlay batches [first, last); those of texture 0 are plain quads, drawn by the program
// without a texture lookup.
void drawOverlayBatches(FrameContext& f, size_t first, size_t last) {
  GpuObjects& d = f.gl;
  bool plain = false;  // useOverlayVertices left the textured program bound
  for (size_t i = first; i < last; ++i) {
    const OverlayBatch& b = d.overlayBatches[i];
    if ((b.texture == 0) != plain) {
      plain = b.texture == 0;
      glUseProgram(plain ? d.plainOverlayProgram : d.overlayProgram);
      if (plain) glUniform2f(d.plainOverlayScreen, static_cast<float>(f.width), static_cast<float>(f.height));
    }
    if (b.scissor) {
      glEnable(GL_SCISSOR_TEST);
      glScissor(static_cast<GLint>(b.clip.x), static_cast<GLint>(static_cast<float>(f.height) - b.clip.y - b.clip.h),
                static_cast<GLsizei>(std::max(0.0f, b.clip.w)), static_cast<GLsizei>(std::max(0.0f, b.clip.h)));
    } else {
      glDisable(GL_SCISSOR_TEST);
    }
    if (!plain) glBindTexture(GL_TEXTURE_2D, b.texture);
    glDrawArrays(GL_TRIANGLES, b.first, b.count);
    ++f.stats.drawCalls;
  }
  if (plain) glUseProgram(d.overlayProgram);
  glDisable(GL_SCISSOR_TEST);
}

// The 2D overlay, in list order, blended over everything without depth: the interface and its
// text, then the sponsor card when one is up (a pass of its own).
void drawOverlay(FrameContext& f, PassTimer& timer) {
  GpuObjects& d = f.gl;
  const RenderList& list = f.list;
  glEnable(GL_BLEND);
  blendOver();
  glDepthMask(GL_FALSE);
  glDisable(GL_DEPTH_TEST);
  size_t cardBatch = 0;
  {
    PassScope pass(timer, Pass::UiText);
    d.overlayVertices.clear();
    d.overlayBatches.clear();
    d.overlaySplit = 0;
    const std::string_view chars(list.chars);
    for (uint32_t n = 0; n < list.overlay.size(); ++n) {
      const OverlayItem& item = list.overlay[n];
      if (n == list.sponsorCardFirst) d.overlaySplit = d.overlayBatches.size();
      const uint32_t color = packColor(item.color);
      if (item.color.a <= 0) continue;
      if (item.kind == OverlayItem::Kind::Quad) {
        // Plain quads look nothing up: on a software rasteriser the lookup is half the overlay's
        // cost, dearer than the draw calls it takes to keep panels and their text apart.
        const GLuint texture = d.textureFor(item.texture);
        const bool plain = texture == d.whiteTexture;
        d.addOverlayQuad(item, item.rect.x, item.rect.y, item.rect.x + item.rect.w, item.rect.y + item.rect.h,
                         item.uv, color, plain ? 0 : texture);
      } else {
        if (item.textFirst >= chars.size()) continue;
        const std::string_view text = chars.substr(item.textFirst, item.textLength);
        f.fonts.layout(text, item.rect, item.fontSize, item.bold, item.wrap, item.align, [&](const GlyphQuad& q) {
          d.addOverlayQuad(item, q.x0, q.y0, q.x1, q.y1, Vec4(q.u0, q.v0, q.u1, q.v1), color, d.fontTexture);
        });
      }
    }
    f.stats.overlayItems = static_cast<int>(list.overlay.size());
    cardBatch = list.sponsorCardFirst < list.overlay.size() ? d.overlaySplit : d.overlayBatches.size();
    if (!d.overlayVertices.empty()) {
      useOverlayVertices(f);
      drawOverlayBatches(f, 0, cardBatch);
    }
  }
  if (cardBatch < d.overlayBatches.size()) {
    PassScope pass(timer, Pass::SponsorCard);
    drawOverlayBatches(f, cardBatch, d.overlayBatches.size());
  }
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
}

// Resolves the multisampled target (when the scene was not stretched already), then copies the
// frame to the window, unless it was drawn there.
void presentFrame(FrameContext& f) {
  GpuObjects& d = f.gl;
  if (d.direct()) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glBindVertexArray(0);
    return;
  }
  if (d.samples > 1 && !d.scaled) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, d.msFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, d.resolveFbo);
    glBlitFramebuffer(0, 0, f.width, f.height, 0, 0, f.width, f.height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  }
  glBindFramebuffer(GL_READ_FRAMEBUFFER, d.resolveFbo);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glBlitFramebuffer(0, 0, f.width, f.height, 0, 0, f.width, f.height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glBindVertexArray(0);
}

}  // namespace

GLuint linkProgram(const char* vertex, const char* fragment, const char* name, std::string& error) {
  return link(vertex, fragment, name, error);
}

struct Renderer::Impl : GpuObjects {
  PassTimer timer;
};

Renderer::Renderer() : impl_(std::make_unique<Impl>()) {}

std::unique_ptr<Renderer> Renderer::create(const RendererSettings& settings, std::string& error) {
  std::unique_ptr<Renderer> r(new Renderer());
  Impl& d = *r->impl_;
  d.settings = settings;
  if (!r->fonts_.load(settings.fontDir + "/DejaVuSans.ttf", settings.fontDir + "/DejaVuSans-Bold.ttf", error))
    return nullptr;

  // The variants without point lights and with one are linked now, so a fault in their sources
  // stops the start; those for more lights, the same sources with a larger count, when first drawn.
  for (bool pixelLighting : {true, false})
    for (bool textured : {false, true})
      for (int taps = 0; taps < 3; ++taps)
        for (int points = 0; points < 2; ++points)
          if (!d.linkMeshProgram(pixelLighting, textured, taps, points, error)) return nullptr;
  d.shadowProgram = link(shaders::kShadowVertex, shaders::kShadowFragment, "shadow", error);
  if (!d.shadowProgram) return nullptr;
  d.skyProgram = link(shaders::kSkyVertex, shaders::kSkyFragment, "sky", error);
  if (!d.skyProgram) return nullptr;
  d.particleProgram = link(shaders::kParticleVertex, shaders::kParticleFragment, "particle", error);
  if (!d.particleProgram) return nullptr;
  d.lineProgram = link(shaders::kLineVertex, shaders::kLineFragment, "line", error);
  if (!d.lineProgram) return nullptr;
  d.overlayProgram = link(shaders::kOverlayVertex, shaders::kOverlayFragment, "overlay", error);
  if (!d.overlayProgram) return nullptr;
  d.plainOverlayProgram = link(shaders::kOverlayVertex, shaders::kPlainOverlayFragment, "plain overlay", error);
  if (!d.plainOverlayProgram) return nullptr;

  auto u = [](GLuint p, const char* n) { return glGetUniformLocation(p, n); };
  GLuint p = 0;
  d.shadowLightViewProj = u(d.shadowProgram, "uLightViewProj");
  p = d.skyProgram;
  d.sky = {u(p, "uInvViewProj"), u(p, "uCameraPos"), u(p, "uZenith"), u(p, "uHorizon"),
           u(p, "uGround"),      u(p, "uSunDir"),    u(p, "uSunGlow"), u(p, "uFogColor")};
  p = d.particleProgram;
  d.particle = {u(p, "uViewProj"), u(p, "uCamRight"), u(p, "uCamUp"), u(p, "uTex"), u(p, "uUseTex"),
                u(p, "uCameraPos"), u(p, "uFog"), u(p, "uFogColor"), u(p, "uAdditive")};
  p = d.lineProgram;
  d.line = {u(p, "uViewProj"), u(p, "uCameraPos"), u(p, "uFog"), u(p, "uFogColor")};
  d.overlayScreen = u(d.overlayProgram, "uScreen");
  d.overlayTex = u(d.overlayProgram, "uTex");
  d.plainOverlayScreen = u(d.plainOverlayProgram, "uScreen");

  const uint8_t white[4] = {255, 255, 255, 255};
  r->createTexture(1, 1, white, false, true);
  d.whiteTexture = d.textures.back();
  d.textures.pop_back();
  d.textureSizes.pop_back();

  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glGenTextures(1, &d.fontTexture);
  glBindTexture(GL_TEXTURE_2D, d.fontTexture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, r->fonts_.width(), r->fonts_.height(), 0, GL_RED, GL_UNSIGNED_BYTE,
               r->fonts_.pixels().data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // Coverage becomes alpha of white, so glyphs draw through the same path as sprites.
  const GLint swizzle[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
  glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);

  glGenVertexArrays(1, &d.emptyVao);
  GLuint buffers[4];
  glGenBuffers(4, buffers);
  d.instanceBuffer.id = buffers[0];
  d.particleBuffer.id = buffers[1];
  d.lineBuffer.id = buffers[2];
  d.overlayBuffer.id = buffers[3];

  // Particles: one shared corner quad plus per-particle attributes.
  d.particleVao = makeStreamVertexArray(d.particleBuffer, 1024);
  glGenBuffers(1, &d.particleQuad);
  glBindBuffer(GL_ARRAY_BUFFER, d.particleQuad);
  const float corners[8] = {-0.5f, -0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f};
  glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
  enableAttributes(d.particleQuad, 0, 0, kParticleCornerAttributes);
  enableAttributes(d.particleBuffer.id, strideOf<ParticleGpu>(), 1, kParticleAttributes);

  d.lineVao = makeStreamVertexArray(d.lineBuffer, 1024);
  enableAttributes(d.lineBuffer.id, strideOf<LineVertexGpu>(), 0, kLineAttributes);

  d.overlayVao = makeStreamVertexArray(d.overlayBuffer, 1024);
  enableAttributes(d.overlayBuffer.id, strideOf<OverlayVertex>(), 0, kOverlayAttributes);
  glBindVertexArray(0);

  glBindBuffer(GL_ARRAY_BUFFER, d.instanceBuffer.id);
  glBufferData(GL_ARRAY_BUFFER, 4096, nullptr, GL_STREAM_DRAW);
  d.instanceBuffer.capacity = 4096;

  // Shadow map: its storage comes with the graphics settings below.
  glGenTextures(1, &d.shadowMap);
  glBindTexture(GL_TEXTURE_2D, d.shadowMap);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, 256, 256, 0, GL_DEPTH_COMPONENT, GL_FLOAT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_BORDER);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_BORDER);
  const float border[4] = {1, 1, 1, 1};
  glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, border);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glGenFramebuffers(1, &d.shadowFbo);
  glBindFramebuffer(GL_FRAMEBUFFER, d.shadowFbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, d.shadowMap, 0);
  glDrawBuffer(GL_NONE);
  glReadBuffer(GL_NONE);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    error = "the shadow map framebuffer is incomplete";
    return nullptr;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);

  GLint maxSamples = 1;
  glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  d.maxSamples = std::max(1, static_cast<int>(maxSamples));
  const auto* rendererName = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  const auto* vendorName = reinterpret_cast<const char*>(glGetString(GL_VENDOR));
  d.driverRenderer = rendererName ? rendererName : "";
  d.driverVendor = vendorName ? vendorName : "";
  d.software = platform::isSoftwareRenderer(d.driverRenderer, d.driverVendor);
  r->applyGraphics(settings.graphics, true);
  d.timer.create();
  r->resizeTarget(1280, 720);
  if (glGetError() != GL_NO_ERROR) Log::info("The renderer met a GL error while starting; drawing goes on.");
  return r;
}

Renderer::~Renderer() {
  Impl& d = *impl_;
  for (GpuMesh& m : d.meshes) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ibo);
  }
  if (!d.textures.empty()) glDeleteTextures(static_cast<GLsizei>(d.textures.size()), d.textures.data());
  const GLuint textures[] = {d.whiteTexture, d.fontTexture, d.shadowMap, d.resolveColor, d.scaledColor};
  glDeleteTextures(5, textures);
  const GLuint buffers[] = {d.instanceBuffer.id, d.particleBuffer.id, d.lineBuffer.id, d.overlayBuffer.id,
                            d.particleQuad};
  glDeleteBuffers(5, buffers);
  const GLuint vaos[] = {d.emptyVao, d.particleVao, d.lineVao, d.overlayVao};
  glDeleteVertexArrays(4, vaos);
  const GLuint fbos[] = {d.shadowFbo, d.msFbo, d.resolveFbo, d.scaledFbo};
  glDeleteFramebuffers(4, fbos);
  const GLuint rbs[] = {d.msColor, d.msDepth, d.resolveDepth, d.scaledDepth};
  glDeleteRenderbuffers(4, rbs);
  for (GLuint prog : {d.shadowProgram, d.skyProgram, d.particleProgram, d.lineProgram, d.overlayProgram,
                      d.plainOverlayProgram})
    glDeleteProgram(prog);
  for (const GpuObjects::MeshProgram& m : d.meshPrograms) glDeleteProgram(m.id);
  for (const GpuObjects::MeshProgram& m : d.vertexLitPrograms) glDeleteProgram(m.id);
  for (const GpuObjects::ViewCache& c : d.viewCaches) glDeleteTextures(1, &c.texture);
}

void Renderer::setGraphics(const platform::GraphicsSettings& graphics) { applyGraphics(graphics, false); }

void Renderer::applyGraphics(const platform::GraphicsSettings& graphics, bool first) {
  Impl& d = *impl_;
  const platform::ShadowLook look = platform::shadowLook(graphics.shadows);
  if (first || look.mapSize != d.shadowLook.mapSize || look.depthBits != d.shadowLook.depthBits) {
    // Off keeps a small map so the sampler always has storage behind it.
    const int size = std::max(256, look.mapSize);
    glBindTexture(GL_TEXTURE_2D, d.shadowMap);
    glTexImage2D(GL_TEXTURE_2D, 0, look.depthBits == 16 ? GL_DEPTH_COMPONENT16 : GL_DEPTH_COMPONENT24, size, size, 0,
                 GL_DEPTH_COMPONENT, GL_FLOAT, nullptr);
  }
  d.shadowLook = look;
  d.shadowValid = false;
  int samples = d.settings.samples;
  if (samples <= 0) samples = graphics.antiAliasing && !d.software ? 4 : 1;
  samples = std::clamp(samples, 1, d.maxSamples);
  const bool retarget = first || samples != d.samples || graphics.renderScale != d.graphics.renderScale;
  d.samples = samples;
  d.graphics = graphics;
  if (retarget && !first && width_ > 0) {
    // The next frame makes its targets again at the new sampling and scale.
    const int w = width_, h = height_;
    width_ = height_ = 0;
    resizeTarget(w, h);
  }
}

const platform::GraphicsSettings& Renderer::graphics() const { return impl_->graphics; }
const std::string& Renderer::driverRenderer() const { return impl_->driverRenderer; }
const std::string& Renderer::driverVendor() const { return impl_->driverVendor; }
bool Renderer::softwareDriver() const { return impl_->software; }
int Renderer::sceneWidth() const { return impl_->sceneWidth; }
int Renderer::sceneHeight() const { return impl_->sceneHeight; }

void Renderer::resizeTarget(int width, int height) {
  Impl& d = *impl_;
  if (width == width_ && height == height_) return;
  width_ = width;
  height_ = height;
  const GLuint fbos[] = {d.msFbo, d.resolveFbo, d.scaledFbo};
  glDeleteFramebuffers(3, fbos);
  const GLuint rbs[] = {d.msColor, d.msDepth, d.resolveDepth, d.scaledDepth};
  glDeleteRenderbuffers(4, rbs);
  const GLuint textures[] = {d.resolveColor, d.scaledColor};
  glDeleteTextures(2, textures);
  d.msFbo = d.msColor = d.msDepth = d.resolveDepth = d.scaledFbo = d.scaledColor = d.scaledDepth = 0;
  const int scale = std::clamp(d.graphics.renderScale, 10, 100);
  d.sceneWidth = std::max(1, (width * scale + 50) / 100);
  d.sceneHeight = std::max(1, (height * scale + 50) / 100);
  d.scaled = d.sceneWidth != width || d.sceneHeight != height;
  if (!d.scaled) d.sceneWidth = width, d.sceneHeight = height;

  glGenTextures(1, &d.resolveColor);
  glBindTexture(GL_TEXTURE_2D, d.resolveColor);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glGenFramebuffers(1, &d.resolveFbo);
  glBindFramebuffer(GL_FRAMEBUFFER, d.resolveFbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, d.resolveColor, 0);
  // The full-size frame needs depth of its own when anything 3D is drawn straight into it: the
  // scene at 100 % without samples, or the minimap views over a stretched scene.
  if (d.samples <= 1 || d.scaled) {
    glGenRenderbuffers(1, &d.resolveDepth);
    glBindRenderbuffer(GL_RENDERBUFFER, d.resolveDepth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, d.resolveDepth);
  }
  bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  if (d.scaled) {
    glGenTextures(1, &d.scaledColor);
    glBindTexture(GL_TEXTURE_2D, d.scaledColor);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, d.sceneWidth, d.sceneHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glGenFramebuffers(1, &d.scaledFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, d.scaledFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, d.scaledColor, 0);
    if (d.samples <= 1) {
      glGenRenderbuffers(1, &d.scaledDepth);
      glBindRenderbuffer(GL_RENDERBUFFER, d.scaledDepth);
      glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, d.sceneWidth, d.sceneHeight);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, d.scaledDepth);
    }
    complete = complete && glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  }
  if (d.samples > 1) {
    glGenFramebuffers(1, &d.msFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, d.msFbo);
    glGenRenderbuffers(1, &d.msColor);
    glBindRenderbuffer(GL_RENDERBUFFER, d.msColor);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, d.samples, GL_RGBA8, d.sceneWidth, d.sceneHeight);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, d.msColor);
    glGenRenderbuffers(1, &d.msDepth);
    glBindRenderbuffer(GL_RENDERBUFFER, d.msDepth);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, d.samples, GL_DEPTH24_STENCIL8, d.sceneWidth, d.sceneHeight);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, d.msDepth);
    complete = complete && glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  }
  if (!complete) Log::info("The {}x{} frame target is incomplete; the picture may be missing.", width, height);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  for (GpuObjects::ViewCache& c : d.viewCaches) c.valid = false;
  drawn_ = false;
}

MeshId Renderer::uploadMesh(const MeshData& mesh, const std::string& name) {
  if (mesh.vertices.empty() || mesh.indices.empty() || mesh.indices.size() % 3 != 0) {
    Log::info("Mesh '{}' has no triangles; it is not drawn.", name);
    return 0;
  }
  for (uint32_t i : mesh.indices)
    if (i >= mesh.vertices.size()) {
      Log::info("Mesh '{}' has index {} past its {} vertices; it is not drawn.", name, i, mesh.vertices.size());
      return 0;
    }
  Impl& d = *impl_;
  GpuMesh g;
  Vec3 lo = mesh.vertices[0].position, hi = lo;
  for (const Vertex& v : mesh.vertices) {
    lo = glm::min(lo, v.position);
    hi = glm::max(hi, v.position);
  }
  g.center = (lo + hi) * 0.5f;
  for (const Vertex& v : mesh.vertices) g.radius = std::max(g.radius, glm::length(v.position - g.center));
  g.indexCount = static_cast<GLsizei>(mesh.indices.size());
  g.winding = windingOf(mesh);

  glGenVertexArrays(1, &g.vao);
  glBindVertexArray(g.vao);
  glGenBuffers(1, &g.vbo);
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(Vertex)), mesh.vertices.data(),
               GL_STATIC_DRAW);
  enableAttributes(g.vbo, strideOf<Vertex>(), 0, kMeshVertexAttributes);
  glGenBuffers(1, &g.ibo);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(uint32_t)),
               mesh.indices.data(), GL_STATIC_DRAW);
  enableAttributes(d.instanceBuffer.id, strideOf<InstanceGpu>(), 1, kInstanceAttributes);
  glBindVertexArray(0);
  d.meshes.push_back(g);
  return static_cast<MeshId>(d.meshes.size());
}

void Renderer::setCoarserMesh(MeshId mesh, MeshId coarser) {
  const size_t count = impl_->meshes.size();
  if (mesh == 0 || mesh > count || coarser > count || coarser == mesh) return;
  impl_->meshes[mesh - 1].coarser = coarser;
}

float Renderer::meshRadius(MeshId mesh) const {
  if (mesh == 0 || mesh > impl_->meshes.size()) return 0;
  return impl_->meshes[mesh - 1].radius;
}

TextureId Renderer::createTexture(int width, int height, const uint8_t* rgba, bool smooth, bool repeat) {
  if (width < 1 || height < 1 || !rgba) return 0;
  GLuint t = 0;
  glGenTextures(1, &t);
  glBindTexture(GL_TEXTURE_2D, t);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, smooth ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, smooth ? GL_LINEAR : GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE);
  if (smooth) glGenerateMipmap(GL_TEXTURE_2D);
  impl_->textures.push_back(t);
  impl_->textureSizes.emplace_back(static_cast<float>(width), static_cast<float>(height));
  return static_cast<TextureId>(impl_->textures.size());
}

Vec2 Renderer::textureSize(TextureId texture) const {
  if (texture == 0 || texture > impl_->textureSizes.size()) return {0, 0};
  return impl_->textureSizes[texture - 1];
}

TextureId Renderer::loadTexture(const std::string& path) {
  int w = 0, h = 0, n = 0;
  stbi_uc* pixels = stbi_load(path.c_str(), &w, &h, &n, 4);
  if (!pixels) {
    Log::info("{}: cannot load the image: {}", path, stbi_failure_reason() ? stbi_failure_reason() : "unknown");
    return 0;
  }
  const TextureId id = createTexture(w, h, pixels);
  stbi_image_free(pixels);
  return id;
}

void Renderer::render(const RenderList& list, int width, int height) {
  width = std::max(1, width);
  height = std::max(1, height);
  resizeTarget(width, height);
  stats_ = {};
  FrameContext f{list, *impl_, fonts_, stats_};
  f.width = width;
  f.height = height;

  PassTimer& t = impl_->timer;
  ++frames_;
  impl_->frame = frames_;
  // Every seventh frame: odd and even in turn, as the shadow map and the minimap views take turns.
  lastFrameIsolated_ = impl_->software && detailedPassTimes_ && frames_ % 7 == 0;
  t.beginFrame(lastFrameIsolated_);
  impl_->triangles = 0;
  setUpCamera(f);
  setUpSun(f);
  cullMeshes(f);
  uploadInstances(f);
  {
    PassScope pass(t, Pass::ShadowMap);
    drawShadowMap(f);
  }
  {
    PassScope pass(t, Pass::Opaque);
    beginFrameTarget(f);
    drawOpaqueMeshes(f);
  }
  {
    PassScope pass(t, Pass::Sky);
    drawSky(f);
  }
  {
    PassScope pass(t, Pass::Blended);
    drawBlendedMeshes(f);
  }
  {
    PassScope pass(t, Pass::Lines);
    drawLines(f);
  }
  {
    PassScope pass(t, Pass::Particles);
    drawParticles(f);
  }
  {
    PassScope pass(t, Pass::CopyToWindow);
    finishSceneTarget(f);
  }
  {
    PassScope pass(t, Pass::MinimapViews);
    drawExtraViews(f);
  }
  drawOverlay(f, t);
  {
    PassScope pass(t, Pass::CopyToWindow);
    presentFrame(f);
  }
  t.endFrame();
  stats_.triangles = impl_->triangles;
  drawn_ = true;
}

const PassTimes& Renderer::passTimes() const {
  return impl_->software ? impl_->timer.latestIsolated() : impl_->timer.latest();
}

const std::vector<Renderer::DrawnMesh>& Renderer::drawnMeshes() const { return impl_->mainViewMeshes; }

bool Renderer::gpuPassTimers() const { return impl_->timer.gpuTimers(); }

void Renderer::setLiveFrames(bool on) {
  impl_->live = on;
  impl_->shadowValid = false;
  for (GpuObjects::ViewCache& c : impl_->viewCaches) c.valid = false;
}

bool Renderer::screenshot(const std::string& path) const {
  if (impl_->direct()) {
    Log::info("{}: this run draws straight to the window and keeps no picture.", path);
    return false;
  }
  if (!drawn_) {
    Log::info("{}: no frame drawn yet, no screenshot written.", path);
    return false;
  }
  std::vector<uint8_t> rgbaPixels(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, impl_->resolveFbo);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, rgbaPixels.data());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  // GL rows start at the bottom; PNG rows at the top.
  const auto w = static_cast<size_t>(width_), h = static_cast<size_t>(height_);
  std::vector<uint8_t> rgbPixels(w * h * 3);
  for (size_t y = 0; y < h; ++y) {
    const uint8_t* src = &rgbaPixels[(h - 1 - y) * w * 4];
    uint8_t* dst = &rgbPixels[y * w * 3];
    for (size_t x = 0; x < w; ++x) {
      dst[x * 3] = src[x * 4];
      dst[x * 3 + 1] = src[x * 4 + 1];
      dst[x * 3 + 2] = src[x * 4 + 2];
    }
  }
  if (!stbi_write_png(path.c_str(), width_, height_, 3, rgbPixels.data(), width_ * 3)) {
    Log::info("{}: cannot write the screenshot.", path);
    return false;
  }
  Log::info("Screenshot {}x{} written to {}.", width_, height_, path);
  return true;
}

}  // namespace shift::app
