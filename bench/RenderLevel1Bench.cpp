// Drawing level 1's busiest view, and the same triangles drawn as cheaply as the driver allows,
// side by side. The view is BM_Level1Frame's: the robot walked into the fight in the square with
// the city around it, the minimap on and shadows as the preset has them. Both draw offscreen (SDL's
// offscreen driver, so no display is needed) into a 1280 x 720 frame and end with glFinish, so a
// software rasteriser's work is all inside the figure.
//
// BM_RenderLevel1Frame: the game's renderer on the gathered list, at the preset the game picks
// for the driver (low on llvmpipe).
// BM_RenderBaseline: the meshes the game's frame drew in its camera view (already culled: the
// same meshes, coarser stand-ins where it drew them, the same instance count), each mesh stored
// once in one shared buffer, drawn in one instanced indirect call with a flat colour, depth
// tested and back faces culled as the game's opaque passes do, at the size the game draws its 3D
// scene (the render scale's); no shadow map, sky, minimap, text or copy. The ratio of the two is
// what the renderer costs over the driver's floor.
#include <epoxy/gl.h>
#include <sys/resource.h>

#include <glm/gtc/type_ptr.hpp>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "GameplayLevel.h"
#include "app/render/RenderList.h"
#include "app/render/Renderer.h"
#include "app/render/SceneGatherer.h"
#include "app/window/Window.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderWorld.h"

namespace shift::bench {
using namespace shift::platform;

namespace {

constexpr int kWidth = 1280, kHeight = 720;
// As BM_Level1Frame: the enemies reach the robot after about 6 s, the spawner's first at 10 s.
constexpr int kFramesToTheFight = 11 * 60;

// Level 1 at the fight, an offscreen GL context, the renderer at the driver's preset and the
// view gathered once.
class Level1View {
 public:
  bool open(benchmark::State& state) {
    if (!level_.load(state, 1)) return false;
    InputFeed::key(KeyCode::W, true);
    level_.frames(kFramesToTheFight);
    InputFeed::key(KeyCode::W, false);

    app::WindowSettings ws;
    ws.offscreen = true;
    std::string error;
    window_ = app::Window::open(ws, error);
    if (window_) renderer_ = app::Renderer::create({}, error);
    if (!renderer_) {
      state.SkipWithError(("no GL to draw with: " + error).c_str());
      return false;
    }
    // As the game draws for a player: frames one after another, nobody saving them.
    renderer_->setLiveFrames(true);
    quality_ = presetForRenderer(renderer_->driverRenderer(), renderer_->driverVendor());
    renderer_->setGraphics(GraphicsSettings::preset(quality_));
    gatherer_ = std::make_unique<app::SceneGatherer>(*renderer_, std::string(SHIFT_SOURCE_DIR) + "/content");
    gatherer_->gather(level_.scene(), list_, kWidth, kHeight);
    // Twice: the first frame uploads the meshes and textures it meets.
    for (int i = 0; i < 2; ++i) draw();
    return true;
  }

  void draw() {
    renderer_->render(list_, kWidth, kHeight);
    glFinish();
  }

  // Which library mesh each id the gatherer handed out stands for.
  std::unordered_map<app::MeshId, const Mesh*> meshesById() {
    std::unordered_map<app::MeshId, const Mesh*> out;
    if (RenderWorld* world = level_.scene().system<RenderWorld>())
      for (MeshRenderer* r : world->renderers())
        if (const Mesh* mesh = r->sharedMesh())
          for (const Mesh* m : {mesh, mesh->coarser.get()})
            if (m)
              if (app::MeshId id = gatherer_->meshFor(*m)) out[id] = m;
    return out;
  }

  void label(benchmark::State& state) const {
    state.SetLabel(std::string("quality ") + std::string(qualityName(quality_)) + ", " + renderer_->driverRenderer());
  }

  app::Renderer& renderer() { return *renderer_; }
  const app::RenderList& list() const { return list_; }

 private:
  GameplayLevel level_;
  std::unique_ptr<app::Window> window_;
  std::unique_ptr<app::Renderer> renderer_;
  std::unique_ptr<app::SceneGatherer> gatherer_;
  app::RenderList list_;
  Quality quality_ = Quality::High;
};

constexpr const char* kFlatVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec4 iM0;
layout(location = 2) in vec4 iM1;
layout(location = 3) in vec4 iM2;
layout(location = 4) in vec4 iM3;
layout(location = 5) in vec4 iColor;
uniform mat4 uViewProj;
flat out vec4 vColor;
void main() {
  vColor = iColor;
  gl_Position = uViewProj * (mat4(iM0, iM1, iM2, iM3) * vec4(aPos, 1.0));
}
)";

constexpr const char* kFlatFragment = R"(#version 330 core
flat in vec4 vColor;
out vec4 oColor;
void main() { oColor = vColor; }
)";

struct Instance {
  Mat4 model;
  Vec4 color;
};

struct DrawCommand {
  GLuint count, instanceCount, firstIndex;
  GLint baseVertex;
  GLuint baseInstance;
};

// CPU time of the whole process (every rasteriser thread too), in milliseconds: on a software
// rasteriser the work itself, which a busy machine stretches less than the wall-clock time.
double processCpuMs() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return (static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 +
          static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-3);
}


}  // namespace

void BM_RenderLevel1Frame(benchmark::State& state) {
  Level1View view;
  if (!view.open(state)) return;
  const double cpu0 = processCpuMs();
  for (auto _ : state) view.draw();
  state.counters["threadsCpuMs"] = (processCpuMs() - cpu0) / static_cast<double>(state.iterations());
  const app::FrameStats& s = view.renderer().stats();
  state.counters["triangles"] = static_cast<double>(s.triangles);
  state.counters["instances"] = s.meshesDrawn;
  state.counters["calls"] = s.drawCalls;
  view.label(state);
}
BENCHMARK(BM_RenderLevel1Frame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);

