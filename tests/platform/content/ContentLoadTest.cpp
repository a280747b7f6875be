// Good scene data: the example scene and template shipped in content/, every kind of field
// value, templates copied with their inner references, and loading in the background.
#include <gtest/gtest.h>

#include <cstdio>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <thread>

#include "ContentTestSupport.h"
#include "platform/content/ContentSource.h"
#include "demo/ExampleBehaviours.h"
#include "platform/core/Log.h"
#include "platform/scene/Scene.h"
#include "support/TestEngine.h"

namespace shift::testing {
namespace {
using namespace shift::platform;
using namespace shift::demo;

// Each component may differ by 1e-4, since a value that has gone through a rotation seldom comes
// out exact.
void expectNear(const Vec3& a, const Vec3& b) {
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
  EXPECT_NEAR(a.z, b.z, 1e-4f);
}

// Opens the shipped content and attaches it to the engine's scenes before each test body, so a
// test can load a scene by name at once. Every test gets a new fixture, so what one test presses
// or spawns does not reach the next.
class ContentExample : public EngineTest {
 protected:
  ContentExample() : source(shippedContent()) {
    std::vector<std::string> errors;
    // The fatal ASSERT macros return from the function and so cannot be used in a constructor. The
    // message shows the first error, with a guard for an open that fails without giving one.
    EXPECT_TRUE(source.open(errors)) << (errors.empty() ? "" : errors.front());
    source.attach(engine.scenes());
  }
  // Looks in the scene that is current at the time of the call, so load the scene first. A path
  // that leads nowhere throws with the path in hand, which ends the test there and spares each
  // caller a null check.
  SceneObject& path(const char* p) {
    SceneObject* o = scene().findPath(p);
    if (!o) throw MissingReference(p);
    return *o;
  }
  ContentSource source;
};

TEST_F(ContentExample, TheBuildListMapsIndicesToTheGameScenes) {
  // The game's scenes hold their indices; demo scenes follow them.
  const std::vector<std::string> expected = {"MainMenu", "PlayerSelection", "LevelSelection", "Objective",
                                             "Loading",  "Gameplay",        "Submarine",      "GameOver"};
  // Fatal, because begin() + 8 below must not run past the end of a shorter list.
  ASSERT_GE(source.buildList().size(), expected.size());
  // Only the first eight names are compared, so scenes may be added after them without touching
  // this test, but not before or between them.
  EXPECT_EQ(std::vector<std::string>(source.buildList().begin(), source.buildList().begin() + 8), expected);
  EXPECT_GE(engine.scenes().buildIndexOf("Example"), 8);
  EXPECT_EQ(engine.scenes().buildIndexOf("MainMenu"), 0);
  EXPECT_EQ(engine.scenes().buildIndexOf("GameOver"), 7);
}

TEST_F(ContentExample, EveryShippedSceneAndTemplatePassesTheCheck) {
  for (const std::string& name : source.buildList()) {
    // A name in the list without a scene file is passed over, so this loop checks only the scene
    // files that exist.
    if (!std::filesystem::exists(source.scenePath(name))) continue;
    std::vector<std::string> errors;
    EXPECT_NE(source.prepare(name, errors), nullptr) << name;
    // Comparing with an empty vector instead of asking empty() makes a failure print the messages
    // themselves.
    EXPECT_EQ(errors, std::vector<std::string>{}) << name;
  }
  for (const auto& entry : std::filesystem::directory_iterator(shippedContent() + "/templates")) {
    std::vector<std::string> errors;
    // A template's name is its file name without the extension: ExampleBeacon.json is loaded as
    // "ExampleBeacon".
    EXPECT_NE(source.loadTemplate(entry.path().stem().string(), errors), nullptr) << entry.path();
    EXPECT_EQ(errors, std::vector<std::string>{}) << entry.path();
  }
}

TEST_F(ContentExample, LoadsTheHierarchyInFileOrder) {
  ASSERT_TRUE(engine.scenes().loadNow("Example"));
  EXPECT_EQ(scene().name(), "Example");
  // Stricter than the build list test: the game's scenes take 0 to 7, so Example must come
  // directly after them.
  EXPECT_EQ(scene().buildIndex(), 8);
  // Order matters as well as number: the roots are read by index below, so moving an object in the
  // scene file breaks this test.
  ASSERT_EQ(scene().roots().size(), 3u);
  EXPECT_EQ(scene().roots()[0]->name(), "World");
  EXPECT_EQ(scene().roots()[1]->name(), "Beacon A");
  EXPECT_EQ(scene().roots()[2]->name(), "Sleeping");
  Transform& world = scene().roots()[0]->transform();
  ASSERT_EQ(world.childCount(), 3);
  EXPECT_EQ(world.getChild(0).object().name(), "Spinner");
  EXPECT_EQ(world.getChild(1).object().name(), "Counter");
  EXPECT_EQ(world.getChild(2).object().name(), "Switch");

  SceneObject& sleeping = path("Sleeping");
  // An inactive object is still found by its path. Its own active flag and the enabled flag of its
  // component are separate values, and the data turns both off.
  EXPECT_FALSE(sleeping.activeSelf());
  EXPECT_EQ(sleeping.tag(), "Respawn");
  EXPECT_EQ(sleeping.layer(), 5);
  EXPECT_FALSE(sleeping.getComponent<ExampleSpinner>()->enabled());
  EXPECT_EQ(path("World").tag(), "Untagged");
  EXPECT_TRUE(path("World").activeInHierarchy());
}

TEST_F(ContentExample, SetsTransformsAndFields) {
  ASSERT_TRUE(engine.scenes().loadNow("Example"));
  SceneObject& spinner = path("World/Spinner");
  expectNear(spinner.transform().localPosition(), {1, 2, 3});
  expectNear(spinner.transform().localScale(), {2, 2, 2});
  expectNear(spinner.transform().forward(), {1, 0, 0});  // yaw 90 turns +z to +x
  auto* spin = spinner.getComponent<ExampleSpinner>();
  ASSERT_NE(spin, nullptr);
  EXPECT_FLOAT_EQ(spin->speed, 30);
  expectNear(spin->axis, {0, 0, 1});
  EXPECT_EQ(path("World/Counter").getComponent<ExampleCounter>()->step, 3);
  EXPECT_EQ(source.settings("Example")["music"], "calm");
  // Asking for a scene that has no settings gives an empty value and no error.
  EXPECT_TRUE(source.settings("Unknown").empty());
}

TEST_F(ContentExample, ResolvesReferencesToObjectsComponentsTemplatesAndMethods) {
  ASSERT_TRUE(engine.scenes().loadNow("Example"));
  auto* sw = path("World/Switch").getComponent<ExampleSwitch>();
  ASSERT_NE(sw, nullptr);
  // These checks compare addresses: a reference has to lead to the very object in the loaded
  // scene, not to an equal one.
  EXPECT_EQ(sw->light.getOrNull(), &path("World/Spinner"));
  EXPECT_EQ(sw->counter.getOrNull(), path("World/Counter").getComponent<ExampleCounter>());
  EXPECT_EQ(sw->onPress.target.getOrNull(), &path("World/Counter"));
  EXPECT_EQ(sw->onPress.method, "Increment");
  ASSERT_NE(sw->spawn.getOrNull(), nullptr);
  // The template goes by its own name here, while a copy is named after the template's root
  // object, which is why the copy below is looked up as "Beacon(Clone)".
  EXPECT_EQ(sw->spawn.get().name(), "ExampleBeacon");
  EXPECT_EQ(sw->colour, (Color{0.5f, 0.25f, 1, 1}));
  ASSERT_EQ(sw->extras.size(), 3u);
  EXPECT_EQ(sw->extras[0].getOrNull(), &path("World"));
  // An entry that refers to nothing stays in the list as null, so the entries after it keep their
  // index.
  EXPECT_EQ(sw->extras[1].getOrNull(), nullptr);
  EXPECT_EQ(sw->extras[2].getOrNull(), &path("Beacon A"));

  // One press has to work through all the references checked above: the binding, the light and the
  // template.
  sw->Press();
  EXPECT_EQ(sw->counter->count, 3);                   // the binding ran Increment with step 3
  EXPECT_FALSE(path("World/Spinner").activeSelf());   // and the light went off
  EXPECT_NE(scene().find("Beacon(Clone)"), nullptr);  // and the template was copied
}

TEST_F(ContentExample, RunsTheDelayedCallsTheDataNames) {
  ASSERT_TRUE(engine.scenes().loadNow("Example"));
  auto* counter = path("World/Counter").getComponent<ExampleCounter>();
  frames(20);  // 0.33 s
  EXPECT_EQ(counter->count, 0);
  // The call falls due between frame 20 and frame 40, that is between 0.33 s and 0.67 s. The 10
  // cannot come from Increment, which adds 3 at a time here.
  frames(20);
  EXPECT_EQ(counter->count, 10);
}

TEST_F(ContentExample, APlacedTemplatePointsAtItsOwnParts) {
  ASSERT_TRUE(engine.scenes().loadNow("Example"));
  SceneObject& beacon = path("Beacon A");
  expectNear(beacon.transform().position(), {10, 0, 0});
  EXPECT_EQ(beacon.tag(), "Beacon");
  EXPECT_EQ(beacon.layer(), 2);
  auto* sw = beacon.getComponent<ExampleSwitch>();
  ASSERT_NE(sw, nullptr);
  // The light, the counter and the binding target must lie inside the placed beacon, not in the
  // template it was copied from.
  EXPECT_EQ(sw->light.getOrNull(), &path("Beacon A/Light"));
  EXPECT_EQ(sw->counter.getOrNull(), beacon.getComponent<ExampleCounter>());
  EXPECT_EQ(sw->onPress.target.getOrNull(), &beacon);
  EXPECT_EQ(sw->mode, ExampleSwitch::Mode::Hold);
  EXPECT_EQ(sw->colour, (Color{1, 128.0f / 255, 0, 1}));
  sw->Press();
  // One press adds 5 on the beacon, against 3 on World/Counter, so the count also shows which
  // counter was reached.
  EXPECT_EQ(beacon.getComponent<ExampleCounter>()->count, 5);
}

TEST_F(ContentExample, TemplateCopiesRemapInnerReferencesAndLeaveTheStoredTreeAlone) {
  std::vector<std::string> errors;
  const Template* beacon = source.loadTemplate("ExampleBeacon", errors);
  ASSERT_NE(beacon, nullptr);
  // Loading also stores the template under its name, and a later lookup gives the same pointer,
  // not a second tree.
  EXPECT_EQ(source.templates().find("ExampleBeacon"), beacon);
  // The quaternion is written with w first, so {1, 0, 0, 0} means no turn.
  SceneObject& a = scene().instantiate(TemplateRef(beacon), {1, 0, 0}, Quat{1, 0, 0, 0});
  SceneObject& b = scene().instantiate(TemplateRef(beacon), {2, 0, 0}, Quat{1, 0, 0, 0});
  EXPECT_EQ(a.name(), "Beacon(Clone)");

  // Two copies are made so that a reference left pointing into the other copy, or into the stored
  // tree, would show up.
  for (SceneObject* copy : {&a, &b}) {
    auto* sw = copy->getComponent<ExampleSwitch>();
    ASSERT_NE(sw, nullptr);
    EXPECT_EQ(sw->light.getOrNull(), &copy->transform().getChild(0).object());
    EXPECT_EQ(sw->counter.getOrNull(), copy->getComponent<ExampleCounter>());
    EXPECT_EQ(sw->onPress.target.getOrNull(), copy);
  }
  // Only the first copy is pressed. The counts of the second copy and of the stored tree must stay
  // at 0, which proves that they share no counter.
  a.getComponent<ExampleSwitch>()->Press();
  EXPECT_EQ(a.getComponent<ExampleCounter>()->count, 5);
  EXPECT_EQ(b.getComponent<ExampleCounter>()->count, 0);
  EXPECT_EQ(beacon->root().getComponent<ExampleCounter>()->count, 0);
  EXPECT_FALSE(beacon->root().activeInHierarchy());  // stored trees never run
}

TEST(ContentFields, EveryKindOfValueIsSet) {
  TempContent content;
  content.templ("Thing", R"({"object": {"id": 1, "name": "Thing"}})");
  // Object 1 refers to object 2, which comes later in the file, so a reference must not depend on
  // its object having been read already. Object 2 has two behaviours, and anyBehaviour therefore
  // names the component it wants.
  content.scene("Fields", R"({"objects": [
    {"id": 1, "name": "A", "components": [{"type": "ContentProbe", "fields": {
      "flag": true, "count": -4, "ratio": 2, "label": "hi", "offset": [1, 2], "tint": [1, 2, 3, 4],
      "turn": [0, 0, 0.7071068, 0.7071068], "colour": "#ff000080",
      "target": {"ref": 2}, "counter": {"ref": 2}, "anyBehaviour": {"ref": 2, "component": "ExampleCounter"},
      "prefab": {"template": "Thing"}, "level": "Hard",
      "onClick": {"target": 1, "method": "Scale", "arg": 3},
      "targets": [{"ref": 2}, {"ref": 1}], "weights": [0.5, 1, 2]}}]},
    {"id": 2, "name": "B", "components": [{"type": "ExampleSpinner"}, {"type": "ExampleCounter"}]}
  ]})");
  ContentSource source(content.dir());
  std::vector<std::string> errors;
  // Loading takes two steps: prepare reads and checks the file, then build makes the objects in a
  // scene given to it. The errors of both go into the same list.
  auto prepared = source.prepare("Fields", errors);
  ASSERT_NE(prepared, nullptr) << errors.front();
  // This scene is made by hand, outside the engine and any build list, hence the index -1.
  Scene scene("Fields", -1);
  ASSERT_TRUE(source.build(*prepared, scene, errors)) << errors.front();

