// The renderer in a real GL context: a window under X (Xvfb in the test run) and SDL's
// offscreen driver with no display, a test scene drawn and saved as PNG, the picture
// checked for size and content, and steady frames shown to allocate nothing.
#include <SDL.h>
#include <epoxy/gl.h>
#include <gtest/gtest.h>
#include <stb_image.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <set>

#include "app/render/MeshData.h"
#include "app/render/Renderer.h"
#include "app/render/TimingOverlay.h"
#include "app/window/Window.h"
#include "platform/core/Log.h"
#include "app/render/TestScene.h"
#include "support/AllocationCounter.h"

namespace shift::app {
namespace {

struct Picture {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;
  const uint8_t* at(int x, int y) const { return &rgb[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 3]; }
};

// A picture file of this test process's own: ctest runs the tests side by side, each in a process.
std::string tempPicture(const std::string& name) {
  return (std::filesystem::temp_directory_path() / ("shift-" + name + "-" + std::to_string(getpid()) + ".png")).string();
}

// Two pictures of one size that differ by a shade of rounding at most.
bool sameButRounding(const Picture& a, const Picture& b) {
  if (a.rgb.size() != b.rgb.size() || a.rgb.empty()) return false;
  for (size_t i = 0; i < a.rgb.size(); ++i)
    if (std::abs(a.rgb[i] - b.rgb[i]) > 1) return false;
  return true;
}

Picture readPng(const std::string& path) {
  Picture p;
  int n = 0;
  stbi_uc* data = stbi_load(path.c_str(), &p.width, &p.height, &n, 3);
  if (!data) return p;
  p.rgb.assign(data, data + static_cast<size_t>(p.width) * static_cast<size_t>(p.height) * 3);
  stbi_image_free(data);
  return p;
}

// Keeps the caller's SDL_VIDEODRIVER: the offscreen mode sets it for the process.
class VideoDriverGuard {
 public:
  VideoDriverGuard() {
    if (const char* v = std::getenv("SDL_VIDEODRIVER")) saved_ = v, had_ = true;
  }
  ~VideoDriverGuard() {
    if (had_)
      setenv("SDL_VIDEODRIVER", saved_.c_str(), 1);
    else
      unsetenv("SDL_VIDEODRIVER");
  }

 private:
  std::string saved_;
  bool had_ = false;
};

struct DisplayCase {
  const char* name;
  bool offscreen;
};

class RendererOnDisplay : public ::testing::TestWithParam<DisplayCase> {};

TEST_P(RendererOnDisplay, DrawsTheTestSceneAndSavesAPictureOfIt) {
  VideoDriverGuard guard;
  if (!GetParam().offscreen && !std::getenv("DISPLAY")) GTEST_SKIP() << "no X display (run under xvfb-run)";
  WindowSettings ws;
  ws.offscreen = GetParam().offscreen;
  std::string error;
  std::unique_ptr<Window> window = Window::open(ws, error);
  ASSERT_TRUE(window) << error;
  EXPECT_EQ(window->offscreen(), GetParam().offscreen) << window->videoDriver();
  std::unique_ptr<Renderer> renderer = Renderer::create({}, error);
  ASSERT_TRUE(renderer) << error;

  const testing::TestSceneMeshes meshes = testing::uploadTestMeshes(*renderer);
  RenderList list;
  testing::fillTestScene(list, meshes);
  renderer->render(list, 1280, 720);
  window->swap();

  const std::string path = tempPicture(std::string("render-") + GetParam().name);
  ASSERT_TRUE(renderer->screenshot(path));
  const Picture pic = readPng(path);
  ASSERT_EQ(pic.width, 1280);
  ASSERT_EQ(pic.height, 720);
  std::set<uint32_t> colours;
  for (int y = 0; y < pic.height; y += 7)
    for (int x = 0; x < pic.width; x += 7) {
      const uint8_t* c = pic.at(x, y);
      colours.insert(static_cast<uint32_t>(c[0]) << 16 | static_cast<uint32_t>(c[1]) << 8 | c[2]);
    }
  EXPECT_GT(colours.size(), 200u) << "the picture is (nearly) one colour";
  // Sky at the top (blue over red), the orange stripe of the UI panel at its left edge
  // (rows down from the top: the picture is not upside down).
  const uint8_t* sky = pic.at(640, 5);
  EXPECT_GT(sky[2], sky[0]);
  const uint8_t* stripe = pic.at(27, 70);
  EXPECT_GT(stripe[0], 200);
  EXPECT_LT(stripe[2], 80);
  EXPECT_GT(renderer->stats().meshesDrawn, 20);
  EXPECT_GT(renderer->stats().shadowCasters, 20);
  // SHIFT_TEST_PICTURES=DIR keeps the picture for a look.
  if (const char* dir = std::getenv("SHIFT_TEST_PICTURES"))
    std::filesystem::copy_file(path, std::string(dir) + "/test-scene-" + GetParam().name + ".png",
                               std::filesystem::copy_options::overwrite_existing);
  std::filesystem::remove(path);
}

INSTANTIATE_TEST_SUITE_P(Drivers, RendererOnDisplay,
                         ::testing::Values(DisplayCase{"window", false}, DisplayCase{"offscreen", true}),
                         [](const ::testing::TestParamInfo<DisplayCase>& p) { return std::string(p.param.name); });

class RendererOffscreen : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    WindowSettings ws;
    ws.offscreen = true;
    window_ = Window::open(ws, error);
    ASSERT_TRUE(window_) << error;
    renderer_ = Renderer::create({}, error);
    ASSERT_TRUE(renderer_) << error;
    meshes_ = testing::uploadTestMeshes(*renderer_);
  }
  // The list drawn at this size, read back from a screenshot.
  Picture drawAndRead(const RenderList& list, int width, int height) {
    renderer_->render(list, width, height);
    const std::string path = tempPicture("render-read-back");
    EXPECT_TRUE(renderer_->screenshot(path));
    Picture pic = readPng(path);
    std::filesystem::remove(path);
    return pic;
  }
  // The test scene without its UI at these settings, 640 x 360.
  Picture drawTestScene(const platform::GraphicsSettings& g, bool lamp = true) {
    renderer_->setGraphics(g);
    RenderList list;
    testing::fillTestScene(list, meshes_);
    list.overlay.clear();
    if (!lamp) list.pointLights.clear();
    return drawAndRead(list, 640, 360);
  }
  // The low preset, lit per pixel or per vertex.
  void useLowPreset(bool pixelLighting) {
    platform::GraphicsSettings g = platform::GraphicsSettings::preset(platform::Quality::Low);
    g.pixelLighting = pixelLighting;
    renderer_->setGraphics(g);
  }
  // The test scene without its UI, 640 x 360, lit by these point lights in place of its lamp.
  Picture drawTestSceneLitBy(const std::vector<PointLight>& lights) {
    RenderList list;
    testing::fillTestScene(list, meshes_);
    list.overlay.clear();
    list.pointLights = lights;
    return drawAndRead(list, 640, 360);
  }

