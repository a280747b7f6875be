#include "app/render/SceneGatherer.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "platform/core/Log.h"
#include "platform/effects/EffectsSystem.h"
#include "platform/effects/LineRenderer.h"
#include "platform/effects/ParticleSystem.h"
#include "platform/input/Screen.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderWorld.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Gui.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

namespace shift::app {
namespace pf = shift::platform;

namespace {

bool isBold(std::string_view font) { return font.find("Bold") != std::string_view::npos; }

// Measures lines for Text::wrap with the renderer's own glyphs, so lines break where they are drawn.
struct LineMeasure {
  const FontAtlas* atlas;
  float size;
  bool bold;
  float operator()(std::string_view line) const { return atlas->measure(line, size, bold).x; }
};

}  // namespace

SceneGatherer::SceneGatherer(Renderer& renderer, std::string contentDir)
    : renderer_(renderer), contentDir_(std::move(contentDir)) {
  lines_.reserve(64);
}

MeshId SceneGatherer::meshFor(const pf::Mesh& mesh) {
  auto it = meshes_.find(&mesh);
  if (it != meshes_.end()) return it->second;
  MeshData data;
  data.vertices.reserve(mesh.vertices.size());
  for (const pf::Vertex& v : mesh.vertices) data.vertices.push_back({v.position, v.normal, v.uv});
  data.indices = mesh.indices;
  const MeshId id = renderer_.uploadMesh(data, mesh.name);
  meshes_.emplace(&mesh, id);
  return id;
}

TextureId SceneGatherer::textureFor(std::string_view name) {
  if (name.empty()) return 0;
  auto it = textures_.find(name);
  if (it != textures_.end()) return it->second;
  namespace fs = std::filesystem;
  const std::string n(name);
  TextureId id = 0;
  std::error_code ec;
  for (const char* ext : {"", ".png", ".jpg", ".tga", ".bmp"}) {
    for (const fs::path& p : {fs::path(contentDir_) / "textures" / (n + ext), fs::path(contentDir_) / (n + ext)}) {
      if (!fs::is_regular_file(p, ec)) continue;
      id = renderer_.loadTexture(p.string());
      if (id) break;
    }
    if (id) break;
  }
  if (!id) pf::Log::info("Texture '{}' is not in {}/textures; drawn as a flat colour.", n, contentDir_);
  textures_.emplace(n, id);
  return id;
}

void SceneGatherer::gather(pf::Scene& scene, RenderList& list, int frameWidth, int frameHeight) {
  list.clear();
  gatherWorld(scene, list);
  gatherOverlay(scene, list, frameWidth, frameHeight);
}

void SceneGatherer::gatherWorld(pf::Scene& scene, RenderList& list) {
  pf::RenderWorld* world = scene.system<pf::RenderWorld>();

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
    view = CameraView{};
  }

  const pf::Light* sun = world ? world->sun() : nullptr;
  list.sun.enabled = sun != nullptr;
  if (sun) {
    list.sun.direction = sun->transform().forward();
    list.sun.color = sun->color;
    list.sun.intensity = sun->intensity;
    list.sun.shadows = sun->shadows;
  }
  if (world) {
    for (const pf::Light* l : world->lights()) {
      if (l->type != pf::LightType::Point || !l->isActiveAndEnabled()) continue;
      list.pointLights.push_back({l->transform().position(), l->color, l->range, l->intensity});
    }
    for (pf::MeshRenderer* r : world->renderers()) {
      if (!r->isActiveAndEnabled()) continue;
      const pf::Mesh* mesh = r->sharedMesh();
      if (!mesh) continue;
      const MeshId id = meshFor(*mesh);
      if (!id) continue;
      MeshInstance& m = list.meshes.emplace_back();
      m.mesh = id;
      m.model = r->meshToWorld();
      m.castShadows = r->castShadows;
      pf::List<pf::Material>& materials = r->materials();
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
      b.first = static_cast<uint32_t>(list.particles.size());
      for (const pf::Particle& p : ps->particles()) list.particles.push_back({p.position, p.size, p.color, 0});
      b.count = static_cast<uint32_t>(list.particles.size()) - b.first;
    }
  }

  // Line renderers have no registry of their own: walk the active part of the scene.
  for (pf::SceneObject* root : scene.roots())
    if (root->activeInHierarchy()) gatherLines(*root, list);
}

void SceneGatherer::gatherLines(pf::SceneObject& o, RenderList& list) {
  if (const auto* line = o.getComponent<pf::LineRenderer>(); line && line->enabled()) {
    const int n = line->positionCount();
    const int segments = line->loop && n > 2 ? n : n - 1;
    for (int i = 0; i < segments; ++i) {
      const int j = (i + 1) % n;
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

void SceneGatherer::addText(RenderList& list, std::string_view text, const Rect& box, float size, bool bold,
                            bool wrap, float lineSpacing, int alignment, const Color& color, float rotation, Vec2 pivot,
                            const Rect* clip) {
  if (text.empty() || size < 1 || color.a <= 0) return;
  const FontAtlas& atlas = renderer_.fonts();
  const LineMeasure measure{&atlas, size, bold};
  pf::Text::wrap(text, wrap ? box.w : 1e9f, std::cref(measure), lines_);
  const float lineHeight = atlas.lineHeight(size, bold) * (lineSpacing > 0 ? lineSpacing : 1);
  const float total = lineHeight * static_cast<float>(lines_.size());
  const int row = alignment / 3, column = alignment % 3;
  float y = box.y;
  if (row == 1) y += (box.h - total) * 0.5f;
  if (row == 2) y += box.h - total;
  for (std::string_view line : lines_) {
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
      const Vec2 center = (tl + br) * 0.5f;
      const float w = glm::length(tr - tl), h = glm::length(bl - tl);
      const float rotation = std::atan2(tr.y - tl.y, tr.x - tl.x) * pf::math::kRad2Deg;
      const Rect box{center.x - w * 0.5f, center.y - h * 0.5f, w, h};

      if (const auto* image = dynamic_cast<const pf::Image*>(e.graphic)) {
        Rect r = box;
        Vec4 uv{0, 0, 1, 1};
        const float fill = std::clamp(image->fillAmount, 0.0f, 1.0f);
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
            r.y += r.h * (1 - fill);
            r.h *= fill;
            uv.y = 1 - fill;
          } else {
            r.h *= fill;
            uv.w = fill;
          }
        }
        if (r.w <= 0 || r.h <= 0) continue;
        OverlayItem& q = list.addQuad(r, e.color, textureFor(image->sprite));
        q.uv = uv;
        q.rotation = rotation;
        q.pivot = center;
      } else if (const auto* text = dynamic_cast<const pf::Text*>(e.graphic)) {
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
    const bool clipped = !(cmd.clip == pf::Rect{screenClip.x, screenClip.y, screenClip.w, screenClip.h});
    if (clipped) {
      const Vec2 a = map({cmd.clip.xMin(), cmd.clip.yMin()}), b = map({cmd.clip.xMax(), cmd.clip.yMin()}),
                 d = map({cmd.clip.xMax(), cmd.clip.yMax()}), e = map({cmd.clip.xMin(), cmd.clip.yMax()});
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
        const Vec2 size = renderer_.textureSize(t);
        Rect fit = box;
        // Fitted: the whole picture inside the rectangle, its shape kept, centred.
        if (size.x > 0 && size.y > 0 && box.w > 0 && box.h > 0) {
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