  auto* p = scene.findPath("A")->getComponent<ContentProbe>();
  SceneObject* b = scene.findPath("B");
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(p->flag);
  EXPECT_EQ(p->count, -4);
  EXPECT_FLOAT_EQ(p->ratio, 2);
  EXPECT_EQ(p->label, "hi");
  EXPECT_EQ(p->offset, (Vec2{1, 2}));
  EXPECT_EQ(p->tint, (Vec4{1, 2, 3, 4}));
  // Scene data gives a quaternion as x, y, z, w, while the constructor in C++ takes w first. The
  // value here is a quarter turn about z; read in the other order, w would be 0.
  EXPECT_NEAR(p->turn.z, 0.7071068f, 1e-5f);
  EXPECT_NEAR(p->turn.w, 0.7071068f, 1e-5f);
  // The string holds red, green, blue and alpha as pairs of hex digits: ff gives 255 / 255 = 1 and
  // 80 gives 128 / 255.
  EXPECT_EQ(p->colour, (Color{1, 0, 0, 128.0f / 255}));
  EXPECT_EQ(p->target.getOrNull(), b);
  EXPECT_EQ(p->counter.getOrNull(), b->getComponent<ExampleCounter>());
  EXPECT_EQ(p->anyBehaviour.getOrNull(), b->getComponent<ExampleCounter>());  // not the first behaviour
  EXPECT_EQ(p->prefab.getOrNull(), source.templates().find("Thing"));
  EXPECT_EQ(p->level, ContentProbe::Level::Hard);
  ASSERT_EQ(p->targets.size(), 2u);
  EXPECT_EQ(p->targets[1].getOrNull(), scene.findPath("A"));
  EXPECT_EQ(p->weights, (List<float>{0.5f, 1, 2}));
  p->onClick.invoke();  // a whole number reaches a method taking float
  // Scale multiplies, so the ratio of 2 from the data times the argument 3 gives 6.
  EXPECT_FLOAT_EQ(p->ratio, 6);
}

