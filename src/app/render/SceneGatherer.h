#pragma once
// Fills a RenderList from a scene: the active camera (the enabled camera with the highest
// depth; a default view when there is none), the sun and point lights, every active mesh
// renderer at its world matrix with its first material, the particle systems and line
// renderers, then the retained UI's draw list (canvases in sorting order, images and texts
// at their screen rectangles) and the immediate-mode GUI's commands on top. Each active
// minimap that renders to its panel adds a top view (RenderList::views) with a frame and its
// marker icons; the advertising service's banner and sponsor card go over everything.
// Sky and fog come from the scene's look (setLook). Library meshes and named textures are
// uploaded on first sight and kept; after that a frame allocates nothing.
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "app/render/RenderList.h"
#include "app/render/Renderer.h"
#include "app/render/SceneLook.h"
#include "platform/kit/Minimap.h"
#include "platform/typeinfo/ClassInfo.h"

namespace shift::platform {
class Scene;
class SceneObject;
struct Mesh;
struct SponsorCard;
struct BannerState;
}  // namespace shift::platform

namespace shift::app {

class SceneGatherer {
 public:
  // Textures are looked up by name under contentDir (see textureFor).
  SceneGatherer(Renderer& renderer, std::string contentDir);

  // Clears list and fills it from scene for a frame of frameWidth x frameHeight pixels (the UI's
  // screen pixels are scaled to it when platform::Screen has another size).
  void gather(platform::Scene& scene, RenderList& list, int frameWidth, int frameHeight);
  // Only the 3D part (camera, lights, meshes, particles, lines).
  void gatherWorld(platform::Scene& scene, RenderList& list);
  // Only the overlay: the retained UI of scene, then the immediate-mode GUI commands.
  void gatherOverlay(platform::Scene& scene, RenderList& list, int frameWidth, int frameHeight);
  // For each active, enabled Minimap of scene with renderToPanel: a view into its viewRect
  // (fractions of the frame, origin bottom left) and, in the overlay, its frame, its marker
  // icons and the target's icon. Minimaps with an empty or inverted viewRect are left out.
  void gatherMinimaps(platform::Scene& scene, RenderList& list, int frameWidth, int frameHeight);
  // The banner strip (50 screen pixels high) and the full-screen sponsor card of card, in the
  // overlay; nothing for what is not shown.
  void gatherAdverts(const platform::SponsorCard& card, const platform::BannerState& banner, RenderList& list,
                     int frameWidth, int frameHeight);

  // The sky and fog every later gather puts in the list (the defaults until set).
  void setLook(const SceneLook& look) { look_ = look; }
  const SceneLook& look() const { return look_; }

  // The renderer's id of a library mesh, uploaded on first use; 0 for a mesh without triangles.
  MeshId meshFor(const platform::Mesh& mesh);
  // The texture named name: content/textures/<name>(.png|.jpg|.tga|.bmp) or content/<name>; 0 (and one
  // log line naming it) when no such image loads. An empty name is 0 without a log line.
  TextureId textureFor(std::string_view name);
  // The picture of a minimap icon: textureFor's image when there is one, else one of the
  // built-in shapes ("arrow", "car", anything else a round marker); never 0, never a log line.
  TextureId iconFor(std::string_view name);

 private:
  void gatherLines(platform::SceneObject& o, RenderList& list);
  void findMinimaps(platform::SceneObject& o);
  void addMinimap(const platform::Minimap& map, RenderList& list, int frameWidth, int frameHeight);
  std::string findImage(std::string_view name) const;
  void addText(RenderList& list, std::string_view text, const Rect& box, float size, bool bold, bool wrap,
               float lineSpacing, int alignment, const Color& color, float rotation, Vec2 pivot, const Rect* clip);

  Renderer& renderer_;
  std::string contentDir_;
  std::unordered_map<const platform::Mesh*, MeshId> meshes_;
  std::unordered_map<std::string, TextureId, platform::StringHash, std::equal_to<>> textures_;
  std::unordered_map<std::string, TextureId, platform::StringHash, std::equal_to<>> icons_;
  std::vector<std::string_view> lines_;
  std::vector<const platform::Minimap*> minimaps_;
  std::vector<platform::MinimapIcon> minimapIcons_;
  SceneLook look_;
};

}  // namespace shift::app
