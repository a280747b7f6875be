#pragma once
// Forward OpenGL 3.3 renderer of a RenderList: sky gradient, a directional sun with a
// shadow map, point lights, fog, per-material colour, texture and emission, instanced
// drawing of repeated meshes with frustum culling, particles as billboards, line ribbons,
// extra orthographic views into parts of the frame (minimap panels), then the 2D overlay
// (quads, sprites, text) on top. Draws into its own multisampled target, resolves it and
// copies it to the window, so the last frame can be saved as a PNG. The graphics settings
// choose the shadow map, the draw distance (with fog closing in before it), multisampling and
// the render scale: the 3D scene drawn into a smaller target and stretched over the frame,
// the minimap views and the overlay drawn over it at the frame's full size.
// GPU buffers and CPU scratch lists are kept and reused: a steady frame allocates nothing.
// Needs the GL context of the window current on the calling thread.
#include <memory>
#include <string>
#include <vector>

#include "app/render/FontAtlas.h"
#include "app/render/MeshData.h"
#include "app/render/PassTimer.h"
#include "app/render/RenderList.h"
#include "platform/render/GraphicsSettings.h"

namespace shift::app {

struct RendererSettings {
  platform::GraphicsSettings graphics;  // the first frame's; setGraphics changes them
  // Multisampling of the frame, clamped to what the driver offers; 1 for none; 0 follows the graphics
  // settings' anti-aliasing: 4 on a GPU and none on a software rasteriser, where 4 samples double the
  // frame time.
  int samples = 0;
  std::string fontDir = "/usr/share/fonts/truetype/dejavu";
};

struct FrameStats {
  int drawCalls = 0;
  int meshesDrawn = 0;
  int meshesCulled = 0;
  int shadowCasters = 0;
  int pointLights = 0;      // handed to the lit surface, after lights together are joined
  int particles = 0;
  int lineSegments = 0;
  int overlayItems = 0;
  int views = 0;            // extra views drawn (minimap panels)
  int viewMeshesDrawn = 0;  // meshes drawn in them, all together
  int64_t triangles = 0;    // mesh triangles drawn, every pass together (shadow map and views too)
};

// Compiles and links a vertex and fragment shader pair on the current GL context: the program, or
// 0 with `error` naming `name`, the stage and the driver's log.
unsigned int linkProgram(const char* vertex, const char* fragment, const char* name, std::string& error);

class Renderer {
 public:
  // Compiles the shaders, bakes the font atlas and makes the shared buffers. Returns nullptr
  // with error (naming the shader or font file) when any of it fails.
  static std::unique_ptr<Renderer> create(const RendererSettings& settings, std::string& error);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Uploads a mesh once and returns its id; returns 0 (and logs, naming the mesh) for empty data
  // or indices outside the vertices.
  MeshId uploadMesh(const MeshData& mesh, const std::string& name = "mesh");
  // Radius of the mesh's bounding sphere about its centre; 0 for an unknown id.
  float meshRadius(MeshId mesh) const;
  // Draws coarser (the same shape in fewer triangles) in place of mesh where it shows small on
  // screen, in the shadow map and in the extra views; ignored for unknown ids or a mesh itself.
  void setCoarserMesh(MeshId mesh, MeshId coarser);
  // Makes a texture from width * height RGBA pixels (top row first); 0 for bad sizes or null data.
  TextureId createTexture(int width, int height, const uint8_t* rgba, bool smooth = true, bool repeat = true);
  // Size in pixels of a texture; zero for 0 or an unknown id.
  Vec2 textureSize(TextureId texture) const;
  // Loads a PNG, JPEG or other stb_image file as a texture; 0 and a log line naming the file on failure.
  TextureId loadTexture(const std::string& path);

  // Puts new graphics settings in effect from the next frame (the shadow map and the frame
  // targets are made again only when their size or sampling changes).
  void setGraphics(const platform::GraphicsSettings& graphics);
  const platform::GraphicsSettings& graphics() const;
  // GL_RENDERER and GL_VENDOR of the context, and whether they name a software rasteriser.
  const std::string& driverRenderer() const;
  const std::string& driverVendor() const;
  bool softwareDriver() const;
  // Size in pixels of the 3D scene's target for the last frame (the frame's size at 100 %).
  int sceneWidth() const;
  int sceneHeight() const;

  // Draws the list into a width x height frame (pixels; sizes below 1 become 1) and copies it to the
  // current window's framebuffer. Overlay coordinates are pixels of this frame, origin top left.
  void render(const RenderList& list, int width, int height);
  // Frames drawn one after another into a window that nobody saves (a player's run, the
  // benchmark): with one sample they then go straight into the window, skipping the full-frame
  // copy, and on a software rasteriser the shadow map is redrawn every other frame. Off by
  // default, and it must stay off where screenshots are taken.
  void setLiveFrames(bool on);
  // Writes the last rendered frame as an RGB PNG; false (and a log line) when nothing was drawn
  // yet, frames are live and drawn straight to the window, or the file cannot be written.
  bool screenshot(const std::string& path) const;

  // The glyph atlas, for measuring text.
  const FontAtlas& fonts() const { return fonts_; }
  // Counts of the last frame.
  const FrameStats& stats() const { return stats_; }
  // The meshes the last frame drew in the camera's view (culled, opaque and blended): indices
  // into its list's meshes and the mesh each drew (its own or its coarser stand-in).
  struct DrawnMesh {
    uint32_t index;
    MeshId mesh;
  };
  const std::vector<DrawnMesh>& drawnMeshes() const;
  // Milliseconds per pass of the newest frame the driver has finished timing (a few frames back);
  // on a software rasteriser, of the newest isolated frame (see setDetailedPassTimes).
  const PassTimes& passTimes() const;
  // True when the passes are timed on the GPU, not only by the CPU time of their calls.
  bool gpuPassTimers() const;
  // On a software rasteriser, where passes are drawn together, every seventh frame then finishes
  // each pass before the next, so its times are the pass's own; that frame takes longer. Off by
  // default; a GPU needs none of it.
  void setDetailedPassTimes(bool on) { detailedPassTimes_ = on; }
  // True when the last frame was drawn with its passes kept apart.
  bool lastFrameIsolated() const { return lastFrameIsolated_; }
  int frameWidth() const { return width_; }
  int frameHeight() const { return height_; }

 private:
  struct Impl;
  Renderer();
  void resizeTarget(int width, int height);
  void applyGraphics(const platform::GraphicsSettings& graphics, bool first);

  std::unique_ptr<Impl> impl_;
  FontAtlas fonts_;
  FrameStats stats_;
  int width_ = 0, height_ = 0;
  bool drawn_ = false;
  bool detailedPassTimes_ = false;
  bool lastFrameIsolated_ = false;
  uint64_t frames_ = 0;
};

}  // namespace shift::app
