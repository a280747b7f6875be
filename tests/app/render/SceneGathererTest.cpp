// The gatherer turns a scene's render state into a render list: the active camera and
// lights, active mesh renderers with their materials, particles, lines, the retained UI
// and the immediate-mode GUI; then the renderer draws it without allocating.
#include "app/render/SceneGatherer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "app/window/Window.h"
#include "platform/effects/LineRenderer.h"
#include "platform/effects/ParticleSystem.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Gui.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "support/AllocationCounter.h"
#include "support/TestEngine.h"

namespace shift::app {
namespace {
namespace pf = shift::platform;

// Each test gets its own window, renderer and gatherer. A test fills the engine's scene, lets
// frames run, then gathers into list_ and checks the entries. Sizes passed to gather are pixels,
// so the overlay checks depend on 1280 x 720.
class SceneGathererTest : public shift::testing::EngineTest {
 protected:
  void SetUp() override {
    // Copied into a string before the window opens, because a pointer from getenv may not survive
    // a later setenv. An unset variable leaves savedDriver_ empty, which TearDown takes as the
    // sign to unset it again.
    if (const char* v = std::getenv("SDL_VIDEODRIVER")) savedDriver_ = v;
    std::string error;
    WindowSettings ws;
    ws.offscreen = true;
    window_ = Window::open(ws, error);
    ASSERT_TRUE(window_) << error;
    renderer_ = Renderer::create({}, error);
    ASSERT_TRUE(renderer_) << error;
    gatherer_ = std::make_unique<SceneGatherer>(*renderer_, SHIFT_SOURCE_DIR "/content");
  }
  void TearDown() override {
    if (savedDriver_.empty())
      unsetenv("SDL_VIDEODRIVER");
    else
      setenv("SDL_VIDEODRIVER", savedDriver_.c_str(), 1);
  }

  pf::MeshRenderer& addBox(const char* name, Vec3 position, Color color = {1, 1, 1, 1}) {
    pf::SceneObject& o = scene().createObject(name);
    o.transform().setPosition(position);
    auto& r = o.addComponent<pf::MeshRenderer>();
    r.mesh = "box";
    r.setAllMaterialsColor(color);
    return r;
  }
  // The position is an offset with y up, while the gathered overlay has y down, so {0, -300} lands
  // below the middle of the screen.
  pf::RectTransform& addElement(pf::SceneObject& parent, const char* name, Vec2 size, Vec2 position) {
    pf::SceneObject& o = scene().createObject(name, &parent);
    auto& rt = o.addComponent<pf::RectTransform>();
    rt.sizeDelta = size;
    rt.anchoredPosition = position;
    return rt;
  }
  // A street: camera, sun, lamp, three boxes (one red), a hidden and a disabled box, sparks,
  // a line, and a canvas with a half-filled bar and a label.
  void buildScene() {
    pf::SceneObject& cam = scene().createObject("Main Camera");
    cam.transform().setPosition({0, 3, -10});
    // lookAt needs the final position, so it follows setPosition.
    cam.transform().lookAt({0, 0.5f, 0});
    cam.addComponent<pf::Camera>().fieldOfView = 50;
    pf::SceneObject& sun = scene().createObject("Sun");
    sun.transform().setEulerAngles({50, 30, 0});
    auto& light = sun.addComponent<pf::Light>();
    light.type = pf::LightType::Directional;
    light.shadows = true;
    pf::SceneObject& lamp = scene().createObject("Lamp");
    lamp.transform().setPosition({2, 2, 0});
    // The type stays at its default, which the first test expects to arrive as a point light.
    lamp.addComponent<pf::Light>().color = {1, 0.8f, 0.5f, 1};

    // Creation order matters: the first test reads Ground as meshes[0] and Left as meshes[1].
    addBox("Ground", {0, -0.5f, 0}, {0.33f, 0.4f, 0.33f, 1}).meshScale = {30, 1, 30};
    addBox("Left", {-2, 0.5f, 0}, {1, 0, 0, 1});
    addBox("Right", {2, 0.5f, 0});
    // Hidden switches off the whole object, Off only its renderer, so both ways of leaving a mesh
    // out are covered.
    addBox("Hidden", {0, 0.5f, 3}).object().setActive(false);
    addBox("Off", {0, 0.5f, 4}).setEnabled(false);

    pf::SceneObject& sparks = scene().createObject("Sparks");
    auto& ps = sparks.addComponent<pf::ParticleSystem>();
    // With no emission over time and no start on awake, the explicit Emit is the only source of
    // particles and their number is exact.
    ps.rateOverTime = 0;
    ps.startSpeed = 0;
    ps.playOnAwake = false;
    pf::SceneObject& wire = scene().createObject("Wire");
    auto& line = wire.addComponent<pf::LineRenderer>();
    // The count makes room for the points, so it is set before them.
    line.setPositionCount(3);
    line.setPosition(0, {-3, 0.1f, -1});
    line.setPosition(1, {0, 0.1f, -1});
    line.setPosition(2, {3, 0.1f, -1});

    pf::SceneObject& canvas = scene().createObject("Canvas");
    canvas.addComponent<pf::RectTransform>();
    canvas.addComponent<pf::Canvas>();
    auto& bar = addElement(canvas, "Bar", {400, 40}, {0, -300});
    auto& image = bar.object().addComponent<pf::Image>();
    image.color = {0.2f, 0.8f, 0.3f, 1};
    image.fillMethod = pf::Image::FillMethod::Horizontal;
    image.setFillAmount(0.5f);
    auto& label = addElement(canvas, "Label", {400, 60}, {0, 300});
    auto& text = label.object().addComponent<pf::Text>();
    text.text = "Hello street";
    text.fontSize = 32;
    text.alignment = pf::TextAnchor::MiddleCenter;
    frames(2);
    // Emitted after the frames have run, so no simulated time passes before gathering and all five
    // particles are still there.
    ps.Emit(5);
  }
  static bool hasText(const RenderList& list, std::string_view text) {
    return std::any_of(list.overlay.begin(), list.overlay.end(), [&](const OverlayItem& i) {
      // Text items hold no characters themselves, only a start and length into the list's shared
      // buffer. The whole run must match, not just a part of it.
      return i.kind == OverlayItem::Kind::Text && std::string_view(list.chars).substr(i.textFirst, i.textLength) == text;
    });
  }