TEST(ContentFields, ObjectsWakeOnlyWhenTheSceneIsActivatedWithTheirFieldsSet) {
  TempContent content;
  content.scene("Wake", R"({"objects": [{"id": 1, "name": "A", "components": [
    {"type": "ContentProbe", "fields": {"count": 7, "target": {"ref": 2}}}]}, {"id": 2, "name": "B"}]})");
  ContentSource source(content.dir());
  std::vector<std::string> errors;
  auto prepared = source.prepare("Wake", errors);
  ASSERT_NE(prepared, nullptr);
  Scene scene("Wake", -1);
  ASSERT_TRUE(source.build(*prepared, scene, errors));
  auto* p = scene.findPath("A")->getComponent<ContentProbe>();
  // After build the objects exist with their fields set, but Awake has not run yet; activate is
  // what runs it.
  EXPECT_FALSE(p->awoken);
  scene.activate();
  EXPECT_TRUE(p->awoken);
  // countAtAwake starts at -1 and count at 0, so a 7 can only mean that Awake ran after the data
  // was applied.
  EXPECT_EQ(p->countAtAwake, 7);
}

// A slider hands its value to a binding without an argument of its own; a button has no value
// to hand, so the same binding on a button is a fault.
TEST(ContentFields, ValueControlsMayBindValueTakingMethodsWithoutAnArgument) {
  TempContent content;
  // A format string: the first %s takes the class of the control, the second the name of its
  // binding field. The filled text has to fit the 512 bytes below, since snprintf cuts off the
  // rest and the JSON would then be broken.
  const char* scene = R"({"objects": [{"id": 1, "name": "Probe", "components": [{"type": "ContentProbe"}]},
    {"id": 2, "name": "Control", "components": [{"type": "RectTransform"}, {"type": "%s", "fields":
      {"%s": [{"target": 1, "method": "Scale"}]}}]}]})";
  char text[512];
  std::snprintf(text, sizeof text, scene, "Slider", "onValueChanged");
  content.scene("SliderScene", text);
  std::snprintf(text, sizeof text, scene, "Button", "onClick");
  content.scene("ButtonScene", text);
  ContentSource source(content.dir());
  std::vector<std::string> errors;
  EXPECT_NE(source.prepare("SliderScene", errors), nullptr);
  // The message is evaluated only when the check fails, and then the list holds an entry, so
  // front() is valid.
  EXPECT_TRUE(errors.empty()) << errors.front();
  EXPECT_EQ(source.prepare("ButtonScene", errors), nullptr);
  // The list is shared with the slider scene, which left it empty, so the one error belongs to the
  // button scene.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("ContentProbe.Scale takes float, not none"), std::string::npos) << errors[0];
}