  VideoDriverGuard guard_;
  std::unique_ptr<Window> window_;
  std::unique_ptr<Renderer> renderer_;
  testing::TestSceneMeshes meshes_;
};

TEST_F(RendererOffscreen, SteadyFramesAllocateNothing) {
  // Plain frames, then with the F3 timing panel on and the passes timed apart now and then, then
  // live frames with a minimap view (drawn and shown again in turn on a software rasteriser).
  for (int mode = 0; mode < 3; ++mode) {
    const bool timed = mode == 1, live = mode == 2;
    SCOPED_TRACE(live ? "live" : timed ? "with the timing panel" : "plain");
    renderer_->setDetailedPassTimes(timed);
    renderer_->setLiveFrames(live);
    TimingOverlay timings;
    timings.shown = timed;
    RenderList list;
    auto frame = [&](int i) {
      testing::fillTestScene(list, meshes_, static_cast<float>(i));
      if (live) {
        ExtraView& view = list.views.emplace_back();
        view.viewport = {1000, 20, 250, 200};
        view.rotation = platform::math::lookRotation({0, -1, 0}, {0, 0, 1});
      }
      timings.addFrame(16.0, renderer_->passTimes());
      timings.draw(list, 720, renderer_->gpuPassTimers());
      renderer_->render(list, 1280, 720);
    };
    for (int i = 0; i < 3; ++i) frame(i);
    shift::testing::AllocationCounter counter;
    bool isolated = false;
    for (int i = 3; i < 20; ++i) {
      frame(i);
      isolated = isolated || renderer_->lastFrameIsolated();
      window_->swap();
    }
    EXPECT_EQ(counter.count(), 0u);
    EXPECT_EQ(isolated, timed && renderer_->softwareDriver());
  }
}