  std::string savedDriver_;
  // Members are destroyed in reverse order, so the gatherer goes before the renderer it was built
  // on, and the renderer before its window.
  std::unique_ptr<Window> window_;
  std::unique_ptr<Renderer> renderer_;
  std::unique_ptr<SceneGatherer> gatherer_;
  // Reused by every gather within a test, so storage grown in early frames can serve later ones.
  RenderList list_;
};

TEST_F(SceneGathererTest, ListsWhatTheSceneShows) {
  buildScene();
  gatherer_->gather(scene(), list_, 1280, 720);

  EXPECT_FLOAT_EQ(list_.camera.fovY, 50);
  EXPECT_NEAR(glm::distance(list_.camera.position, Vec3(0, 3, -10)), 0, 1e-4f);
  EXPECT_TRUE(list_.sun.enabled);
  EXPECT_TRUE(list_.sun.shadows);
  EXPECT_NEAR(glm::distance(list_.sun.direction, scene().find("Sun")->transform().forward()), 0, 1e-4f);
  ASSERT_EQ(list_.pointLights.size(), 1u);
  EXPECT_NEAR(list_.pointLights[0].position.x, 2, 1e-4f);

  ASSERT_EQ(list_.meshes.size(), 3u) << "the inactive and the disabled box are left out";
  EXPECT_EQ(list_.meshes[0].mesh, list_.meshes[1].mesh) << "one library mesh is uploaded once";
  EXPECT_EQ(list_.meshes[1].color, (Color{1, 0, 0, 1}));
  // The first matrix element equals the x scale only because Ground is not rotated.
  EXPECT_NEAR(list_.meshes[0].model[0][0], 30, 1e-4f) << "mesh scale is part of the world matrix";

  ASSERT_EQ(list_.particleBatches.size(), 1u);
  EXPECT_EQ(list_.particleBatches[0].count, 5u);
  // Three points joined in a row give two segments.
  EXPECT_EQ(list_.lines.size(), 2u);

  // The bar is half filled from the left: a 200 x 40 quad starting at the bar's left edge,
  // y-down, near the bottom of the screen.
  auto bar = std::find_if(list_.overlay.begin(), list_.overlay.end(), [](const OverlayItem& i) {
    // The bar's green is 0.8, and asking for a quad keeps the white label text out.
    return i.kind == OverlayItem::Kind::Quad && i.color.g > 0.7f;
  });
  ASSERT_NE(bar, list_.overlay.end());
  // The bar is centred at x = 640 and 400 wide, so its left edge is 640 - 200 = 440. Filling keeps
  // that edge and cuts the width to 400 * 0.5 = 200.
  EXPECT_NEAR(bar->rect.x, 440, 0.5f);
  EXPECT_NEAR(bar->rect.w, 200, 0.5f);
  EXPECT_NEAR(bar->rect.y, 360 + 300 - 20, 0.5f);
  // The texture range is cut along with the quad, so a half-filled image is cropped rather than
  // squeezed.
  EXPECT_NEAR(bar->uv.z, 0.5f, 1e-4f);
  EXPECT_TRUE(hasText(list_, "Hello street"));

  renderer_->render(list_, 1280, 720);
  EXPECT_EQ(renderer_->stats().meshesDrawn, 3);
  // SHIFT_TEST_PICTURES=DIR keeps the picture for a look.
  if (const char* dir = std::getenv("SHIFT_TEST_PICTURES")) renderer_->screenshot(std::string(dir) + "/gathered-scene.png");
}

TEST_F(SceneGathererTest, GuiCommandsDrawOnTopOfTheRetainedUi) {
  buildScene();
  pf::Gui::beginFrame();
  pf::Gui::box({20, 20, 200, 60}, "Paused");
  // Issued between the two commands, so the label is the one drawn turned.
  pf::Gui::rotateAroundPivot(90, {640, 360});
  pf::Gui::label({600, 350, 80, 20}, "Turned");
  pf::Gui::endFrame();
  gatherer_->gather(scene(), list_, 1280, 720);
  ASSERT_TRUE(hasText(list_, "Paused"));
  ASSERT_TRUE(hasText(list_, "Turned"));
  const OverlayItem& last = list_.overlay.back();
  EXPECT_NEAR(last.rotation, 90, 1e-3f);
  EXPECT_NEAR(last.pivot.x, 640, 1e-3f);
  // The GUI comes after the retained UI's label.
  auto pos = [&](std::string_view t) {
    // A text that is not found yields the list's size, so a missing "Hello street" fails the
    // comparison too.
    return std::find_if(list_.overlay.begin(), list_.overlay.end(), [&](const OverlayItem& i) {
      return i.kind == OverlayItem::Kind::Text && std::string_view(list_.chars).substr(i.textFirst, i.textLength) == t;
    }) - list_.overlay.begin();
  };
  EXPECT_LT(pos("Hello street"), pos("Paused"));
  // An empty frame replaces the commands, so they do not carry over into a later test.
  pf::Gui::beginFrame();
  pf::Gui::endFrame();
}

TEST_F(SceneGathererTest, ASceneWithoutCameraOrSunGetsTheDefaultView) {
  addBox("Lonely", {0, 0, 0});
  frames(1);
  gatherer_->gather(scene(), list_, 640, 360);
  EXPECT_FALSE(list_.sun.enabled);
  // Exact equality works here because the default is taken over without any arithmetic.
  EXPECT_EQ(list_.camera.position, CameraView{}.position);
  EXPECT_EQ(list_.meshes.size(), 1u);
}

TEST_F(SceneGathererTest, AMissingSpriteIsLoggedOnceAndDrawnFlat) {
  EXPECT_EQ(gatherer_->textureFor("no-such-sprite"), 0u);
  EXPECT_EQ(gatherer_->textureFor("no-such-sprite"), 0u);
  size_t lines = 0;
  // Each matching line adds one, so logging on both lookups would give 2.
  for (const std::string& l : pf::Log::lines()) lines += l.find("'no-such-sprite'") != std::string::npos;
  EXPECT_EQ(lines, 1u);
  EXPECT_EQ(gatherer_->textureFor(""), 0u);
}

TEST_F(SceneGathererTest, SteadyFramesOfGatherAndRenderAllocateNothing) {
  buildScene();
  // Warm-up frames let buffers grow and resources load before counting starts.
  for (int i = 0; i < 3; ++i) {
    gatherer_->gather(scene(), list_, 1280, 720);
    renderer_->render(list_, 1280, 720);
  }
  shift::testing::AllocationCounter counter;
  for (int i = 0; i < 10; ++i) {
    gatherer_->gather(scene(), list_, 1280, 720);
    renderer_->render(list_, 1280, 720);
  }
  EXPECT_EQ(counter.count(), 0u);
}

}  // namespace
}  // namespace shift::app