TEST(ContentFields, TemplatesMayPlaceOtherTemplatesAndNameThemselves) {
  TempContent content;
  content.templ("Wheel", R"({"object": {"id": 1, "name": "Wheel", "components": [{"type": "ExampleSpinner"}]}})");
  // Cart places a Wheel as its child but only refers to itself through prefab. Such a reference
  // makes no copy, so a template may name itself without nesting forever. Id 2 is the wheel's id
  // within Cart, whatever id the Wheel file uses inside.
  content.templ("Cart", R"({"object": {"id": 1, "name": "Cart", "children": [
    {"template": "Wheel", "id": 2, "name": "FrontWheel", "transform": {"position": [0, 0, 1]}}],
    "components": [{"type": "ContentProbe", "fields": {"prefab": {"template": "Cart"}, "target": {"ref": 2}}}]}})");
  content.scene("Yard", R"({"objects": [{"template": "Cart", "id": 1}]})");
  ContentSource source(content.dir());
  std::vector<std::string> errors;
  auto prepared = source.prepare("Yard", errors);
  ASSERT_NE(prepared, nullptr) << errors.front();
  Scene scene("Yard", -1);
  ASSERT_TRUE(source.build(*prepared, scene, errors)) << errors.front();

  SceneObject* cart = scene.findPath("Cart");
  ASSERT_NE(cart, nullptr);
  // The name given where the wheel is placed replaces the template's own name, as does the
  // position checked below.
  SceneObject* wheel = scene.findPath("Cart/FrontWheel");
  ASSERT_NE(wheel, nullptr);
  EXPECT_NE(wheel->getComponent<ExampleSpinner>(), nullptr);
  expectNear(wheel->transform().localPosition(), {0, 0, 1});
  auto* probe = cart->getComponent<ContentProbe>();
  // The two references end in different places: prefab leads to the stored template, while target
  // leads to the wheel copied into this scene.
  EXPECT_EQ(probe->prefab.getOrNull(), source.templates().find("Cart"));
  EXPECT_EQ(probe->target.getOrNull(), wheel);
}

