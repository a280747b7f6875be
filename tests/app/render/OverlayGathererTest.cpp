// What the gatherer adds over the game: the minimap's top view with its frame and icons, the
// advertising service's banner and sponsor card (and the window's clicks and Escape going to
// the card), the scene's own sky and fog from its settings; and all of it without allocating
// in steady frames.
#include <SDL.h>
#include <gtest/gtest.h>
#include <stb_image.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "app/Presentation.h"
#include "app/devices/VirtualPad.h"
#include "app/render/SceneGatherer.h"
#include "app/render/SceneLook.h"
#include "app/window/Window.h"
#include "platform/input/Input.h"
#include "platform/input/Screen.h"
#include "platform/kit/Minimap.h"
#include "platform/kit/MinimapMarker.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/services/Advertising.h"
#include "support/AllocationCounter.h"
#include "support/TestEngine.h"

namespace shift::app {
namespace {
namespace pf = shift::platform;

// A text item holds only an offset and a length into list.chars, which all the list's texts share.
// The view points into that buffer, so it holds good only until the list is gathered again.
std::string_view textOf(const RenderList& list, const OverlayItem& item) {
  return std::string_view(list.chars).substr(item.textFirst, item.textLength);
}
// Matches the whole text, not a part: "Shift City" does not find a longer line that begins with
// it, which is why the banner's text is looked for with starts_with instead.
bool hasText(const RenderList& list, std::string_view text) {
  return std::any_of(list.overlay.begin(), list.overlay.end(), [&](const OverlayItem& i) {
    return i.kind == OverlayItem::Kind::Text && textOf(list, i) == text;
  });
}
// Gives the first match in drawing order, or nullptr. The pointer goes into list.overlay, so use
// it before the next gather.
const OverlayItem* findText(const RenderList& list, std::string_view text) {
  for (const OverlayItem& i : list.overlay)
    if (i.kind == OverlayItem::Kind::Text && textOf(list, i) == text) return &i;
  return nullptr;
}

// Joins a simulated scene to a real offscreen window and renderer. A case builds objects and
// advertising state, gathers them into list_, and then checks the list itself, the renderer's
// counts or the saved picture.
class OverlayGathererTest : public shift::testing::EngineTest {
 protected:
  void SetUp() override {
    // Must come before Window::open, as opening offscreen sets this variable for the whole
    // process. If it was unset, savedDriver_ stays empty and TearDown unsets it again.
    if (const char* v = std::getenv("SDL_VIDEODRIVER")) savedDriver_ = v;
    std::string error;
    WindowSettings ws;
    ws.offscreen = true;
    window_ = Window::open(ws, error);
    ASSERT_TRUE(window_) << error;
    renderer_ = Renderer::create({}, error);
    ASSERT_TRUE(renderer_) << error;
    gatherer_ = std::make_unique<SceneGatherer>(*renderer_, SHIFT_SOURCE_DIR "/content");
    // The same size that the minimap, card and banner cases pass to gather, so fractions of the
    // screen and pixels of the frame agree.
    pf::Screen::setSize(1280, 720);
    // The service is one instance for the whole process: a card or banner left by an earlier case
    // would turn up in this one's overlay.
    ads().reset();
    ads().setPolicy(pf::AdPolicy::Watch);
    ads().setInteractive(true);  // the card waits for the clicks
  }
  // GoogleTest runs this even when an ASSERT in SetUp has failed, so it must not use window_,
  // renderer_ or gatherer_, which may still be null.
  void TearDown() override {
    ads().reset();
    ads().setInteractive(false);
    if (savedDriver_.empty())
      unsetenv("SDL_VIDEODRIVER");
    else
      setenv("SDL_VIDEODRIVER", savedDriver_.c_str(), 1);
  }
  static pf::AdvertisingService& ads() { return pf::AdvertisingService::instance(); }