void BM_RenderBaseline(benchmark::State& state) {
  Level1View view;
  if (!view.open(state)) return;
  if (epoxy_gl_version() < 43 && !epoxy_has_gl_extension("GL_ARB_multi_draw_indirect")) {
    state.SkipWithError("the driver has no indirect multi-draw for the one-call baseline");
    return;
  }
  app::Renderer& renderer = view.renderer();
  const app::RenderList& list = view.list();
  const std::unordered_map<app::MeshId, const Mesh*> meshes = view.meshesById();

  // The drawn instances grouped by mesh, each mesh's vertices stored once.
  std::unordered_map<app::MeshId, std::vector<uint32_t>> byMesh;
  std::vector<app::MeshId> order;
  for (const app::Renderer::DrawnMesh& drawn : renderer.drawnMeshes()) {
    if (!meshes.count(drawn.mesh)) continue;
    if (byMesh[drawn.mesh].empty()) order.push_back(drawn.mesh);
    byMesh[drawn.mesh].push_back(drawn.index);
  }
  std::vector<Vec3> positions;
  std::vector<uint32_t> indices;
  std::vector<Instance> instances;
  std::vector<DrawCommand> commands;
  int64_t triangles = 0;
  for (app::MeshId id : order) {
    const Mesh& mesh = *meshes.at(id);
    DrawCommand c{static_cast<GLuint>(mesh.indices.size()), static_cast<GLuint>(byMesh[id].size()),
                  static_cast<GLuint>(indices.size()), static_cast<GLint>(positions.size()),
                  static_cast<GLuint>(instances.size())};
    for (const Vertex& v : mesh.vertices) positions.push_back(v.position);
    indices.insert(indices.end(), mesh.indices.begin(), mesh.indices.end());
    for (uint32_t i : byMesh[id]) {
      const app::MeshInstance& m = list.meshes[i];
      instances.push_back({m.model, Vec4(m.color.r, m.color.g, m.color.b, 1)});
    }
    triangles += static_cast<int64_t>(mesh.indices.size() / 3) * c.instanceCount;
    commands.push_back(c);
  }

  std::string error;
  const GLuint program = app::linkProgram(kFlatVertex, kFlatFragment, "flat", error);
  if (!error.empty()) {
    state.SkipWithError(error.c_str());
    return;
  }
  GLuint vao = 0, buffers[4] = {};
  glGenVertexArrays(1, &vao);
  glBindVertexArray(vao);
  glGenBuffers(4, buffers);
  glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(positions.size() * sizeof(Vec3)), positions.data(),
               GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vec3), nullptr);
  glBindBuffer(GL_ARRAY_BUFFER, buffers[1]);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size() * sizeof(Instance)), instances.data(),
               GL_STATIC_DRAW);
  for (GLuint a = 0; a < 5; ++a) {
    glEnableVertexAttribArray(1 + a);
    glVertexAttribPointer(1 + a, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                          reinterpret_cast<const void*>(static_cast<size_t>(a) * sizeof(Vec4)));
    glVertexAttribDivisor(1 + a, 1);
  }
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[2]);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
               GL_STATIC_DRAW);
  glBindBuffer(GL_DRAW_INDIRECT_BUFFER, buffers[3]);
  glBufferData(GL_DRAW_INDIRECT_BUFFER, static_cast<GLsizeiptr>(commands.size() * sizeof(DrawCommand)),
               commands.data(), GL_STATIC_DRAW);

  // The game's 3D scene size (its render scale), so both fill the same pixels.
  const int w = renderer.sceneWidth(), h = renderer.sceneHeight();
  GLuint fbo = 0, rbs[2] = {};
  glGenFramebuffers(1, &fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glGenRenderbuffers(2, rbs);
  glBindRenderbuffer(GL_RENDERBUFFER, rbs[0]);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, rbs[0]);
  glBindRenderbuffer(GL_RENDERBUFFER, rbs[1]);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, rbs[1]);

  const app::CameraView& cam = list.camera;
  const float aspect = static_cast<float>(kWidth) / static_cast<float>(kHeight);
  const Mat4 camWorld = glm::translate(Mat4(1), cam.position) * glm::mat4_cast(cam.rotation);
  const Mat4 viewProj = glm::perspectiveLH_NO(glm::radians(cam.fovY), aspect, std::max(cam.nearPlane, 1e-3f),
                                              cam.farPlane) *
                        glm::inverse(camWorld);
  glUseProgram(program);
  glUniformMatrix4fv(glGetUniformLocation(program, "uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
  glViewport(0, 0, w, h);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  // The built-in meshes wind outward: clockwise on screen in the left-handed view.
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CW);
  glDisable(GL_SCISSOR_TEST);
  glClearColor(0.5f, 0.6f, 0.8f, 1);
  auto draw = [&] {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMultiDrawElementsIndirect(GL_TRIANGLES, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(commands.size()), 0);
    glFinish();
  };
  draw();
  const double cpu0 = processCpuMs();
  for (auto _ : state) draw();
  state.counters["threadsCpuMs"] = (processCpuMs() - cpu0) / static_cast<double>(state.iterations());

  state.counters["triangles"] = static_cast<double>(triangles);
  state.counters["instances"] = static_cast<double>(instances.size());
  state.counters["calls"] = 1;
  view.label(state);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glDeleteFramebuffers(1, &fbo);
  glDeleteRenderbuffers(2, rbs);
  glDeleteBuffers(4, buffers);
  glDeleteVertexArrays(1, &vao);
  glDeleteProgram(program);
}
BENCHMARK(BM_RenderBaseline)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);

}  // namespace shift::bench