TEST_F(RendererOffscreen, TimesEachPassThatDrewSomething) {
  renderer_->setDetailedPassTimes(true);
  RenderList list;
  testing::fillTestScene(list, meshes_);
  // Enough frames for the results of the first ones to have come back, isolated ones included.
  for (int i = 0; i < 24; ++i) {
    renderer_->render(list, 640, 360);
    window_->swap();
  }
  const PassTimes& t = renderer_->passTimes();
  ASSERT_GT(t.frame, 0u);
  EXPECT_EQ(t.gpuValid, renderer_->gpuPassTimers());
  EXPECT_EQ(t.isolated, renderer_->softwareDriver());
  // The test scene has shadows, a sky, opaque meshes and a UI panel; there is no sponsor card.
  for (Pass p : {Pass::ShadowMap, Pass::Sky, Pass::Opaque, Pass::UiText, Pass::CopyToWindow}) {
    SCOPED_TRACE(passName(p));
    EXPECT_GT(t.cpu[static_cast<size_t>(p)], 0.0);
    if (t.gpuValid) {
      EXPECT_GT(t.gpu[static_cast<size_t>(p)], 0.0);
    }
  }
  EXPECT_EQ(t.cpu[static_cast<size_t>(Pass::SponsorCard)], 0.0);

  // With a card up, what follows its first item is the card's pass.
  list.sponsorCardFirst = static_cast<uint32_t>(list.overlay.size());
  list.addQuad({0, 0, 640, 360}, {0.1f, 0.1f, 0.2f, 1});
  for (int i = 0; i < 24; ++i) {
    renderer_->render(list, 640, 360);
    window_->swap();
  }
  EXPECT_GT(renderer_->passTimes().cpu[static_cast<size_t>(Pass::SponsorCard)], 0.0);
}

TEST_F(RendererOffscreen, CullsWhatIsBehindTheCamera) {
  RenderList list;
  testing::fillTestScene(list, meshes_);
  list.camera.rotation = platform::math::lookRotation({0, 0, -1});
  list.camera.position = {0, 2, -200};
  renderer_->render(list, 640, 360);
  EXPECT_EQ(renderer_->stats().meshesDrawn, 0);
  EXPECT_EQ(renderer_->stats().meshesCulled, static_cast<int>(list.meshes.size()));
  list.camera.rotation = platform::math::lookRotation({0, 0, 1});
  renderer_->render(list, 640, 360);
  EXPECT_EQ(renderer_->stats().meshesDrawn, static_cast<int>(list.meshes.size()));
}

TEST_F(RendererOffscreen, GraphicsSettingsChooseShadowsDistanceAndTheSceneTargetsSize) {
  using platform::GraphicsSettings;
  using platform::Quality;
  using platform::ShadowQuality;
  RenderList list;
  testing::fillTestScene(list, meshes_);
  // A tower 400 m down the view: inside the camera's reach, past every draw distance but full.
  MeshInstance& far = list.meshes.emplace_back();
  far.mesh = meshes_.box;
  const Vec3 ahead = platform::math::normalize(Vec3(list.camera.rotation * Vec3(0, 0, 1)));
  far.model = glm::scale(glm::translate(Mat4(1), list.camera.position + ahead * 400.0f), Vec3(6, 40, 6));
  renderer_->render(list, 1280, 720);
  const int drawnAtHigh = renderer_->stats().meshesDrawn;
  const int castersAtHigh = renderer_->stats().shadowCasters;
  EXPECT_EQ(renderer_->sceneWidth(), 1280);
  struct Case {
    const char* name;
    ShadowQuality shadows;
    int drawDistance, renderScale;
    bool shadowCasters, farDrawn;
    int sceneWidth, sceneHeight;
  } cases[] = {
      {"high", ShadowQuality::High, 0, 100, true, true, 1280, 720},
      {"shadows off", ShadowQuality::Off, 0, 100, false, true, 1280, 720},
      {"low shadows, 150 m", ShadowQuality::Low, 150, 100, true, false, 1280, 720},
      {"half scale", ShadowQuality::High, 0, 50, true, true, 640, 360},
      {"two thirds", ShadowQuality::Low, 300, 67, true, false, 858, 482},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GraphicsSettings g;
    g.shadows = c.shadows;
    g.drawDistance = c.drawDistance;
    g.renderScale = c.renderScale;
    renderer_->setGraphics(g);
    renderer_->render(list, 1280, 720);
    EXPECT_EQ(renderer_->sceneWidth(), c.sceneWidth);
    EXPECT_EQ(renderer_->sceneHeight(), c.sceneHeight);
    EXPECT_EQ(renderer_->stats().shadowCasters > 0, c.shadowCasters);
    if (c.shadowCasters) {
      EXPECT_LE(renderer_->stats().shadowCasters, castersAtHigh);
    }
    EXPECT_EQ(renderer_->stats().meshesDrawn, c.farDrawn ? drawnAtHigh : drawnAtHigh - 1);
  }
}

