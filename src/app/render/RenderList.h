#pragma once
// What one frame draws, as plain data: filled by the scene gatherer (or a test), read
// by the Renderer. Every vector is cleared with clear() each frame so its capacity is
// reused and a steady frame allocates nothing.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"

namespace shift::app {

using platform::Color;
using platform::Mat4;
using platform::Quat;
using platform::Vec2;
using platform::Vec3;
using platform::Vec4;

// Ids handed out by the Renderer; 0 means none.
using MeshId = uint32_t;
using TextureId = uint32_t;

struct CameraView {
  Vec3 position{0, 1, -10};
  Quat rotation{1, 0, 0, 0};  // +z is the view direction, +y up (left-handed frame)
  float fovY = 60;            // vertical field of view, degrees
  float nearPlane = 0.3f;
  float farPlane = 1000;
  bool orthographic = false;
  float orthoSize = 5;        // half the view height in metres when orthographic
  Color clear{0.19f, 0.30f, 0.47f, 1};  // used when the sky is off
};

struct SunLight {
  bool enabled = true;
  Vec3 direction{-0.4f, -1, 0.3f};  // the way the light travels
  Color color{1, 0.96f, 0.88f, 1};
  float intensity = 1;
  bool shadows = true;
  float shadowDistance = 60;        // shadows drawn this far from the camera
  float shadowStrength = 0.85f;     // 0 no darkening, 1 full
};

struct PointLight {
  Vec3 position{0};
  Color color{1, 1, 1, 1};
  float range = 10;
  float intensity = 1;
};

// Linear fog from start to end metres from the camera.
struct Fog {
  bool enabled = false;
  Color color{0.62f, 0.70f, 0.80f, 1};
  float start = 40;
  float end = 300;
};

// Sky gradient behind everything: zenith at the top, horizon in the middle, ground below.
struct Sky {
  bool enabled = true;
  Color zenith{0.20f, 0.42f, 0.78f, 1};
  Color horizon{0.72f, 0.82f, 0.92f, 1};
  Color ground{0.36f, 0.36f, 0.38f, 1};
  Color ambient{0.58f, 0.63f, 0.72f, 1};  // light from the sky on surfaces facing up
  Color groundAmbient{0.40f, 0.37f, 0.34f, 1};  // and from below on surfaces facing down
};

struct MeshInstance {
  MeshId mesh = 0;
  Mat4 model{1};
  Color color{1, 1, 1, 1};    // alpha below 1 draws blended after the opaque pass
  TextureId texture = 0;      // multiplied with the colour; 0 for none
  Color emission{0, 0, 0, 1}; // added after lighting
  bool castShadows = true;
};

// A camera-facing square of side size metres.
struct Particle {
  Vec3 position{0};
  float size = 0.2f;
  Color color{1, 1, 1, 1};
  float rotation = 0;  // degrees about the view axis
};

// A run of particles drawn with one texture and blend mode; the particles are
// RenderList::particles[first, first + count).
struct ParticleBatch {
  uint32_t first = 0;
  uint32_t count = 0;
  TextureId texture = 0;  // 0: a soft round dot
  bool additive = false;
};

// A segment of a line renderer: a camera-facing ribbon from a to b.
struct LineSegment {
  Vec3 a{0}, b{0};
  Color colorA{1, 1, 1, 1}, colorB{1, 1, 1, 1};
  float widthA = 0.1f, widthB = 0.1f;
};

// Screen rectangle in pixels, origin top left, y down.
struct Rect {
  float x = 0, y = 0, w = 0, h = 0;
};

enum class TextAlign : uint8_t { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight,
                                 LowerLeft, LowerCenter, LowerRight };

// One thing drawn in the 2D overlay, in list order (later on top).
struct OverlayItem {
  enum class Kind : uint8_t { Quad, Text } kind = Kind::Quad;
  Rect rect;                   // where the quad or the text's layout box goes
  Color color{1, 1, 1, 1};
  TextureId texture = 0;       // quads: 0 flat colour
  Vec4 uv{0, 0, 1, 1};         // quads: u0 v0 u1 v1 (v0 at the top)
  bool clipped = false;        // only what falls inside clip is drawn
  Rect clip;
  float rotation = 0;          // degrees, clockwise on screen, about pivot
  Vec2 pivot{0};               // screen pixels
  // Text: characters are RenderList::chars[textFirst, textFirst + textLength), UTF-8.
  uint32_t textFirst = 0;
  uint32_t textLength = 0;
  float fontSize = 14;         // pixels
  bool bold = false;
  bool wrap = false;           // break lines at the box width
  TextAlign align = TextAlign::UpperLeft;
};

// A second look at the same 3D list, drawn after the main view into a part of the frame (a
// minimap panel): an orthographic camera at position looking along rotation's +z, showing
// orthoSize metres each side of the centre vertically and orthoSize * aspect sideways. No sky,
// fog or shadows; the viewport is first filled with background (blended when it is see-through).
struct ExtraView {
  Rect viewport;                  // frame pixels, origin top left, y down
  Vec3 position{0, 60, 0};
  Quat rotation{1, 0, 0, 0};
  float orthoSize = 40;
  float aspect = 0;               // width / height of what is shown; 0: the viewport's own shape
  float nearPlane = 0.3f;
  float farPlane = 1000;
  Color background{0, 0, 0, 0.35f};
};

struct RenderList {
  CameraView camera;
  SunLight sun;
  std::vector<PointLight> pointLights;  // the renderer uses the first kMaxPointLights
  Fog fog;
  Sky sky;
  std::vector<MeshInstance> meshes;
  std::vector<Particle> particles;
  std::vector<ParticleBatch> particleBatches;
  std::vector<LineSegment> lines;
  std::vector<ExtraView> views;         // drawn after the main view, before the overlay
  std::vector<OverlayItem> overlay;
  std::string chars;  // text of the overlay items
  // Overlay items from this index on are the sponsor card (timed as a pass of its own); none when
  // past the end.
  uint32_t sponsorCardFirst = kNoSponsorCard;

  static constexpr uint32_t kNoSponsorCard = 0xffffffffu;

  static constexpr size_t kMaxPointLights = 8;

  // Empties every list, keeping capacity; camera, sun, fog and sky keep their values.
  void clear() {
    pointLights.clear();
    meshes.clear();
    particles.clear();
    particleBatches.clear();
    lines.clear();
    views.clear();
    overlay.clear();
    chars.clear();
    sponsorCardFirst = kNoSponsorCard;
  }
  // Appends a flat or textured quad and returns it for further settings.
  OverlayItem& addQuad(const Rect& r, const Color& c, TextureId texture = 0) {
    OverlayItem& item = overlay.emplace_back();
    item.rect = r;
    item.color = c;
    item.texture = texture;
    return item;
  }
  // Appends a text run laid out in box r and returns it for further settings.
  OverlayItem& addText(const Rect& r, std::string_view text, float size, const Color& c,
                       TextAlign align = TextAlign::UpperLeft) {
    OverlayItem& item = overlay.emplace_back();
    item.kind = OverlayItem::Kind::Text;
    item.rect = r;
    item.color = c;
    item.fontSize = size;
    item.align = align;
    item.textFirst = static_cast<uint32_t>(chars.size());
    item.textLength = static_cast<uint32_t>(text.size());
    chars.append(text);
    return item;
  }
};

}  // namespace shift::app
