/*
 * Turns a scene into one flat RenderList per frame. gather empties the list, then appends the 3D
 * world, the minimaps, the UI with the GUI commands, and last the adverts; the order of the
 * overlay items decides what covers what. Meshes, textures and icons pass through caches that
 * upload on first sight and also remember failures, while lines_, minimaps_ and minimapIcons_ are
 * scratch buffers reused between calls. UI coordinates are scaled from screen pixels to frame
 * pixels, with y pointing down.
 */
#include "app/render/SceneGatherer.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>

#include "platform/core/Log.h"
#include "platform/effects/EffectsSystem.h"
#include "platform/effects/LineRenderer.h"
#include "platform/effects/ParticleSystem.h"
#include "platform/input/Screen.h"
#include "platform/kit/Minimap.h"
#include "platform/kit/MinimapMarker.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderWorld.h"
#include "platform/scene/Scene.h"
#include "platform/services/Advertising.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Gui.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

namespace shift::app {
namespace pf = shift::platform;

namespace {

// The match is case-sensitive and may sit anywhere: "Sans-Bold" counts, "sans-bold" and an empty
// name do not.
bool isBold(std::string_view font) { return font.find("Bold") != std::string_view::npos; }

// Measures lines for Text::wrap with the renderer's own glyphs, so lines break where they are drawn.
struct LineMeasure {
  const FontAtlas* atlas;
  float size;
  bool bold;
  // Only the width matters for wrapping, so the height that measure returns is dropped.
  float operator()(std::string_view line) const { return atlas->measure(line, size, bold).x; }
};

// The built-in minimap icons, white (tinted by the marker's colour) with a dark rim so they
// read on any ground; drawn pointing up, the panel's north.
enum class IconShape { Arrow, Car, Dot };

// Fills size * size RGBA pixels, four bytes each, which the caller must have allocated. Each shape
// is given as a signed distance, negative inside and zero on the edge, and colour and alpha are
// both derived from it.
void paintIcon(IconShape shape, uint8_t* rgba, int size) {
  const float n = static_cast<float>(size);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      // Centre of the pixel in -1..1, y up.
      const float px = (static_cast<float>(x) + 0.5f) / n * 2 - 1, py = 1 - (static_cast<float>(y) + 0.5f) / n * 2;
      float inside = 0, core = 0;  // distances past the edge of the shape and of its white core
      if (shape == IconShape::Dot) {
        const float r = std::sqrt(px * px + py * py);
        // The white disc ends at radius 0.62 and the shape at 0.9; the band between them is the
        // dark rim.
        inside = r - 0.9f;
        core = r - 0.62f;
      } else if (shape == IconShape::Arrow) {
        // A chevron from the tip (0, 0.9) to the back corners (+-0.75, -0.75), notched to (0, -0.35).
        const float ax = std::abs(px);
        // Distance to the slanted edge from (0, 0.9) to (0.75, -0.75), whose normal is (1.65,
        // 0.75); dividing by its length keeps the soft edge equally wide on every side. Using |px|
        // mirrors the edge to the left half.
        const float side = (ax * 1.65f + (py - 0.9f) * 0.75f) / std::sqrt(1.65f * 1.65f + 0.75f * 0.75f);
        // Positive below the notched back edge: at ax = 0.75 the edge lies at -0.35 - 0.4 = -0.75,
        // which meets the slanted side at the back corner.
        const float back = (-0.35f - ax * 0.533f - py) / std::sqrt(1 + 0.533f * 0.533f);
        // A pixel is inside only when it is inside both edges, so the larger distance counts.
        inside = std::max(side, back);
        // Shifting the distance by 0.14 shrinks the shape evenly, which leaves a rim of that width
        // around the white core.
        core = inside + 0.14f;
      } else {
        // A car from above: a rounded body with a dark windscreen toward the front (up).
        const float bx = std::abs(px) - 0.42f, by = std::abs(py) - 0.78f;
        // Rounded-box distance: the first term measures outside the inner box, the second is
        // negative within it, and the 0.12 is the corner radius. The body therefore reaches 0.42 +
        // 0.12 = 0.54 sideways and 0.9 lengthways.
        const float out = std::sqrt(std::max(bx, 0.0f) * std::max(bx, 0.0f) + std::max(by, 0.0f) * std::max(by, 0.0f)) +
                          std::min(std::max(bx, by), 0.0f) - 0.12f;
        inside = out;
        core = out + 0.14f;
        if (py > 0.18f && py < 0.46f && std::abs(px) < 0.36f) core = 1;  // the windscreen stays dark
      }
      uint8_t* p = &rgba[(static_cast<size_t>(y) * static_cast<size_t>(size) + static_cast<size_t>(x)) * 4];
      const float aa = 2.0f / n;  // about one pixel of soft edge
      // Half covered exactly on the edge, full half a pixel inside and zero half a pixel outside.
      // For size 48, aa is about 0.042, so alpha reaches 0 at a distance of about 0.021.
      const float alpha = std::clamp(0.5f - inside / aa, 0.0f, 1.0f);
      const float white = std::clamp(0.5f - core / aa, 0.0f, 1.0f);
      const auto byte = [](float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
      // The rim is not pure black: shade runs from 0.12 (byte 31) to 1 (byte 255). The marker's
      // colour tints both.
      const float shade = 0.12f + 0.88f * white;
      p[0] = p[1] = p[2] = byte(shade);
      p[3] = byte(alpha);
    }
}

// The frame rectangle (pixels, y down) of a rectangle in fractions of the frame, y up.
Rect fractionToFrame(const Vec4& r, float w, float h) { return {r.x * w, (1 - r.y - r.w) * h, r.z * w, r.w * h}; }

}  // namespace

// The renderer is held by reference and must outlive the gatherer.
SceneGatherer::SceneGatherer(Renderer& renderer, std::string contentDir)
    : renderer_(renderer), contentDir_(std::move(contentDir)) {
  lines_.reserve(64);
}

// The cache is keyed by the mesh's address, so a mesh must stay where it is for as long as it is
// gathered, and changes to its vertices after the first call are not uploaded.
MeshId SceneGatherer::meshFor(const pf::Mesh& mesh) {
  auto it = meshes_.find(&mesh);
  if (it != meshes_.end()) return it->second;
  MeshData data;
  data.vertices.reserve(mesh.vertices.size());
  for (const pf::Vertex& v : mesh.vertices) data.vertices.push_back({v.position, v.normal, v.uv});
  data.indices = mesh.indices;
  const MeshId id = renderer_.uploadMesh(data, mesh.name);
  // Stored before the coarser mesh is visited, so a chain that leads back to this mesh finds its
  // entry instead of recursing forever. An id of 0 is kept too, so a mesh that gave none is not
  // tried again.
  meshes_.emplace(&mesh, id);
  // Uploads the whole chain from fine to coarse: for A with coarser B and B with coarser C, C is
  // linked to B first, then B to A.
  if (id != 0 && mesh.coarser) renderer_.setCoarserMesh(id, meshFor(*mesh.coarser));
  return id;
}

// Returns the first existing file, or an empty string. The bare name is tried first, so a name
// that already has its extension works; for each extension the textures folder goes before
// contentDir itself.
std::string SceneGatherer::findImage(std::string_view name) const {
  namespace fs = std::filesystem;
  const std::string n(name);
  // The error_code overload makes an unreadable path count as not found instead of throwing.
  std::error_code ec;
  for (const char* ext : {"", ".png", ".jpg", ".tga", ".bmp"})
    for (const fs::path& p : {fs::path(contentDir_) / "textures" / (n + ext), fs::path(contentDir_) / (n + ext)})
      if (fs::is_regular_file(p, ec)) return p.string();
  return {};
}

TextureId SceneGatherer::textureFor(std::string_view name) {
  if (name.empty()) return 0;
  // Looks up by string_view, so a hit builds no std::string; this runs for every textured item of
  // every frame.
  auto it = textures_.find(name);
  if (it != textures_.end()) return it->second;
  const std::string n(name);
  const std::string path = findImage(name);
  const TextureId id = path.empty() ? 0 : renderer_.loadTexture(path);
  if (!id) pf::Log::info("Texture '{}' is not in {}/textures; drawn as a flat colour.", n, contentDir_);
  // A failed load is cached as 0 as well, which keeps the disk search and the log line to one per
  // name. A file added later is not noticed by this gatherer.
  textures_.emplace(n, id);
  return id;
}

// Has its own cache because the same name can mean 0 in textures_ and a built-in shape here.
TextureId SceneGatherer::iconFor(std::string_view name) {
  auto it = icons_.find(name);
  if (it != icons_.end()) return it->second;
  TextureId id = 0;
  if (!name.empty()) {
    const std::string path = findImage(name);
    if (!path.empty()) id = renderer_.loadTexture(path);
  }
  if (!id) {
    constexpr int kSize = 48;
    std::vector<uint8_t> pixels(kSize * kSize * 4);
    // Reached for an empty name, a missing file or a failed load alike. Only the exact names
    // "arrow" and "car" select their shapes.
    const IconShape shape = name == "arrow" ? IconShape::Arrow : name == "car" ? IconShape::Car : IconShape::Dot;
    paintIcon(shape, pixels.data(), kSize);
    id = renderer_.createTexture(kSize, kSize, pixels.data(), true, false);
  }
  icons_.emplace(std::string(name), id);
  return id;
}

void SceneGatherer::gather(pf::Scene& scene, RenderList& list, int frameWidth, int frameHeight) {
  // The gather steps below only append, so without this the previous frame's items would stay in
  // the list.
  list.clear();
  gatherWorld(scene, list);
  // Goes before the UI so that panels and texts of the scene can lie over the minimap's frame and
  // icons.
  gatherMinimaps(scene, list, frameWidth, frameHeight);
  gatherOverlay(scene, list, frameWidth, frameHeight);
  const pf::AdvertisingService& ads = pf::AdvertisingService::instance();
  gatherAdverts(ads.card(), ads.banner(), list, frameWidth, frameHeight);
}

// Appends without clearing the list. When the scene has no RenderWorld, the default camera is used
// and there are no lights or meshes, but sky, fog, particles and lines are still gathered.
void SceneGatherer::gatherWorld(pf::Scene& scene, RenderList& list) {
  pf::RenderWorld* world = scene.system<pf::RenderWorld>();
  list.sky = look_.sky;
  list.fog = look_.fog;

  const pf::Camera* cam = world ? world->activeCamera() : nullptr;
  CameraView& view = list.camera;
  if (cam) {
    view.position = cam->transform().position();
    view.rotation = cam->transform().rotation();
    view.fovY = cam->fieldOfView;
    view.nearPlane = cam->nearClipPlane;
    view.farPlane = cam->farClipPlane;
    view.clear = cam->backgroundColor;
  } else {
    // Replaces the whole view, so no field of an earlier camera remains.
    view = CameraView{};
  }

  const pf::Light* sun = world ? world->sun() : nullptr;
  // The other sun fields are left untouched when there is no sun, so a reader must check enabled
  // first.
  list.sun.enabled = sun != nullptr;
  if (sun) {
    list.sun.direction = sun->transform().forward();
    list.sun.color = sun->color;
    list.sun.intensity = sun->intensity;
    list.sun.shadows = sun->shadows;
  }
  if (world) {
    for (const pf::Light* l : world->lights()) {
      // Lights of other types are passed over here; the sun has been handled above.
      if (l->type != pf::LightType::Point || !l->isActiveAndEnabled()) continue;
      list.pointLights.push_back({l->transform().position(), l->color, l->range, l->intensity});
    }
    for (pf::MeshRenderer* r : world->renderers()) {
      if (!r->isActiveAndEnabled()) continue;
      const pf::Mesh* mesh = r->sharedMesh();
      if (!mesh) continue;
      const MeshId id = meshFor(*mesh);
      // A mesh with id 0 has nothing to draw, so no instance is added for it.
      if (!id) continue;
      MeshInstance& m = list.meshes.emplace_back();
      m.mesh = id;
      m.model = r->meshToWorld();
      m.castShadows = r->castShadows;
      pf::List<pf::Material>& materials = r->materials();
      // A renderer without materials keeps the colour, texture and emission that a new
      // MeshInstance starts with.
      if (materials.count() > 0) {
        const pf::Material& mat = materials.at(0);
        m.color = mat.color;
        m.texture = textureFor(mat.texture);
        m.emission = mat.emission;
      }
    }
  }

  if (pf::EffectsSystem* effects = scene.system<pf::EffectsSystem>()) {
    for (const pf::ParticleSystem* ps : effects->particleSystems()) {
      if (!ps->isActiveAndEnabled() || ps->particles().empty()) continue;
      ParticleBatch& b = list.particleBatches.emplace_back();
      // All systems share one particle array and each batch is a range in it: systems of 100 and
      // 40 particles give first 0, count 100 and first 100, count 40. Empty systems are skipped
      // above, so no batch has count 0.
      b.first = static_cast<uint32_t>(list.particles.size());
      for (const pf::Particle& p : ps->particles()) list.particles.push_back({p.position, p.size, p.color, 0});
      b.count = static_cast<uint32_t>(list.particles.size()) - b.first;
    }
  }

  // Line renderers have no registry of their own: walk the active part of the scene.
  for (pf::SceneObject* root : scene.roots())
    if (root->activeInHierarchy()) gatherLines(*root, list);
}

// Expects o to be active in the hierarchy, which the callers check. A disabled line renderer hides
// only its own line; the children are still visited.
void SceneGatherer::gatherLines(pf::SceneObject& o, RenderList& list) {
  if (const auto* line = o.getComponent<pf::LineRenderer>(); line && line->enabled()) {
    const int n = line->positionCount();
    // An open line of n points has n - 1 segments, a loop has n. Two points are not closed, since
    // that would draw the same segment twice, and with no or one point the loop below does not
    // run.
    const int segments = line->loop && n > 2 ? n : n - 1;
    for (int i = 0; i < segments; ++i) {
      // Wraps the last point of a loop back to point 0.
      const int j = (i + 1) % n;
      // Colour and width are blended by point index, not by length. With 4 points ta is 0, 1/3,
      // 2/3, 1; the closing segment of a loop runs from 1 back to 0 and so returns to the start
      // colour and width.
      const float ta = n > 1 ? static_cast<float>(i) / static_cast<float>(n - 1) : 0;
      const float tb = n > 1 ? static_cast<float>(j) / static_cast<float>(n - 1) : 0;
      auto mix = [](const Color& a, const Color& b, float t) {
        return Color{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
      };
      list.lines.push_back({line->worldPosition(i), line->worldPosition(j), mix(line->startColor, line->endColor, ta),
                            mix(line->startColor, line->endColor, tb),
                            line->startWidth + (line->endWidth - line->startWidth) * ta,
                            line->startWidth + (line->endWidth - line->startWidth) * tb});
    }
  }
  for (pf::Transform* child : o.transform().children())
    if (child->object().activeInHierarchy()) gatherLines(child->object(), list);
}

// Appends to minimaps_ in hierarchy order, parents before children; the caller clears it first. An
// inactive object cuts off its whole subtree.
void SceneGatherer::findMinimaps(pf::SceneObject& o) {
  if (const auto* map = o.getComponent<pf::Minimap>(); map && map->enabled() && map->renderToPanel)
    minimaps_.push_back(map);
  for (pf::Transform* child : o.transform().children())
    if (child->object().activeInHierarchy()) findMinimaps(child->object());
}

void SceneGatherer::gatherMinimaps(pf::Scene& scene, RenderList& list, int frameWidth, int frameHeight) {
  // The pointers are only good for the scene as it was when collected, so last frame's must go
  // before anything reads them.
  minimaps_.clear();
  for (pf::SceneObject* root : scene.roots())
    if (root->activeInHierarchy()) findMinimaps(*root);
  for (const pf::Minimap* map : minimaps_) addMinimap(*map, list, frameWidth, frameHeight);
}

void SceneGatherer::addMinimap(const pf::Minimap& map, RenderList& list, int frameWidth, int frameHeight) {
  const float fw = static_cast<float>(frameWidth), fh = static_cast<float>(frameHeight);
  // The rectangle's y counts up from the bottom of the frame. For example {0.75, 0.7, 0.2, 0.25}
  // in a 1280 x 720 frame becomes x 960, y (1 - 0.7 - 0.25) * 720 = 36, width 256, height 180.
  const Rect panel = fractionToFrame(map.viewRect, fw, fh);
  // Written as a negated test so that a NaN size is rejected along with empty, inverted and
  // sub-pixel panels.
  if (!(panel.w >= 1 && panel.h >= 1)) return;
  ExtraView& view = list.views.emplace_back();
  view.viewport = panel;
  view.position = map.viewPosition();
  view.rotation = map.viewRotation();
  view.orthoSize = map.orthographicSize;
  // The panel shows orthographicSize each way from the centre whatever its shape, as worldToPanel
  // places the icons.
  view.aspect = 1;
  view.nearPlane = 0.3f;
  // Moves with the map's height, so raising the map does not cut off the ground: height 100 gives
  // a far plane of 600.
  view.farPlane = map.height + 500;
  view.background = map.panelColor;

  // A light frame just outside the panel, with a dark line inside it so it reads on any ground.
  const float k = fh / 720.0f;
  // The frame scales with the image but never gets thinner than 2 and 1 pixels: 720 rows give 3
  // and 1, 1440 rows give 6 and 2, 360 rows stay at 2 and 1.
  const float t = std::max(2.0f, 3 * k), in = std::max(1.0f, k);
  const Color rim{0.93f, 0.95f, 0.98f, 0.95f}, shadow{0.05f, 0.06f, 0.09f, 0.8f};
  // The top and bottom strips include the corners and the side strips only span the panel's
  // height, so these translucent quads never overlap.
  list.addQuad({panel.x - t, panel.y - t, panel.w + 2 * t, t}, rim);
  list.addQuad({panel.x - t, panel.y + panel.h, panel.w + 2 * t, t}, rim);
  list.addQuad({panel.x - t, panel.y, t, panel.h}, rim);
  list.addQuad({panel.x + panel.w, panel.y, t, panel.h}, rim);
  list.addQuad({panel.x, panel.y, panel.w, in}, shadow);
  list.addQuad({panel.x, panel.y + panel.h - in, panel.w, in}, shadow);
  list.addQuad({panel.x, panel.y, in, panel.h}, shadow);
  list.addQuad({panel.x + panel.w - in, panel.y, in, panel.h}, shadow);

  // Adds one icon centred on point, which is in fractions of the panel with y up; fraction is the
  // icon's side relative to the panel's width.
  auto icon = [&](Vec2 point, float fraction, float rotation, const Color& color, TextureId texture, bool onEdge) {
    // At least 6 pixels so that icons stay visible on small panels: on a 256 pixel panel 0.09
    // gives about 23 pixels, while 0.02 would give 5 and is raised to 6.
    const float side = std::max(6.0f, fraction * panel.w);
    Vec2 c{panel.x + point.x * panel.w, panel.y + (1 - point.y) * panel.h};
    if (onEdge) {  // pinned markers sit whole just inside the frame
      c.x = std::clamp(c.x, panel.x + side * 0.5f, panel.x + panel.w - side * 0.5f);
      c.y = std::clamp(c.y, panel.y + side * 0.5f, panel.y + panel.h - side * 0.5f);
    }
    OverlayItem& q = list.addQuad({c.x - side * 0.5f, c.y - side * 0.5f, side, side}, color, texture);
    q.rotation = rotation;
    q.pivot = c;
    // Icons that are not pinned may hang over the border, so they are cut at the panel.
    q.clipped = true;
    q.clip = panel;
  };
  map.icons(minimapIcons_);
  for (const pf::MinimapIcon& i : minimapIcons_) {
    Color c = i.marker->color;
    if (i.onEdge) c.a *= 0.8f;  // a marker pinned to the edge is away, not here
    icon(i.point, i.marker->size, i.rotation, c, iconFor(i.marker->icon), i.onEdge);
  }
  // Added after the markers so that the target's own icon lies over them.
  if (const pf::SceneObject* target = map.targetObject()) {
    // When the map turns with the target, the target's heading is up on the panel by definition,
    // so its icon must not turn again.
    const float heading = map.rotateWithTarget ? 0 : map.targetHeading();
    icon(map.worldToPanel(target->transform().position()), 0.09f, heading, {1, 1, 1, 1}, iconFor(map.targetIcon),
         false);
  }
}

// Appends the banner first and the card after it, so a shown card covers the banner too.
void SceneGatherer::gatherAdverts(const pf::SponsorCard& card, const pf::BannerState& banner, RenderList& list,
                                  int frameWidth, int frameHeight) {
  const float fw = static_cast<float>(frameWidth), fh = static_cast<float>(frameHeight);
  const Color ink{0.07f, 0.10f, 0.17f, 1}, accent{1.0f, 0.62f, 0.10f, 1}, paper{0.97f, 0.97f, 0.95f, 1},
              muted{0.72f, 0.78f, 0.88f, 1};
  if (banner.shown) {
    // Banner sizes are in screen pixels and are scaled to the frame: a 640 pixel screen in a 1280
    // pixel frame gives sx = 2 and a strip 640 wide. The lower limit of 1 avoids dividing by a
    // zero screen size.
    const float sx = fw / static_cast<float>(std::max(1, pf::Screen::width()));
    const float sy = fh / static_cast<float>(std::max(1, pf::Screen::height()));
    const float h = 50 * sy;
    const float w = banner.type == pf::BannerType::Smart ? fw : std::min(fw, 320 * sx);
    const Rect strip{(fw - w) * 0.5f, banner.position == pf::BannerPosition::Top ? 0 : fh - h, w, h};
    list.addQuad(strip, {ink.r, ink.g, ink.b, 0.96f});
    list.addQuad({strip.x, strip.y, std::max(3.0f, 6 * sy), strip.h}, accent);
    list.addText(strip, banner.type == pf::BannerType::Smart ? "Shift City \xc2\xb7 every road open, day and night"
                                                               : "Shift City \xc2\xb7 drive kindly",
                 20 * sy, paper, TextAlign::MiddleCenter);
  }
  if (!card.shown) return;

  // The card hides the game entirely; sizes follow the frame's height (laid out for 720 rows).
  const float k = fh / 720.0f;
  // Must be taken before the card's first quad: it marks the index from which the overlay belongs
  // to the card.
  list.sponsorCardFirst = static_cast<uint32_t>(list.overlay.size());
  list.addQuad({0, 0, fw, fh}, ink);
  list.addQuad({0, 0, fw, 10 * k}, accent);
  list.addText({0, 70 * k, fw, 60 * k}, "A word from Shift City", 26 * k, muted, TextAlign::MiddleCenter);
  list.addText({0, 120 * k, fw, 100 * k}, "Shift City", 84 * k, paper, TextAlign::MiddleCenter).bold = true;

  // A stretch of road across the card: asphalt, kerbs and the dashed centre line.
  const float roadY = 250 * k, roadH = 70 * k;
  list.addQuad({0, roadY - 4 * k, fw, 4 * k}, muted);
  list.addQuad({0, roadY, fw, roadH}, {0.20f, 0.21f, 0.24f, 1});
  list.addQuad({0, roadY + roadH, fw, 4 * k}, muted);
  // Dashes of 50 with gaps of 40, scaled by k. In a 1280 x 720 frame they start at 20, 110 and so
  // on up to 1190, which makes 14.
  for (float x = 20 * k; x < fw; x += 90 * k) list.addQuad({x, roadY + roadH * 0.5f - 3 * k, 50 * k, 6 * k}, accent);

  // Only a video that pays talks of a reward; every other card is a plain word from the sponsor.
  OverlayItem& message = list.addText(
      {fw * 0.15f, 350 * k, fw * 0.7f, 120 * k},
      card.pays ? "Thanks for riding with us. Watch to the end and your reward is yours: "
                  "green waves on every avenue, all the way to your garage."
                : "Shift City's roads never sleep. Twelve districts, one ring road and a green wave on every "
                  "avenue. Mind the lights, signal early and enjoy the drive.",
      26 * k, paper, TextAlign::UpperCenter);
  // Set before the next item is added, because a growing overlay may move its items and leave this
  // reference dangling.
  message.wrap = true;
  // The warning appears only while closing is possible and would still cost the reward.
  if (card.pays && card.closeAllowed && card.secondsLeft > 0)
    list.addText({fw * 0.5f, 20 * k, fw * 0.3f, 60 * k}, "Close now and you lose the reward", 20 * k, accent,
                 TextAlign::MiddleRight);

  // Whole seconds still to run, counted up so that 0 shows only once the countdown is over.
  char digits[12];
  // The small offset absorbs float error: 4.2 shows 5 and 3.00001 shows 3, not 4. Negative rests
  // are raised to 0 first.
  const int seconds = static_cast<int>(std::ceil(std::max(0.0f, card.secondsLeft) - 1e-4f));
  // to_chars writes no terminating zero, so the text's length comes from end.
  const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, seconds);
  const std::string_view secondsText(digits, ec == std::errc() ? static_cast<size_t>(end - digits) : 0);
  list.addText({0, 480 * k, fw, 150 * k}, secondsText, 130 * k, accent, TextAlign::MiddleCenter).bold = true;
  list.addText({0, 625 * k, fw, 36 * k}, seconds == 1 ? "second left" : "seconds left", 22 * k, muted,
               TextAlign::MiddleCenter);

  // Close wins when both are allowed; when neither is, the card has no button.
  const char* label = card.closeAllowed ? "Close" : card.skipAllowed ? "Skip" : nullptr;
  if (label) {
    const Rect button = fractionToFrame(pf::SponsorCard::kButtonRect, fw, fh);
    list.addQuad(button, paper);
    list.addQuad({button.x, button.y + button.h - 4 * k, button.w, 4 * k}, accent);
    list.addText(button, label, 26 * k, ink, TextAlign::MiddleCenter).bold = true;
  }
}

// Adds one overlay item per wrapped line. All lines share the same pivot and rotation, so a turned
// text block turns as one piece.
void SceneGatherer::addText(RenderList& list, std::string_view text, const Rect& box, float size, bool bold,
                            bool wrap, float lineSpacing, int alignment, const Color& color, float rotation, Vec2 pivot,
                            const Rect* clip) {
  if (text.empty() || size < 1 || color.a <= 0) return;
  const FontAtlas& atlas = renderer_.fonts();
  const LineMeasure measure{&atlas, size, bold};
  // A width of 1e9 stands for no wrapping. The measure is passed by reference, and lines_ receives
  // views of the text, so they must not be used once the text is gone.
  pf::Text::wrap(text, wrap ? box.w : 1e9f, std::cref(measure), lines_);
  // A spacing of 0 or less falls back to 1, since it would stack all lines on each other or run
  // them upwards.
  const float lineHeight = atlas.lineHeight(size, bold) * (lineSpacing > 0 ? lineSpacing : 1);
  const float total = lineHeight * static_cast<float>(lines_.size());
  // The alignment counts row by row through a 3 x 3 grid: 5 is row 1 (middle), column 2 (right).
  const int row = alignment / 3, column = alignment % 3;
  float y = box.y;
  // Three lines of 20 in a box 100 high start 20 down when centred and 40 down at the bottom. A
  // block taller than its box spills out instead of being cut.
  if (row == 1) y += (box.h - total) * 0.5f;
  if (row == 2) y += box.h - total;
  for (std::string_view line : lines_) {
    // The row is already worked into y, so only the column is passed on as the line's alignment.
    OverlayItem& item = list.addText({box.x, y, box.w, lineHeight}, line, size, color, static_cast<TextAlign>(column));
    item.bold = bold;
    item.rotation = rotation;
    item.pivot = pivot;
    if (clip) {
      item.clipped = true;
      item.clip = *clip;
    }
    y += lineHeight;
  }
}

// Converts both UI kinds to one form: an unrotated box around its centre plus an angle, with that
// centre as the pivot.
void SceneGatherer::gatherOverlay(pf::Scene& scene, RenderList& list, int frameWidth, int frameHeight) {
  const float screenW = static_cast<float>(pf::Screen::width()), screenH = static_cast<float>(pf::Screen::height());
  const float sx = static_cast<float>(frameWidth) / screenW, sy = static_cast<float>(frameHeight) / screenH;

  if (pf::UiSystem* ui = scene.system<pf::UiSystem>()) {
    for (const pf::UiElement& e : ui->drawList()) {
      if (e.color.a <= 0 || !e.graphic) continue;
      // Corners arrive y-up (bottom-left, top-left, top-right, bottom-right); the overlay is y-down.
      auto toFrame = [&](const Vec3& p) { return Vec2(p.x * sx, (screenH - p.y) * sy); };
      const Vec2 bl = toFrame(e.corners[0]), tl = toFrame(e.corners[1]), tr = toFrame(e.corners[2]),
                 br = toFrame(e.corners[3]);
      // The midpoint of a diagonal is the centre however the element is turned.
      const Vec2 center = (tl + br) * 0.5f;
      // Edge lengths give the size before rotation, and the top edge gives the angle: a top edge
      // from (100, 100) to (100, 300) means width 200 turned by 90 degrees.
      const float w = glm::length(tr - tl), h = glm::length(bl - tl);
      const float rotation = std::atan2(tr.y - tl.y, tr.x - tl.x) * pf::math::kRad2Deg;
      const Rect box{center.x - w * 0.5f, center.y - h * 0.5f, w, h};

      if (const auto* image = dynamic_cast<const pf::Image*>(e.graphic)) {
        Rect r = box;
        Vec4 uv{0, 0, 1, 1};
        const float fill = std::clamp(image->fillAmount, 0.0f, 1.0f);
        // The quad and its uv range are cut by the same share, so a partly filled image is cropped
        // rather than squeezed. With fill 0.25 from the right, a 200 wide image starts 150 further
        // right, is 50 wide and samples u from 0.75 to 1.
        if (image->fillMethod == pf::Image::FillMethod::Horizontal) {
          if (image->fillOrigin == 0) {
            r.w *= fill;
            uv.z = fill;
          } else {
            r.x += r.w * (1 - fill);
            r.w *= fill;
            uv.x = 1 - fill;
          }
        } else if (image->fillMethod == pf::Image::FillMethod::Vertical) {
          if (image->fillOrigin == 0) {  // from the bottom
            // With y down, filling from the bottom moves the top edge: at fill 0.25 an 80 high
            // image starts 60 lower and is 20 high.
            r.y += r.h * (1 - fill);
            r.h *= fill;
            uv.y = 1 - fill;
          } else {
            r.h *= fill;
            uv.w = fill;
          }
        }
        // Skips empty images before the texture lookup, so a bar at fill 0 adds nothing.
        if (r.w <= 0 || r.h <= 0) continue;
        OverlayItem& q = list.addQuad(r, e.color, textureFor(image->sprite));
        q.uv = uv;
        q.rotation = rotation;
        // The centre of the whole element, not of the cropped quad; otherwise a turned bar would
        // drift as its fill changes.
        q.pivot = center;
      } else if (const auto* text = dynamic_cast<const pf::Text*>(e.graphic)) {
        // Font sizes are in canvas units: 24 at a canvas scale of 1.5 and sy = 2 is drawn at 72
        // frame pixels.
        const float scale = e.canvas ? e.canvas->scaleFactor() : 1;
        addText(list, text->text, box, static_cast<float>(text->fontSize) * scale * sy, isBold(text->font),
                text->wrapping, text->lineSpacing, static_cast<int>(text->alignment), e.color, rotation, center,
                nullptr);
      }
    }
  }

  // Immediate-mode GUI: GUI space is y-down screen pixels; each command carries the matrix in force.
  const Rect screenClip{0, 0, screenW, screenH};
  for (const pf::GuiCommand& cmd : pf::Gui::commands()) {
    const glm::mat3& m = cmd.matrix;
    // The matrix columns are the images of the x and y axes, so their lengths are the scales and
    // the first one's direction is the rotation.
    const float scaleX = glm::length(Vec2(m[0])), scaleY = glm::length(Vec2(m[1]));
    const float rotation = std::atan2(m[0][1], m[0][0]) * pf::math::kRad2Deg;
    auto map = [&](Vec2 p) {
      const glm::vec3 q = m * glm::vec3(p, 1);
      return Vec2(q.x * sx, q.y * sy);
    };
    const Vec2 c = map(cmd.rect.center());
    const float w = cmd.rect.width * scaleX * sx, h = cmd.rect.height * scaleY * sy;
    const Rect box{c.x - w * 0.5f, c.y - h * 0.5f, w, h};
    Rect clip{};
    // A clip equal to the whole screen counts as none, which spares the corner mapping below.
    const bool clipped = !(cmd.clip == pf::Rect{screenClip.x, screenClip.y, screenClip.w, screenClip.h});
    if (clipped) {
      const Vec2 a = map({cmd.clip.xMin(), cmd.clip.yMin()}), b = map({cmd.clip.xMax(), cmd.clip.yMin()}),
                 d = map({cmd.clip.xMax(), cmd.clip.yMax()}), e = map({cmd.clip.xMin(), cmd.clip.yMax()});
      // Takes the bounding box of the four mapped corners, because a clip is an upright rectangle.
      // Under a turned matrix it is larger than the clip itself: a 100 pixel square at 45 degrees
      // gives about 141.
      const Vec2 lo = glm::min(glm::min(a, b), glm::min(d, e)), hi = glm::max(glm::max(a, b), glm::max(d, e));
      clip = {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    }
    auto place = [&](OverlayItem& item) {
      item.rotation = rotation;
      item.pivot = c;
      item.clipped = clipped;
      item.clip = clip;
    };
    const float textSize = static_cast<float>(cmd.fontSize) * scaleY * sy;
    const bool bold = isBold(cmd.font);
    switch (cmd.kind) {
      case pf::GuiCommand::Kind::Box:
      case pf::GuiCommand::Kind::Button:
        // The background goes in before its text so that the text lies on top; a fully transparent
        // one is left out.
        if (cmd.backgroundColor.a > 0) place(list.addQuad(box, cmd.backgroundColor));
        addText(list, cmd.text, box, textSize, bold, cmd.wordWrap, 1, static_cast<int>(cmd.alignment), cmd.textColor,
                rotation, c, clipped ? &clip : nullptr);
        break;
      case pf::GuiCommand::Kind::Label:
        addText(list, cmd.text, box, textSize, bold, cmd.wordWrap, 1, static_cast<int>(cmd.alignment), cmd.textColor,
                rotation, c, clipped ? &clip : nullptr);
        break;
      case pf::GuiCommand::Kind::Texture:
        place(list.addQuad(box, cmd.color, textureFor(cmd.texture)));
        break;
      case pf::GuiCommand::Kind::ImageLabel: {
        const TextureId t = textureFor(cmd.texture);
        // Needed for the picture's proportions; when no usable size comes back, the quad fills the
        // whole box.
        const Vec2 size = renderer_.textureSize(t);
        Rect fit = box;
        // Fitted: the whole picture inside the rectangle, its shape kept, centred.
        if (size.x > 0 && size.y > 0 && box.w > 0 && box.h > 0) {
          // The tighter side decides: a 200 x 100 picture in a 100 x 100 box gets k = 0.5 and is
          // drawn 100 x 50, centred.
          const float k = std::min(box.w / size.x, box.h / size.y);
          fit = {c.x - size.x * k * 0.5f, c.y - size.y * k * 0.5f, size.x * k, size.y * k};
        }
        place(list.addQuad(fit, cmd.color, t));
        break;
      }
    }
  }
}

}  // namespace shift::app
