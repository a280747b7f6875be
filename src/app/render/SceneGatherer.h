#pragma once
// Fills a RenderList from a scene: the active camera (the enabled camera with the highest
// depth; a default view when there is none), the sun and point lights, every active mesh
// renderer at its world matrix with its first material, the particle systems and line
// renderers, then the retained UI's draw list (canvases in sorting order, images and texts
// at their screen rectangles) and the immediate-mode GUI's commands on top.
// Library meshes and named textures are uploaded on first sight and kept; after that a
// frame allocates nothing.
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "app/render/RenderList.h"
#include "app/render/Renderer.h"
#include "platform/reflect/ClassInfo.h"

namespace shift::platform {
class Scene;
class SceneObject;
struct Mesh;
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

  // The renderer's id of a library mesh, uploaded on first use; 0 for a mesh without triangles.
  MeshId meshFor(const platform::Mesh& mesh);
  // The texture named name: content/textures/<name>(.png|.jpg|.tga|.bmp) or content/<name>; 0 (and one
  // log line naming it) when no such image loads. An empty name is 0 without a log line.
  TextureId textureFor(std::string_view name);

 private:
  void gatherLines(platform::SceneObject& o, RenderList& list);
  void addText(RenderList& list, std::string_view text, const Rect& box, float size, bool bold, bool wrap,
               float lineSpacing, int alignment, const Color& color, float rotation, Vec2 pivot, const Rect* clip);

  Renderer& renderer_;
  std::string contentDir_;
  std::unordered_map<const platform::Mesh*, MeshId> meshes_;
  std::unordered_map<std::string, TextureId, platform::StringHash, std::equal_to<>> textures_;
  std::vector<std::string_view> lines_;
};

}  // namespace shift::app