TEST_F(RendererOffscreen, TheHudStaysSharpWhenTheSceneIsDrawnSmaller) {
  platform::GraphicsSettings g;
  g.renderScale = 50;
  renderer_->setGraphics(g);
  RenderList list;
  testing::fillTestScene(list, meshes_);
  list.overlay.clear();
  // One-pixel white lines on a black band: stretched from half size they would blur into grey.
  list.addQuad({100, 100, 200, 20}, {0, 0, 0, 1});
  for (int x = 101; x < 300; x += 2) list.addQuad({static_cast<float>(x), 100, 1, 20}, {1, 1, 1, 1});
  renderer_->render(list, 1280, 720);
  const std::string path = tempPicture("render-scaled");
  ASSERT_TRUE(renderer_->screenshot(path));
  const Picture pic = readPng(path);
  std::filesystem::remove(path);
  ASSERT_EQ(pic.width, 1280);
  ASSERT_EQ(pic.height, 720);
  for (int x = 100; x < 300; ++x) {
    SCOPED_TRACE(x);
    EXPECT_EQ(pic.at(x, 110)[0], x % 2 == 1 ? 255 : 0);
  }
  // The 3D scene still fills the frame: sky at the top, far right too.
  const uint8_t* sky = pic.at(1270, 5);
  EXPECT_GT(sky[2], sky[0]);
  EXPECT_GT(renderer_->stats().meshesDrawn, 20);
}

// Lit per vertex, the test scene looks nearly as it does lit per pixel (its faces are flat: the
// sun and sky light them the same either way; the lamp lights its pool per pixel), and shadows
// still fall.
TEST_F(RendererOffscreen, VertexLightingLooksLikePixelLightingAndKeepsTheShadows) {
  auto draw = [&](bool pixelLighting, platform::ShadowQuality shadows) {
    platform::GraphicsSettings g = platform::GraphicsSettings::preset(platform::Quality::Low);
    g.pixelLighting = pixelLighting;
    g.shadows = shadows;
    return drawTestScene(g);
  };
  const Picture perPixel = draw(true, platform::ShadowQuality::Low);
  const Picture perVertex = draw(false, platform::ShadowQuality::Low);
  const Picture unshadowed = draw(false, platform::ShadowQuality::Off);
  ASSERT_EQ(perPixel.rgb.size(), perVertex.rgb.size());
  ASSERT_EQ(perVertex.rgb.size(), unshadowed.rgb.size());
  ASSERT_FALSE(perVertex.rgb.empty());
  size_t far = 0, darker = 0;
  double total = 0;
  for (size_t i = 0; i < perVertex.rgb.size(); ++i) {
    const int diff = std::abs(perVertex.rgb[i] - perPixel.rgb[i]);
    total += diff;
    if (diff > 40) ++far;
    if (perVertex.rgb[i] + 25 < unshadowed.rgb[i]) ++darker;
  }
  const double pixels = static_cast<double>(perVertex.rgb.size());
  EXPECT_LT(total / pixels, 2.0);
  EXPECT_LT(static_cast<double>(far) / pixels, 0.005);
  // The shadows: the buildings' on the road and the ball's darken part of the picture.
  EXPECT_GT(static_cast<double>(darker) / pixels, 0.004);
}