class ContentBackgroundLoad : public EngineTest {
 protected:
  ContentBackgroundLoad() : source(content.dir()) {
    // Menu and Absent are listed but get no scene file. Broken is well-formed JSON that names a
    // class nobody registered.
    content.buildList(R"({"scenes": ["Menu", "Level", "Broken", "Absent"]})");
    content.scene("Level", R"({"objects": [{"id": 1, "name": "LevelRoot"}]})");
    content.scene("Broken", R"({"objects": [{"id": 1, "name": "A", "components": [{"type": "Nope"}]}]})");
    std::vector<std::string> errors;
    EXPECT_TRUE(source.open(errors));
    source.attach(engine.scenes());
  }
  // Waits (without judging how long it takes) for the worker to finish reading.
  static void waitReady(const AsyncLoad& load) {
    // Ready means 0.9, as the rest waits for the switch. A failed load ends the wait early. After
    // 5000 sleeps of at least 1 ms the loop gives up, and the checks of the caller then report the
    // load as unfinished.
    for (int i = 0; i < 5000 && load.progress() < 0.9f && !load.failed(); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // Must stand before source: members are constructed in the order of declaration, and source
  // takes its directory from content.
  TempContent content;
  ContentSource source;
};

TEST_F(ContentBackgroundLoad, SwitchesOnlyOnceActivationIsAllowed) {
  auto load = engine.scenes().loadSceneAsync("Level");
  // Set before any frame runs, because a frame is where a finished load would switch scenes.
  load->allowSceneActivation = false;
  waitReady(*load);
  // While activation is held back, progress stops at 0.9; it reaches 1 only with the switch.
  EXPECT_FLOAT_EQ(load->progress(), 0.9f);
  frames(3);
  EXPECT_EQ(scene().name(), "Test");
  EXPECT_FALSE(load->isDone());

  load->allowSceneActivation = true;
  frames(1);
  EXPECT_EQ(scene().name(), "Level");
  EXPECT_NE(scene().find("LevelRoot"), nullptr);
  EXPECT_TRUE(load->isDone());
  EXPECT_FLOAT_EQ(load->progress(), 1.0f);
}

TEST_F(ContentBackgroundLoad, ABrokenOrAbsentSceneFailsAndTheCurrentOneStays) {
  for (const char* name : {"Broken", "Absent"}) {
    SCOPED_TRACE(name);
    auto load = engine.scenes().loadSceneAsync(name);
    waitReady(*load);
    // Runs a frame so that a wrong switch would have its chance before the name of the current
    // scene is checked.
    frames(1);
    EXPECT_TRUE(load->failed());
    EXPECT_EQ(scene().name(), "Test");
  }
  EXPECT_TRUE(Log::contains(content.dir() + "/scenes/Broken.json: /objects/0/components/0/type: unknown class \"Nope\""));
  // A message holds the file, the place in its data and the fault. Here the place is empty,
  // because the fault concerns the whole file.
  EXPECT_TRUE(Log::contains(content.dir() + "/scenes/Absent.json: : no such file"));
}

}  // namespace
}  // namespace shift::testing