  // Hands back the renderer so that the caller can set meshScale. The size goes on the mesh and
  // leaves the object's transform unscaled.
  pf::MeshRenderer& addBox(const char* name, Vec3 position, Color color = {1, 1, 1, 1}) {
    pf::SceneObject& o = scene().createObject(name);
    o.transform().setPosition(position);
    auto& r = o.addComponent<pf::MeshRenderer>();
    r.mesh = "box";
    r.setAllMaterialsColor(color);
    return r;
  }
  pf::MinimapMarker& addMarker(const char* name, Vec3 position, const char* icon) {
    pf::SceneObject& o = scene().createObject(name);
    o.transform().setPosition(position);
    auto& m = o.addComponent<pf::MinimapMarker>();
    m.icon = icon;
    return m;
  }
  // A street seen from behind a car, with a minimap over the car: a marker in view, one far
  // east (pinned to the panel's edge) and a hidden one.
  pf::Minimap& buildStreet() {
    pf::SceneObject& cam = scene().createObject("Main Camera");
    // The position comes before lookAt, which turns the camera from where it stands at that
    // moment.
    cam.transform().setPosition({0, 4, -12});
    cam.transform().lookAt({0, 0, 0});
    cam.addComponent<pf::Camera>();
    addBox("Ground", {0, -0.5f, 0}, {0.33f, 0.42f, 0.33f, 1}).meshScale = {80, 1, 80};
    addBox("Road", {0, 0.01f, 0}, {0.2f, 0.2f, 0.22f, 1}).meshScale = {6, 0.02f, 80};
    // The blocks alternate sides and step 6 along z: i = 0 gives x = -8, z = -15, i = 1 gives x =
    // 8, z = -9, and i = 5 ends at x = 8, z = 15.
    for (int i = 0; i < 6; ++i)
      addBox("Block", {i % 2 ? 8.0f : -8.0f, 2, -15.0f + 6 * static_cast<float>(i)}, {0.8f, 0.6f, 0.4f, 1})
          .meshScale = {5, 4, 4};
    pf::MeshRenderer& car = addBox("Car", {0, 0.5f, 0}, {0.1f, 0.3f, 0.8f, 1});
    car.meshScale = {2, 1, 4};
    // The order of creation matters: the first minimap case expects this marker's icon at index 0
    // and the far one's at index 1.
    addMarker("Pickup", {10, 0, 10}, "marker");
    addMarker("Far", {500, 0, 0}, "marker");
    addMarker("Secret", {-5, 0, 5}, "marker").Hide();
    pf::SceneObject& holder = scene().createObject("Minimap");
    auto& map = holder.addComponent<pf::Minimap>();
    map.orthographicSize = 30;
    map.setTarget(&car.object());
    // Lets the engine run the new components before the caller gathers, as the callers read the
    // map's view straight away.
    frames(2);
    return map;
  }
  // Picks icons by texture and by the clipped flag, in drawing order. The pointers go into
  // list_.overlay and are stale after the next gather.
  std::vector<const OverlayItem*> iconsWith(TextureId texture) const {
    std::vector<const OverlayItem*> out;
    for (const OverlayItem& i : list_.overlay)
      if (i.kind == OverlayItem::Kind::Quad && i.texture == texture && i.clipped) out.push_back(&i);
    return out;
  }