// Lit per vertex, a mesh wholly past the shadows' distance draws without the shadow tap and looks
// as it would with it; a mesh nearer, in a shadow, keeps it. The reference is the same box with
// its bounds stretched by a speck high above, so that it always takes the tap.
TEST_F(RendererOffscreen, AMeshPastTheShadowsLooksAsWithTheirTap) {
  MeshData stretched = makeBox();
  const auto speck = static_cast<uint32_t>(stretched.vertices.size());
  for (int k = 0; k < 3; ++k) stretched.vertices.push_back({{0, 200, 0}, {0, 1, 0}, {0, 0}});
  stretched.indices.insert(stretched.indices.end(), {speck, speck + 1, speck + 2});
  const MeshId tall = renderer_->uploadMesh(stretched, "stretched box");
  ASSERT_NE(tall, 0u);
  platform::GraphicsSettings g = platform::GraphicsSettings::preset(platform::Quality::Low);
  g.pixelLighting = false;
  renderer_->setGraphics(g);
  struct Case {
    const char* name;
    Vec3 at;
    bool shaded;  // a slab above it, toward the sun, shades it
  };
  const Case cases[] = {{"70 m off", {34, 1.5f, 10}, false}, {"16 m off, in a shadow", {-20, 1.5f, 12}, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto draw = [&](MeshId mesh, bool slab) {
      RenderList list;
      testing::fillTestScene(list, meshes_);
      list.overlay.clear();
      MeshInstance& box = list.meshes.emplace_back();
      box.mesh = mesh;
      box.model = glm::scale(glm::translate(Mat4(1), c.at), Vec3(3));
      box.color = {0.9f, 0.3f, 0.2f, 1};
      if (slab) {
        MeshInstance& above = list.meshes.emplace_back();
        above.mesh = meshes_.box;
        // Six metres up, back along the sun's light.
        above.model = glm::scale(glm::translate(Mat4(1), c.at + Vec3(-3.3f, 6, -4.5f)), Vec3(5, 0.5f, 5));
      }
      return drawAndRead(list, 640, 360);
    };
    const Picture tapped = draw(tall, c.shaded), untapped = draw(meshes_.box, c.shaded);
    const Picture without = c.shaded ? draw(meshes_.box, false) : draw(0, false);
    ASSERT_EQ(tapped.rgb.size(), untapped.rgb.size());
    ASSERT_FALSE(tapped.rgb.empty());
    int differ = 0, changed = 0;
    for (size_t i = 0; i < tapped.rgb.size(); ++i) {
      differ += std::abs(tapped.rgb[i] - untapped.rgb[i]) > 1;
      changed += std::abs(tapped.rgb[i] - without.rgb[i]) > 8;
    }
    EXPECT_EQ(differ, 0);
    EXPECT_GT(changed, 30);  // the far box shows; the slab's shadow falls on the near one
  }
}

// Opaque meshes draw their front faces whichever way their triangles wind round their normals,
// also mirrored by a negative scale or wound both ways at once; a one-sided plane seen from behind
// is culled.
TEST_F(RendererOffscreen, BackFacesAreCulledWhicheverWayAMeshWinds) {
  const MeshData inward = makeBox();  // these boxes wind their faces against the normals
  MeshData outward = inward, mixed = inward;
  for (size_t i = 0; i < outward.indices.size(); i += 3) {
    std::swap(outward.indices[i + 1], outward.indices[i + 2]);
    if (i % 12 == 0) std::swap(mixed.indices[i + 1], mixed.indices[i + 2]);  // the first triangle of each face
  }
  const MeshId inwardBox = renderer_->uploadMesh(inward, "inward"), outwardBox = renderer_->uploadMesh(outward, "outward"),
               mixedBox = renderer_->uploadMesh(mixed, "mixed");
  // The mesh seen from the camera on black, lit by the sun: a box's inside faces would show its
  // outline too, but lit from the other side.
  auto draw = [&](MeshId mesh, const Vec3& scale, const Vec3& camera) {
    RenderList list;
    list.camera.position = camera;
    list.camera.rotation = platform::math::lookRotation(-camera);
    list.camera.clear = {0, 0, 0, 1};
    list.sky.enabled = false;
    list.sun.direction = {0.3f, -1, 0.6f};
    list.sun.shadows = false;
    MeshInstance& box = list.meshes.emplace_back();
    box.mesh = mesh;
    box.model = glm::scale(Mat4(1), scale);
    box.color = {1, 1, 1, 1};
    return drawAndRead(list, 320, 180);
  };
  auto covered = [](const Picture& pic) {
    int n = 0;
    for (size_t i = 0; i < pic.rgb.size(); i += 3) n += pic.rgb[i] + pic.rgb[i + 1] + pic.rgb[i + 2] > 30;
    return n;
  };
  const Vec3 camera(3, 3, -3);
  const Picture expected = draw(outwardBox, Vec3(1), camera);
  ASSERT_GT(covered(expected), 1000);
  struct Case {
    const char* name;
    MeshId mesh;
    Vec3 scale;
  } cases[] = {
      {"wound inward", inwardBox, Vec3(1)},
      {"mirrored", outwardBox, Vec3(-1, 1, 1)},
      {"wound inward, mirrored", inwardBox, Vec3(1, 1, -1)},
      {"wound both ways", mixedBox, Vec3(1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Picture pic = draw(c.mesh, c.scale, camera);
    ASSERT_EQ(pic.rgb.size(), expected.rgb.size());
    double diff = 0;
    for (size_t i = 0; i < pic.rgb.size(); ++i) diff += std::abs(pic.rgb[i] - expected.rgb[i]);
    EXPECT_LT(diff / static_cast<double>(pic.rgb.size()), 0.5);
  }
  // The plane faces up: from above it covers part of the view, from below nothing.
  const MeshId plane = renderer_->uploadMesh(makePlane(4, 1), "plane");
  EXPECT_GT(covered(draw(plane, Vec3(1), Vec3(3, 3, -3))), 1000);
  EXPECT_EQ(covered(draw(plane, Vec3(1), Vec3(3, -3, -3))), 0);
}

// A mesh with a coarser stand-in draws the stand-in where it shows small on screen, and in the
// shadow map wherever it is.
TEST_F(RendererOffscreen, AMeshShownSmallDrawsItsCoarserStandIn) {
  const MeshId fine = renderer_->uploadMesh(makeSphere(0.5f, 32, 20), "fine");
  const MeshId coarse = renderer_->uploadMesh(makeSphere(0.5f, 8, 6), "coarse");
  renderer_->setCoarserMesh(fine, coarse);
  const int64_t fineTriangles = 32 * 20 * 2, coarseTriangles = 8 * 6 * 2;
  // The triangles drawn for the 1 m ball at this distance in a view 360 pixels high.
  auto triangles = [&](float distance, bool shadows) {
    RenderList list;
    list.camera.position = {0, 1, -distance};
    list.camera.fovY = 60;
    list.sun.shadows = shadows;
    MeshInstance& ball = list.meshes.emplace_back();
    ball.mesh = fine;
    ball.model = glm::translate(Mat4(1), Vec3(0, 1, 0));
    ball.color = {1, 1, 1, 1};
    renderer_->render(list, 640, 360);
    return renderer_->stats().triangles;
  };
  // A software rasteriser draws the opaque meshes twice (depth first): count in whole views.
  const int64_t near = triangles(4, false);
  ASSERT_GT(near, 0);
  ASSERT_EQ(near % fineTriangles, 0);
  const int64_t views = near / fineTriangles;
  EXPECT_EQ(triangles(40, false), views * coarseTriangles);
  EXPECT_EQ(triangles(4, true), near + coarseTriangles);
  EXPECT_EQ(triangles(40, true), (views + 1) * coarseTriangles);
}

// The lamp of the test scene lights the road and the wall it stands by, lit per pixel or per
// vertex; meshes out of its reach draw without the lights' loop and look just as without the lamp.
TEST_F(RendererOffscreen, APointLightLightsWhatItReachesAndNothingElse) {
  for (bool pixelLighting : {true, false}) {
    SCOPED_TRACE(pixelLighting ? "per pixel" : "per vertex");
    platform::GraphicsSettings g = platform::GraphicsSettings::preset(platform::Quality::Low);
    g.pixelLighting = pixelLighting;
    const Picture lit = drawTestScene(g, true), unlit = drawTestScene(g, false);
    ASSERT_EQ(lit.rgb.size(), unlit.rgb.size());
    ASSERT_FALSE(lit.rgb.empty());
    // The lamp stands by the wall at the right of the street; the low orange block at the left,
    // left of x = 170, lies out of its reach.
    int brighter = 0, changedFarLeft = 0;
    for (int y = 0; y < lit.height; ++y)
      for (int x = 0; x < lit.width; ++x) {
        const uint8_t *a = lit.at(x, y), *b = unlit.at(x, y);
        const int gain = (a[0] + a[1] + a[2]) - (b[0] + b[1] + b[2]);
        if (gain > 15) ++brighter;
        if (x < 170 && gain != 0) ++changedFarLeft;
      }
    EXPECT_GT(brighter, 1500);
    EXPECT_EQ(changedFarLeft, 0);
  }
}

// Several lights along the road, lit per pixel or per vertex: each adds its own pool (a variant
// per count of lights, the ones past one linked when first drawn); two lights at one spot with
// one reach light as one of their summed colour, which is how they are handed on, and lit per
// vertex so do two close together.
TEST_F(RendererOffscreen, EachPointLightAddsItsPoolAndLightsTogetherAddUp) {
  for (bool pixelLighting : {true, false}) {
    SCOPED_TRACE(pixelLighting ? "per pixel" : "per vertex");
    useLowPreset(pixelLighting);
    auto draw = [&](const std::vector<PointLight>& lights) { return drawTestSceneLitBy(lights); };
    // The pixels of a brighter than those of b, each counted where `within` is brighter than
    // `than` too (or everywhere without them).
    auto brighterPixels = [](const Picture& a, const Picture& b, const Picture* within = nullptr,
                             const Picture* than = nullptr) {
      auto gain = [](const Picture& x, const Picture& y, size_t i) {
        return (x.rgb[i] + x.rgb[i + 1] + x.rgb[i + 2]) - (y.rgb[i] + y.rgb[i + 1] + y.rgb[i + 2]);
      };
      int n = 0;
      for (size_t i = 0; i + 2 < a.rgb.size() && i + 2 < b.rgb.size(); i += 3)
        n += gain(a, b, i) > 15 && (!within || gain(*within, *than, i) > 15);
      return n;
    };
    // Eight metres apart with a reach of five: the pools do not meet.
    const std::vector<PointLight> row = {{{-26, 1.5f, 10}, {1, 0.8f, 0.5f, 1}, 5, 3},
                                         {{-18, 1.5f, 10}, {0.5f, 1, 0.6f, 1}, 5, 3},
                                         {{-10, 1.5f, 10}, {0.6f, 0.7f, 1, 1}, 5, 3}};
    const Picture all = draw(row), none = draw({});
    for (size_t k = 0; k < row.size(); ++k) {
      SCOPED_TRACE("light " + std::to_string(k));
      std::vector<PointLight> others = row;
      others.erase(others.begin() + static_cast<std::ptrdiff_t>(k));
      const Picture alone = draw({row[k]});
      // What the light adds among the others lies in its own pool.
      EXPECT_GT(brighterPixels(all, draw(others), &alone, &none), 200);
    }

    const Vec3 spot{-20, 2.5f, 7.5f};
    const Picture red = draw({{spot, {1, 0, 0, 1}, 8, 3}});
    const Picture redAndBlue = draw({{spot, {1, 0, 0, 1}, 8, 3}, {spot, {0, 0, 1, 1}, 8, 3}});
    const Picture magenta = draw({{spot, {1, 0, 1, 1}, 8, 3}});
    EXPECT_GT(brighterPixels(redAndBlue, red), 1000);
    EXPECT_TRUE(redAndBlue.rgb == magenta.rgb);

    // Lit per vertex, two lights a metre apart with a reach of eight light as one between them;
    // per pixel, or three metres apart, each keeps its own spot.
    auto pair = [&](float apart) {
      return draw({{spot + Vec3(apart * 0.5f, 0, 0), {1, 0.6f, 0.3f, 1}, 8, 2},
                   {spot - Vec3(apart * 0.5f, 0, 0), {1, 0.6f, 0.3f, 1}, 8, 2}});
    };
    // The centre comes out of a weighted mean: a rounding's worth of a shade may differ.
    const Picture between = draw({{spot, {1, 0.6f, 0.3f, 1}, 8, 4}});
    EXPECT_EQ(sameButRounding(pair(1), between), !pixelLighting);
    EXPECT_FALSE(sameButRounding(pair(3), between));
  }
}

// A point-lit mesh that shows beyond its lights' pools on screen (the road) draws their loop only
// round them and the rest without; the picture is the one drawn whole, which a faint light at the
// eye, its reach taking in the whole view, makes the renderer draw.
TEST_F(RendererOffscreen, AMeshLitInPartsLooksAsLitWhole) {
  struct Case {
    const char* name;
    Vec3 at;
    float reach;
    bool split;
  };
  const Case cases[] = {
      {"a pool ahead", {-26, 1.5f, 10}, 5, true},       // wholly in front of the eye
      {"the lamp by the wall", {-20, 2.5f, 7.5f}, 8, true},
      {"a pool beside the eye", {-36, 1.5f, 13}, 5, false},  // across the near plane: the eye's side of it
      {"round the eye", {-35, 4, 9}, 5, false},
  };
  // The order the lights' terms add up in may round a shade differently.
  for (bool pixelLighting : {true, false}) {
    useLowPreset(pixelLighting);
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(pixelLighting ? "per pixel, " : "per vertex, ") + c.name);
      RenderList list;
      testing::fillTestScene(list, meshes_);
      list.overlay.clear();
      list.pointLights = {{c.at, {1, 0.7f, 0.4f, 1}, c.reach, 3}};
      const Picture parts = drawAndRead(list, 640, 360);
      const int partCalls = renderer_->stats().drawCalls;
      list.pointLights.push_back({list.camera.position, {1, 1, 1, 1}, 2, 1e-4f});
      const Picture whole = drawAndRead(list, 640, 360);
      EXPECT_TRUE(sameButRounding(parts, whole));
      EXPECT_EQ(partCalls > renderer_->stats().drawCalls, c.split);
    }
  }
}

// Lit per vertex a pixel takes three point lights at most: of six along the road, the three nearest
// the eye keep their pools and the far ones, out of their reach, go. Lit per pixel all six light.
TEST_F(RendererOffscreen, LitPerVertexOnlyTheLightsThatShowMostAreKept) {
  std::vector<PointLight> near, all;
  for (float x : {-26.0f, -18.0f, -10.0f}) near.push_back({{x, 1.5f, 10}, {1, 0.8f, 0.5f, 1}, 5, 3});
  all = near;
  for (float x : {6.0f, 14.0f, 22.0f}) all.push_back({{x, 1.5f, 10}, {0.5f, 0.8f, 1, 1}, 3, 3});
  for (bool pixelLighting : {true, false}) {
    SCOPED_TRACE(pixelLighting ? "per pixel" : "per vertex");
    useLowPreset(pixelLighting);
    auto draw = [&](const std::vector<PointLight>& lights) { return drawTestSceneLitBy(lights); };
    const Picture three = draw(near), six = draw(all);
    EXPECT_EQ(renderer_->stats().pointLights, pixelLighting ? 6 : 3);
    EXPECT_EQ(three.rgb == six.rgb, !pixelLighting);
  }
}

TEST_F(RendererOffscreen, EveryPresetAndAScaledSceneDrawSteadyFramesWithoutAllocating) {
  platform::GraphicsSettings scaled = platform::GraphicsSettings::preset(platform::Quality::Low);
  scaled.renderScale = 67;
  for (const platform::GraphicsSettings& g :
       {platform::GraphicsSettings::preset(platform::Quality::Low), platform::GraphicsSettings::preset(platform::Quality::Medium),
        platform::GraphicsSettings::preset(platform::Quality::High), scaled}) {
    SCOPED_TRACE(g.renderScale);
    renderer_->setGraphics(g);
    RenderList list;
    for (int i = 0; i < 3; ++i) {
      testing::fillTestScene(list, meshes_, static_cast<float>(i));
      renderer_->render(list, 1280, 720);
    }
    shift::testing::AllocationCounter counter;
    for (int i = 3; i < 8; ++i) {
      testing::fillTestScene(list, meshes_, static_cast<float>(i));
      renderer_->render(list, 1280, 720);
    }
    EXPECT_EQ(counter.count(), 0u);
  }
}

TEST_F(RendererOffscreen, RefusesBrokenMeshesAndMissingImages) {
  MeshData empty;
  EXPECT_EQ(renderer_->uploadMesh(empty, "empty"), 0u);
  MeshData bad = makeBox();
  bad.indices.back() = 999;
  EXPECT_EQ(renderer_->uploadMesh(bad, "bad"), 0u);
  EXPECT_TRUE(platform::Log::contains("Mesh 'bad' has index 999"));
  EXPECT_EQ(renderer_->loadTexture("/nonexistent/sprite.png"), 0u);
  EXPECT_TRUE(platform::Log::contains("/nonexistent/sprite.png: cannot load the image"));
  // Unknown ids in the list are skipped, not a crash.
  RenderList list;
  list.meshes.push_back({.mesh = 77});
  list.addQuad({0, 0, 10, 10}, {1, 1, 1, 1}, 55);
  renderer_->render(list, 64, 64);
  EXPECT_EQ(renderer_->stats().meshesDrawn, 0);
}

TEST_F(RendererOffscreen, LiveFramesGoStraightToTheWindowAtEveryPreset) {
  renderer_->setLiveFrames(true);
  RenderList list;
  for (platform::Quality q : {platform::Quality::Low, platform::Quality::Medium, platform::Quality::High}) {
    SCOPED_TRACE(std::string(platform::qualityName(q)));
    renderer_->setGraphics(platform::GraphicsSettings::preset(q));
    // Three frames: the shadow map drawn, used again, drawn again.
    for (int i = 0; i < 3; ++i) {
      testing::fillTestScene(list, meshes_, static_cast<float>(i));
      renderer_->render(list, 640, 360);
    }
    // What the window holds before the swap: the sky at the top, and many colours.
    std::vector<uint8_t> pixels(640 * 360 * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadPixels(0, 0, 640, 360, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    auto at = [&](int x, int yFromTop) { return &pixels[(static_cast<size_t>(359 - yFromTop) * 640 + x) * 4]; };
    EXPECT_GT(at(320, 3)[2], at(320, 3)[0]) << "no sky at the top";
    std::set<uint32_t> colours;
    for (int y = 0; y < 360; y += 5)
      for (int x = 0; x < 640; x += 5) {
        const uint8_t* c = at(x, y);
        colours.insert(static_cast<uint32_t>(c[0]) << 16 | static_cast<uint32_t>(c[1]) << 8 | c[2]);
      }
    EXPECT_GT(colours.size(), 100u);
    EXPECT_GT(renderer_->stats().meshesDrawn, 20);
    window_->swap();
  }
  // A minimap view: on a software rasteriser drawn every other frame and shown again between;
  // the panel holds the same picture either way.
  {
    testing::fillTestScene(list, meshes_);
    ExtraView& view = list.views.emplace_back();
    view.viewport = {440, 20, 180, 120};
    view.position = {0, 60, 0};
    view.rotation = platform::math::lookRotation({0, -1, 0}, {0, 0, 1});
    view.orthoSize = 20;
    std::vector<uint8_t> panels[4];
    for (std::vector<uint8_t>& panel : panels) {
      renderer_->render(list, 640, 360);
      EXPECT_EQ(renderer_->stats().views, 1);
      panel.resize(180 * 120 * 4);
      glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
      glReadPixels(440, 360 - 20 - 120, 180, 120, GL_RGBA, GL_UNSIGNED_BYTE, panel.data());
      window_->swap();
    }
    for (int i = 1; i < 4; ++i) EXPECT_EQ(panels[i], panels[0]) << "frame " << i;
    std::set<uint32_t> colours;
    for (size_t i = 0; i < panels[0].size(); i += 4 * 7)
      colours.insert(static_cast<uint32_t>(panels[0][i]) << 16 | static_cast<uint32_t>(panels[0][i + 1]) << 8 |
                     panels[0][i + 2]);
    EXPECT_GT(colours.size(), 3u) << "the panel shows nothing of the scene";
  }
  // Nothing is kept for a picture.
  EXPECT_FALSE(renderer_->screenshot(tempPicture("live")));
  EXPECT_TRUE(platform::Log::contains("keeps no picture"));
  renderer_->setLiveFrames(false);
  renderer_->render(list, 640, 360);
  const std::string path = tempPicture("kept");
  EXPECT_TRUE(renderer_->screenshot(path));
  std::filesystem::remove(path);
}

TEST_F(RendererOffscreen, ScreenshotBeforeAnyFrameFails) {
  EXPECT_FALSE(renderer_->screenshot(tempPicture("none")));
}

}  // namespace
}  // namespace shift::app