  std::string savedDriver_;
  // The order of these members matters: they are destroyed from the last to the first, so the
  // gatherer goes before the renderer it refers to, and the window, with the GL context the
  // renderer needs, goes last.
  std::unique_ptr<Window> window_;
  std::unique_ptr<Renderer> renderer_;
  std::unique_ptr<SceneGatherer> gatherer_;
  // Reused from gather to gather so that its buffers keep their capacity; the case on steady
  // frames depends on that.
  RenderList list_;
};

TEST_F(OverlayGathererTest, AMinimapAddsItsTopViewInItsPanelWithItsIcons) {
  pf::Minimap& map = buildStreet();
  gatherer_->gather(scene(), list_, 1280, 720);
  ASSERT_EQ(list_.views.size(), 1u);
  const ExtraView& v = list_.views[0];
  // viewRect 0.74, 0.62, 0.24, 0.36 (y up) in a 1280 x 720 frame (y down).
  EXPECT_NEAR(v.viewport.x, 0.74f * 1280, 0.01f);
  // The panel's top edge is what remains above it: 1 - 0.62 - 0.36 = 0.02 of 720, or 14.4 pixels
  // down. The panel is 307.2 wide and 259.2 high.
  EXPECT_NEAR(v.viewport.y, (1 - 0.62f - 0.36f) * 720, 0.01f);
  EXPECT_NEAR(v.viewport.w, 0.24f * 1280, 0.01f);
  EXPECT_NEAR(v.viewport.h, 0.36f * 720, 0.01f);
  EXPECT_FLOAT_EQ(v.orthoSize, 30);
  // The view stands map.height above its target, and the car's centre is at y = 0.5.
  EXPECT_EQ(v.position, Vec3(0, 0.5f + map.height, 0));
  EXPECT_EQ(v.rotation, map.viewRotation());

  // The marker in view sits where worldToPanel puts it; the far one is pinned inside the east
  // edge; the hidden one is not drawn; the car's arrow is at the centre.
  const std::vector<const OverlayItem*> markers = iconsWith(gatherer_->iconFor("marker"));
  ASSERT_EQ(markers.size(), 2u);
  const Vec2 p = map.worldToPanel({10, 0, 10});
  const Rect& panel = v.viewport;
  // worldToPanel answers in fractions of the panel with y up, so only y is turned over on the way
  // to pixels.
  EXPECT_NEAR(markers[0]->pivot.x, panel.x + p.x * panel.w, 0.01f);
  EXPECT_NEAR(markers[0]->pivot.y, panel.y + (1 - p.y) * panel.h, 0.01f);
  // The icon's right edge, not its centre, meets the panel's edge, so a pinned icon shows whole
  // instead of being half clipped away.
  EXPECT_NEAR(markers[1]->rect.x + markers[1]->rect.w, panel.x + panel.w, 0.01f);
  const std::vector<const OverlayItem*> arrows = iconsWith(gatherer_->iconFor("arrow"));
  ASSERT_EQ(arrows.size(), 1u);
  EXPECT_NEAR(arrows[0]->pivot.x, panel.x + panel.w * 0.5f, 0.01f);
  EXPECT_NEAR(arrows[0]->pivot.y, panel.y + panel.h * 0.5f, 0.01f);
  // Compared byte for byte: the clip has to be the very rectangle of the view, and one that
  // differs by a rounding fails.
  for (const OverlayItem* icon : markers) EXPECT_EQ(std::memcmp(&icon->clip, &panel, sizeof(Rect)), 0);

  renderer_->render(list_, 1280, 720);
  EXPECT_EQ(renderer_->stats().views, 1);
  EXPECT_GT(renderer_->stats().viewMeshesDrawn, 3);
  if (const char* dir = std::getenv("SHIFT_TEST_PICTURES")) renderer_->screenshot(std::string(dir) + "/minimap.png");
}

// Each case turns one thing off and the loop then puts all four back, so no case leans on the one
// before. The last gather shows that the map really does come back.
TEST_F(OverlayGathererTest, MinimapsOffThePanelAddNoView) {
  struct Case {
    const char* name;
    // A plain function pointer, so the lambdas below cannot capture anything; they get the map as
    // their argument.
    void (*change)(pf::Minimap&);
  };
  const Case cases[] = {
      {"not rendering to its panel", [](pf::Minimap& m) { m.renderToPanel = false; }},
      {"disabled", [](pf::Minimap& m) { m.setEnabled(false); }},
      {"on an inactive object", [](pf::Minimap& m) { m.object().setActive(false); }},
      {"with an empty panel", [](pf::Minimap& m) { m.viewRect = {0.5f, 0.5f, 0, 0.2f}; }},
  };
  pf::Minimap& map = buildStreet();
  for (const Case& c : cases) {
    c.change(map);
    gatherer_->gather(scene(), list_, 1280, 720);
    EXPECT_TRUE(list_.views.empty()) << c.name;
    EXPECT_TRUE(iconsWith(gatherer_->iconFor("marker")).empty()) << c.name;
    map.renderToPanel = true;
    map.setEnabled(true);
    map.object().setActive(true);
    // The default comes from a fresh Minimap rather than from numbers repeated here, so it follows
    // a change of the default.
    map.viewRect = pf::Minimap().viewRect;
  }
  gatherer_->gather(scene(), list_, 1280, 720);
  EXPECT_EQ(list_.views.size(), 1u);
}

struct CardCase {
  const char* name;
  bool video;
  float elapsed;           // real seconds run before the frame
  const char* button;      // the label on the button; nullptr: no button yet
  // Whole seconds as text: an interstitial just up says 3, after 1.2 seconds it says 2, and long
  // after its end it stays at 0 and does not go negative.
  const char* secondsLeft;
};

// WithParamInterface adds the parameter to a fixture that is already a Test; TestWithParam would
// bring in a second Test base.
class SponsorCardTest : public OverlayGathererTest, public ::testing::WithParamInterface<CardCase> {};

TEST_P(SponsorCardTest, TheCardCoversTheGameWithItsButtonWhileShownAndIsGoneAfter) {
  const CardCase& c = GetParam();
  if (c.video)
    ads().showRewardedVideo([](bool, const std::string&) {});
  else
    ads().showInterstitial();
  ASSERT_TRUE(ads().card().shown);
  ads().advance(c.elapsed);
  buildStreet();
  gatherer_->gather(scene(), list_, 1280, 720);

  // First of the card: an opaque quad over the whole frame, drawn after everything else.
  const auto cover = std::find_if(list_.overlay.begin(), list_.overlay.end(), [](const OverlayItem& i) {
    // Only something that fills the frame matches, so the minimap's smaller quads are passed over.
    // Exact comparison works since the expected numbers are whole.
    return i.kind == OverlayItem::Kind::Quad && i.rect.x == 0 && i.rect.y == 0 && i.rect.w == 1280 && i.rect.h == 720;
  });
  ASSERT_NE(cover, list_.overlay.end());
  // Anything below full alpha would let the game show through the card.
  EXPECT_EQ(cover->color.a, 1);
  const auto index = static_cast<size_t>(cover - list_.overlay.begin());
  EXPECT_GT(index, 0u) << "the minimap's frame and icons come first, under the card";
  EXPECT_EQ(list_.sponsorCardFirst, index) << "the card's items are timed as its own pass from the cover on";
  for (const char* text : {"Shift City", "A word from Shift City", "seconds left"})
    EXPECT_TRUE(hasText(list_, text)) << text;
  EXPECT_TRUE(hasText(list_, c.secondsLeft));
  // Both labels are checked in each case, for absence as well as presence: an interstitial that is
  // over must show "Close" and no "Skip", and a video still counting must show neither.
  EXPECT_EQ(hasText(list_, "Skip"), c.button && std::string_view(c.button) == "Skip");
  EXPECT_EQ(hasText(list_, "Close"), c.button && std::string_view(c.button) == "Close");
  if (c.button) {
    const OverlayItem* label = findText(list_, c.button);
    ASSERT_NE(label, nullptr);
    // Packed as x, y, width and height in fractions of the screen with y up, so b.z is the width
    // and b.w the height. The top edge in pixels is therefore (1 - y - height) * 720.
    const Vec4 b = pf::SponsorCard::kButtonRect;
    EXPECT_NEAR(label->rect.x, b.x * 1280, 0.01f);
    EXPECT_NEAR(label->rect.y, (1 - b.y - b.w) * 720, 0.01f);
    EXPECT_NEAR(label->rect.w, b.z * 1280, 0.01f);
    // A click in the middle of the drawn button presses it.
    EXPECT_TRUE(ads().clickAt({(label->rect.x + label->rect.w * 0.5f) / 1280,
                               1 - (label->rect.y + label->rect.h * 0.5f) / 720}));
  } else {
    // With no button to click, the card is closed by leaving it, so that both branches reach the
    // checks below with the card gone.
    EXPECT_TRUE(ads().leave());
  }
  EXPECT_FALSE(ads().card().shown);
  gatherer_->gather(scene(), list_, 1280, 720);
  for (const char* text : {"A word from Shift City", "Skip", "Close", "seconds left"})
    EXPECT_FALSE(hasText(list_, text)) << text;
  // The list is the one that held the card, so gather must put this mark back; a stale index would
  // have later overlay items timed as the card's.
  EXPECT_EQ(list_.sponsorCardFirst, RenderList::kNoSponsorCard);
}

INSTANTIATE_TEST_SUITE_P(
    Cards, SponsorCardTest,
    ::testing::Values(CardCase{"InterstitialJustUp", false, 0, "Skip", "3"},
                      CardCase{"InterstitialPartWay", false, 1.2f, "Skip", "2"},
                      CardCase{"InterstitialOver", false, 5, "Close", "0"},
                      CardCase{"VideoCountingDown", true, 0.5f, nullptr, "5"},
                      CardCase{"VideoOver", true, 6, "Close", "0"}),
    [](const ::testing::TestParamInfo<CardCase>& p) { return std::string(p.param.name); });

// No minimap is built here, so the strip is the first overlay item. The standard banner is 320
// wide and centred: (1280 - 320) / 2 = 480. At the bottom the strip starts at 720 - 50 = 670.
TEST_F(OverlayGathererTest, TheBannerIsAStripFiftyPixelsHigh) {
  struct Case {
    pf::BannerPosition position;
    pf::BannerType type;
    Rect strip;
  };
  const Case cases[] = {
      {pf::BannerPosition::Top, pf::BannerType::Smart, {0, 0, 1280, 50}},
      {pf::BannerPosition::Top, pf::BannerType::Standard, {480, 0, 320, 50}},
      {pf::BannerPosition::Bottom, pf::BannerType::Smart, {0, 670, 1280, 50}},
  };
  for (const Case& c : cases) {
    // Called again without hiding the banner first: the new one takes the old one's place instead
    // of being added after it.
    ads().showBanner(c.position, c.type);
    gatherer_->gather(scene(), list_, 1280, 720);
    ASSERT_FALSE(list_.overlay.empty());
    const OverlayItem& strip = list_.overlay.front();
    EXPECT_EQ(std::memcmp(&strip.rect, &c.strip, sizeof(Rect)), 0)
        << strip.rect.x << " " << strip.rect.y << " " << strip.rect.w << " " << strip.rect.h;
    EXPECT_TRUE(std::any_of(list_.overlay.begin(), list_.overlay.end(), [&](const OverlayItem& i) {
      return i.kind == OverlayItem::Kind::Text && textOf(list_, i).starts_with("Shift City");
    }));
  }
  ads().hideBanner();
  gatherer_->gather(scene(), list_, 1280, 720);
  EXPECT_TRUE(list_.overlay.empty());
}

TEST_F(OverlayGathererTest, SteadyFramesWithACardABannerAndAMinimapAllocateNothing) {
  pf::Minimap& map = buildStreet();
  ads().showBanner(pf::BannerPosition::Top, pf::BannerType::Smart);
  ads().showRewardedVideo([](bool, const std::string&) {});
  pf::Transform& car = map.targetObject()->transform();
  auto frame = [&](int i) {
    // The car drives on and the countdown runs, so icons, view and seconds change every frame.
    car.setPosition({0, 0.5f, static_cast<float>(i) * 0.5f});
    // The engine's frames are not run in this loop, so the map has to be told to follow the car.
    map.refresh();
    ads().advance(0.4f);
    gatherer_->gather(scene(), list_, 1280, 720);
    renderer_->render(list_, 1280, 720);
  };
  // The first three frames may allocate while buffers grow to their working size; counting starts
  // after them.
  for (int i = 0; i < 3; ++i) frame(i);
  shift::testing::AllocationCounter counter;
  for (int i = 3; i < 13; ++i) frame(i);
  EXPECT_EQ(counter.count(), 0u);
  // Guards against an empty success: the zero counts only if the card was still up. Thirteen
  // frames of 0.4 make 5.2 seconds, and the card does not close by itself.
  ASSERT_TRUE(ads().card().shown);
  EXPECT_EQ(renderer_->stats().views, 1);
}

TEST_F(OverlayGathererTest, TheSponsorCardPictureShowsTheButtonOverADarkCard) {
  buildStreet();
  ads().showInterstitial();
  ads().advance(0.5f);
  gatherer_->gather(scene(), list_, 1280, 720);
  renderer_->render(list_, 1280, 720);
  const std::string path = (std::filesystem::temp_directory_path() / "shift-sponsor-card.png").string();
  ASSERT_TRUE(renderer_->screenshot(path));
  if (const char* dir = std::getenv("SHIFT_TEST_PICTURES")) renderer_->screenshot(std::string(dir) + "/sponsor-card.png");
  int w = 0, h = 0, n = 0;
  // The last argument asks for three channels whatever the file holds, so the step of 3 per pixel
  // below is right and n is not needed.
  unsigned char* px = stbi_load(path.c_str(), &w, &h, &n, 3);
  ASSERT_NE(px, nullptr);
  // Takes fractions with y up and turns them into a row counted from the top, as the picture is
  // stored. At 1280 x 720, (0.05, 0.2) is column 64 and about row 576.
  auto at = [&](float fx, float fyUp) {
    const int x = static_cast<int>(fx * static_cast<float>(w)), y = static_cast<int>((1 - fyUp) * static_cast<float>(h));
    return px + (static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 3;
  };
  const Vec4 b = pf::SponsorCard::kButtonRect;
  // Just inside the button's left edge, about 13 pixels in and at half its height, to sample its
  // fill rather than its label.
  const unsigned char* button = at(b.x + 0.01f, b.y + b.w * 0.5f);
  const unsigned char* card = at(0.05f, 0.2f);  // where the minimap and ground would otherwise show
  EXPECT_GT(button[0], 200);
  EXPECT_LT(card[0], 40);
  EXPECT_LT(card[1], 40);
  stbi_image_free(px);
  std::filesystem::remove(path);
}

struct LookCase {
  const char* name;
  const char* settings;
  const char* error;  // part of the one error expected; nullptr: none
  bool fog;
};

// Reading the settings needs neither a window nor an engine, so this does not use the fixture
// above.
class SceneLookTest : public ::testing::TestWithParam<LookCase> {};

TEST_P(SceneLookTest, SettingsSetSkyAndFogAndBadValuesAreNamed) {
  const LookCase& c = GetParam();
  std::vector<std::string> errors;
  // The path only names the scene in the messages; the settings come from the parsed text.
  const SceneLook look = readSceneLook(nlohmann::json::parse(c.settings), "scenes/Dusk.json", errors);
  // Checked for bad settings too: a refused fogEnd still leaves the fog on, while a bad fogColor
  // or fogDensity alone leaves it off.
  EXPECT_EQ(look.fog.enabled, c.fog);
  if (c.error) {
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("scenes/Dusk.json: settings"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find(c.error), std::string::npos) << errors[0];
  } else {
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty vector.
    EXPECT_TRUE(errors.empty()) << errors.front();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Looks, SceneLookTest,
    ::testing::Values(LookCase{"Nothing", R"({"purpose": "a demo"})", nullptr, false},
                      LookCase{"SkyOnly", R"({"skyTop": "#203050", "skyHorizon": [0.9, 0.6, 0.4]})", nullptr, false},
                      LookCase{"FogByDensity", R"({"fogColor": "#8090a0", "fogDensity": 0.02})", nullptr, true},
                      LookCase{"FogTurnedOff", R"({"fogColor": "#8090a0", "fog": false})", nullptr, false},
                      LookCase{"BadColour", R"({"skyTop": "blue"})", "settings/skyTop: is not a colour", false},
                      LookCase{"ColourOutOfRange", R"({"fogColor": [2, 0, 0]})", "settings/fogColor", false},
                      LookCase{"NegativeDensity", R"({"fogDensity": -1})", "settings/fogDensity", false},
                      LookCase{"EndBeforeStart", R"({"fogStart": 50, "fogEnd": 10})", "settings/fogEnd", true},
                      LookCase{"NotAnObject", R"([1, 2])", "settings: is not an object", false}),
    [](const ::testing::TestParamInfo<LookCase>& p) { return std::string(p.param.name); });

TEST_F(OverlayGathererTest, TheSceneLookReachesTheList) {
  std::vector<std::string> errors;
  gatherer_->setLook(readSceneLook(
      nlohmann::json::parse(R"({"skyTop": "#102040", "skyHorizon": "#e09060", "fogColor": "#e09060", "fogDensity": 0.01})"),
      "scenes/Dusk.json", errors));
  ASSERT_TRUE(errors.empty());
  gatherer_->gather(scene(), list_, 640, 360);
  // A colour byte becomes a fraction of 255: 0x40 is 64, about 0.251, and 0xe0 is 224, about
  // 0.878.
  EXPECT_NEAR(list_.sky.zenith.b, 0x40 / 255.0f, 1e-5f);
  EXPECT_NEAR(list_.sky.horizon.r, 0xe0 / 255.0f, 1e-5f);
  EXPECT_TRUE(list_.fog.enabled);
  EXPECT_FLOAT_EQ(list_.fog.start, 0);
  // The density has become a distance range: 0.01 gives an end of 300, which is 3 / 0.01.
  EXPECT_FLOAT_EQ(list_.fog.end, 300);
  // A look stays with the gatherer from one gather to the next, so an empty one is needed to bring
  // the defaults back.
  gatherer_->setLook({});
  gatherer_->gather(scene(), list_, 640, 360);
  EXPECT_FALSE(list_.fog.enabled);
  EXPECT_EQ(list_.sky.zenith, Sky{}.zenith);
}

// The window's events: with a card up, a click on its button presses it and Escape leaves it,
// and the game sees neither; without a card the same click reaches the game.
TEST_F(OverlayGathererTest, ClicksAndEscapeGoToTheCardNotTheGame) {
  Presentation show;
  Options options;
  options.content = SHIFT_SOURCE_DIR "/content";
  ASSERT_TRUE(show.open(options, true));
  show.devices = std::make_unique<Devices>();
  // The presentation opens a window of its own, so the click positions are scaled by that window's
  // size and not by the fixture's.
  const float w = static_cast<float>(show.window->width()), h = static_cast<float>(show.window->height());
  const Vec4 b = pf::SponsorCard::kButtonRect;
  // Builds a mouse event from fractions with y up, while SDL counts y from the top. SDL copies the
  // event into its queue, so a local one will do.
  auto push = [&](Uint32 type, float fx, float fyUp) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.which = 0;
    e.button.x = static_cast<Sint32>(fx * w);
    e.button.y = static_cast<Sint32>((1 - fyUp) * h);
    SDL_PushEvent(&e);
  };
  auto key = [&](Uint32 type) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = SDLK_ESCAPE;
    SDL_PushEvent(&e);
  };
  const float bx = b.x + b.z * 0.5f, by = b.y + b.w * 0.5f;

  ads().showInterstitial();
  push(SDL_MOUSEBUTTONDOWN, bx, by);
  ASSERT_TRUE(show.pumpEvents(engine));
  // The queue is pumped first and a frame run after, so the game's Input has had its chance to
  // show the click before it is checked.
  frames(1);
  EXPECT_FALSE(ads().card().shown) << "the click skipped the card";
  EXPECT_FALSE(pf::Input::getMouseButton(0)) << "the game saw the click";
  // The card is already gone by now, yet its click is not over: the release belongs to the press
  // the card took and must be kept from the game as well.
  push(SDL_MOUSEBUTTONUP, bx, by);
  show.pumpEvents(engine);
  frames(1);
  EXPECT_FALSE(pf::Input::getMouseButtonUp(0)) << "the game saw the release of the card's click";

  ads().showRewardedVideo([](bool, const std::string&) {});
  push(SDL_MOUSEBUTTONDOWN, bx, by);  // no button on a video yet: nothing happens, and not in the game
  key(SDL_KEYDOWN);
  show.pumpEvents(engine);
  frames(1);
  EXPECT_FALSE(ads().card().shown) << "Escape left the card";
  EXPECT_FALSE(pf::Input::getMouseButton(0));
  EXPECT_FALSE(pf::Input::getKey(pf::KeyCode::Escape));
  // Lets go of both the button and the key, so that the next press starts with nothing held.
  push(SDL_MOUSEBUTTONUP, bx, by);
  key(SDL_KEYUP);
  show.pumpEvents(engine);
  frames(1);

  push(SDL_MOUSEBUTTONDOWN, bx, by);
  show.pumpEvents(engine);
  frames(1);
  EXPECT_TRUE(pf::Input::getMouseButton(0)) << "without a card the click is the game's";
  push(SDL_MOUSEBUTTONUP, bx, by);
  show.pumpEvents(engine);
  frames(1);
}

// A pad works the card too: the east button leaves a video, the south button skips an
// interstitial, and the game sees neither press; without a card the press is the game's.
TEST_F(OverlayGathererTest, ThePadLeavesOrSkipsTheCardAndTheGameSeesNoPress) {
  Presentation show;
  Options options;
  options.content = SHIFT_SOURCE_DIR "/content";
  ASSERT_TRUE(show.open(options, true));
  show.devices = std::make_unique<Devices>(true);
  // Without the subsystem no pad could be seen, so the case is skipped rather than failed.
  if (!show.devices->running()) GTEST_SKIP() << "no game-controller subsystem here";
  VirtualPad pad;
  std::string error;
  ASSERT_TRUE(pad.plug(error)) << error;
  // The new pad is announced through SDL's events, so they are pumped before the game can find it
  // connected.
  show.pumpEvents(engine);
  frames(1);
  ASSERT_TRUE(pf::Input::gamepadConnected());
  // An ASSERT in a lambda leaves only the lambda: after a failed press the case is marked as
  // failed but runs on.
  auto press = [&](SDL_GameControllerButton b, bool down) {
    ASSERT_TRUE(pad.setButton(b, down, error)) << error;
    show.pumpEvents(engine);
    frames(1);
  };
  ads().showRewardedVideo([](bool, const std::string&) {});
  press(SDL_CONTROLLER_BUTTON_B, true);
  EXPECT_FALSE(ads().card().shown) << "east left the video";
  EXPECT_FALSE(pf::Input::gamepadButton(pf::GamepadButton::East)) << "the game saw the press";
  press(SDL_CONTROLLER_BUTTON_B, false);
  ads().showInterstitial();
  // No time has been advanced since the interstitial came up: it can be skipped at once, unlike
  // the video.
  press(SDL_CONTROLLER_BUTTON_A, true);
  EXPECT_FALSE(ads().card().shown) << "south skipped the interstitial";
  EXPECT_FALSE(pf::Input::gamepadButton(pf::GamepadButton::South));
  // Without this release the next line would not be a new press, and the last check needs one made
  // with no card up.
  press(SDL_CONTROLLER_BUTTON_A, false);
  press(SDL_CONTROLLER_BUTTON_A, true);
  EXPECT_TRUE(pf::Input::gamepadButton(pf::GamepadButton::South)) << "without a card the press is the game's";
  press(SDL_CONTROLLER_BUTTON_A, false);
}

}  // namespace
}  // namespace shift::app
