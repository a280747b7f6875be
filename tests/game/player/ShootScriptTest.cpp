// The robot-car transformation: the chosen player's forms, the fade and its 1 s delayed swap,
// the cameras, control layers and buttons of each form, the opponents swapping along, the gun.
#include "game/player/ShootScript.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "game/state/SavedKeys.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/audio/AudioSource.h"
#include "platform/input/Input.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Template.h"
#include "platform/store/Store.h"
#include "platform/ui/Canvas.h"
#include "support/TestEngine.h"

namespace shift::testing {
namespace {
using namespace shift::platform;
using game::ShootScript;

// Frames of a quarter second keep game time exact, so "1 s later" is exactly four frames.
constexpr double kQuarter = 0.25;

// The gameplay scene as ShootScript sees it: four players (robot, car with body and muzzle,
// joystick), two camera rigs, the form buttons, the fade, both control layers, the HUD and
// three enemy robots with their cars.
class ShootScriptTest : public EngineTest {
 protected:
  // One bool parameter and one state are enough here, because the tests read the "Fade" value the
  // script sets and never look at a picture getting darker.
  ShootScriptTest() {
    fadeController.name = "Fade";
    fadeController.parameters.push_back({"Fade", ParameterType::Bool, 0});
    fadeController.states.push_back({"Clear", nullptr, 1, -1, true});
  }

  SceneObject& make(const std::string& name, bool active = true, SceneObject* parent = nullptr) {
    SceneObject& o = scene().createObject(name, parent);
    o.setActive(active);
    return o;
  }

  // Builds the rig; `selected` is stored as "SelectedPlayer" unless it is nullopt.
  void build(std::optional<int> selected = std::nullopt, int enemies = 3) {
    // This must be in the store before the frame at the end of build, where Start picks the
    // player. With nullopt nothing is written, so a value stored earlier stays in force.
    if (selected) engine.store().setInt(game::keys::SelectedPlayer, *selected);
    // The fields are filled in after the component is added, which works because Start waits for
    // the frames call at the end of build.
    shoot = &make("GameLogic").addComponent<ShootScript>();
    for (int i = 0; i < 4; ++i) {
      const std::string n = std::to_string(i);
      SceneObject& robot = make("Robot" + n);
      SceneObject& car = make("Car" + n, false);
      // As in the gameplay scene: the body, the siren light, then the gun's muzzle.
      make("Body", true, &car);
      make("SirenLight", false, &car);
      // The muzzle has to stay the third child: the start test expects the first torpedo spawn to
      // be getChild(2) of the chosen car. A new child made before it would shift that index.
      SceneObject& muzzle = make("Muzzle", true, &car);
      muzzle.transform().setLocalPosition({0, 0.8f, 2.2f});
      // The three lists run in parallel, so index i means the same player's robot, car and
      // joystick. The helpers robot(i) and car(i) and the form checks rely on that.
      shoot->PlayersTransFormer.push_back(&robot);
      shoot->Cars.push_back(&car);
      shoot->CarsJoystick.push_back(&make("Joystick" + n, false));
    }
    shoot->TransformerCamera = &make("RobotCamera");
    shoot->CarCamera = &make("CarCamera", false);
    shoot->TransformertoCarButton = &make("ToCarButton");
    shoot->CartoTransformerButton = &make("ToRobotButton", false);
    // The object stays inactive until its audio source and animator are set up. Otherwise the
    // source could start by itself before playOnAwake is cleared, and a playing sound would no
    // longer prove that a request started it.
    SceneObject& fade = make("Fade", false);
    fadeSound = &fade.addComponent<AudioSource>();
    fadeSound->playOnAwake = false;
    fadeSound->clip = "transform";
    fadeAnimator = &fade.addComponent<Animator>();
    fadeAnimator->setController(&fadeController);
    fade.setActive(true);
    shoot->FadeImage = &fade;
    robotControls = &make("RobotControls").addComponent<Canvas>();
    shoot->CharacterControls = &robotControls->object();
    carControls = &make("CarControls").addComponent<Canvas>();
    // Children 0 and 1 start active, 2 and 3 inactive. The last two are the ones expectForm
    // watches, so they begin in the state that belongs to the robot form.
    for (int c = 0; c < 4; ++c) make("CarControl" + std::to_string(c), c < 2, &carControls->object());
    shoot->CarControls = &carControls->object();
    SceneObject& hud = make("HUD");
    for (int c = 0; c < 3; ++c) make("HudPart" + std::to_string(c), true, &hud);
    shoot->PlayerHUD = &hud;
    for (int e = 0; e < enemies; ++e) {
      SceneObject& robot = make("EnemyRobot" + std::to_string(e));
      // The robots stand at x = 0, 10 and 20 with z = 40, while every enemy car is parked at (-50,
      // 0, -50). A car found at its robot's place must therefore have been moved by the swap.
      robot.transform().setPosition({10.0f * static_cast<float>(e), 0, 40});
      SceneObject& car = make("EnemyCar" + std::to_string(e), false);
      car.transform().setPosition({-50, 0, -50});
      shoot->EnemiesInScene.push_back(&robot);
      shoot->EnemiesCars.push_back(&car);
    }
    // The original is inactive and carries the tag its copies are found by, so the gun test has to
    // leave this one out by its pointer.
    bolt = &make("Bolt", false);
    bolt->setTag("Bolt");
    boltTemplate = std::make_unique<Template>("Bolt", bolt);
    shoot->torpedoPrefab = TemplateRef(boltTemplate.get());
    shoot->torpedoSpawns.push_back(nullptr);  // replaced by the car's muzzle
    frames(1, kQuarter);                      // Start
  }

  SceneObject& robot(int i) { return *shoot->PlayersTransFormer.at(i); }
  SceneObject& car(int i) { return *shoot->Cars.at(i); }
  SceneObject& carControl(int c) { return carControls->object().transform().getChild(c).object(); }
  SceneObject& hudPart(int c) { return shoot->PlayerHUD->transform().getChild(c).object(); }
  // True means the screen is dark or darkening: a request sets the parameter and the delayed swap
  // clears it.
  bool fading() const { return fadeAnimator->GetBool("Fade"); }

  // Every visible sign of the robot form (robot = true) or the car form, for player s.
  void expectForm(bool asRobot, int s = 0) {
    EXPECT_EQ(robot(s).activeSelf(), asRobot);
    EXPECT_EQ(car(s).activeSelf(), !asRobot);
    EXPECT_EQ(shoot->TransformerCamera->activeSelf(), asRobot);
    EXPECT_EQ(shoot->CarCamera->activeSelf(), !asRobot);
    EXPECT_EQ(shoot->TransformertoCarButton->activeSelf(), asRobot);
    EXPECT_EQ(shoot->CartoTransformerButton->activeSelf(), !asRobot);
    EXPECT_EQ(robotControls->enabled(), asRobot);
    // Of the three HUD parts, the last is the one that follows the form; the other two are not
    // checked here.
    EXPECT_EQ(hudPart(2).activeSelf(), asRobot);
    EXPECT_EQ(shoot->CarsJoystick.at(s)->activeSelf(), !asRobot);
    EXPECT_EQ(carControl(2).activeSelf(), !asRobot);
    EXPECT_EQ(carControl(3).activeSelf(), !asRobot);
    EXPECT_EQ(carControls->sortingOrder, asRobot ? 0 : 2);
    // With no enemies the loop runs zero times, so the same check also serves the rig built
    // without opponents. Robots and cars are compared pairwise, as the two lists share their
    // index.
    for (int e = 0; e < shoot->EnemiesInScene.count(); ++e) {
      EXPECT_EQ(shoot->EnemiesInScene.at(e)->activeSelf(), asRobot) << "enemy " << e;
      EXPECT_EQ(shoot->EnemiesCars.at(e)->activeSelf(), !asRobot) << "enemy " << e;
    }
  }

  // A request, then a second and more of game time.
  void switchForm(void (ShootScript::*request)()) {
    (shoot->*request)();
    // Four frames of 0.25 s make exactly 1 s, so the swap happens in the last of them and its
    // results can be checked straight afterwards.
    frames(4, kQuarter);
  }

  // The animator is given the address of this controller, so it is a member and not a local of
  // build. The same holds for the template below, which torpedoPrefab points to.
  AnimatorController fadeController;
  std::unique_ptr<Template> boltTemplate;
  // These plain pointers are null until build runs and are overwritten by each further build. The
  // objects behind them belong to the scene.
  ShootScript* shoot = nullptr;
  AudioSource* fadeSound = nullptr;
  Animator* fadeAnimator = nullptr;
  Canvas* robotControls = nullptr;
  Canvas* carControls = nullptr;
  SceneObject* bolt = nullptr;
};

TEST_F(ShootScriptTest, StartKeepsOnlyTheChosenPlayersFormsAndBeginsAsTheRobot) {
  struct Case {
    std::optional<int> stored;
    int player;
  } cases[] = {{std::nullopt, 0}, {2, 2}, {3, 3}};
  for (const Case& c : cases) {
    // Each case gets a fresh scene, since build adds a whole rig and two rigs in one scene would
    // mix.
    engine.scenes().setActiveScene(std::make_unique<Scene>("Gameplay", 5));
    // The store belongs to the engine and not to the scene. In the nullopt case build writes
    // nothing, so this 0 is the value Start reads; in the other cases build replaces it with 2 or
    // 3.
    engine.store().setInt(game::keys::SelectedPlayer, 0);
    build(c.stored);
    SCOPED_TRACE(c.player);
    EXPECT_EQ(shoot->ActivatedPlayer, c.player);
    for (int i = 0; i < 4; ++i) {
      if (i == c.player) continue;
      EXPECT_FALSE(robot(i).activeSelf());
      EXPECT_FALSE(car(i).activeSelf());
      EXPECT_FALSE(shoot->CarsJoystick.at(i)->activeSelf());
    }
    EXPECT_TRUE(robot(c.player).activeSelf());
    EXPECT_EQ(shoot->Transformer.getOrNull(), &robot(c.player));
    EXPECT_EQ(shoot->Car.getOrNull(), &car(c.player));
    EXPECT_EQ(shoot->Joystick.getOrNull(), shoot->CarsJoystick.at(c.player).getOrNull());
    // Build left a null in slot 0, so finding the muzzle here shows that Start filled it from the
    // chosen player's car.
    EXPECT_EQ(shoot->torpedoSpawns.at(0).getOrNull(), &car(c.player).transform().getChild(2).object());
    EXPECT_EQ(shoot->FadeAnimator.getOrNull(), fadeAnimator);
  }
}

TEST_F(ShootScriptTest, ANewLevelBeginsWithTheRobotEvenIfTheSceneHidIt) {
  build();
  // Start has already run once inside build. Hiding the robot and calling Start by hand shows that
  // it switches the robot on itself and does not just keep the state it finds.
  robot(0).setActive(false);
  shoot->Start();
  EXPECT_TRUE(robot(0).activeSelf());
}

TEST_F(ShootScriptTest, ARequestFadesInAndPlaysTheSoundAndTheSwapComesOneSecondLater) {
  build();
  shoot->TransformerToCar();
  // Sound, fade and pending flag are checked before any frame runs, so they must come from the
  // request itself and not from the delayed part.
  EXPECT_TRUE(fadeSound->isPlaying());
  EXPECT_TRUE(fading());
  EXPECT_TRUE(shoot->transformertocar);
  frames(3, kQuarter);  // 0.75 s: still dark, still the robot
  EXPECT_TRUE(fading());
  expectForm(true);
  // The fourth quarter brings the total to 1.0 s. The fade, the flag and all signs of the form
  // change in this one frame.
  frames(1, kQuarter);  // 1.0 s
  EXPECT_FALSE(fading());
  EXPECT_FALSE(shoot->transformertocar);
  expectForm(false);
}

TEST_F(ShootScriptTest, TheCarTakesTheRobotsPlaceAndHeadingButStandsUpright) {
  build();
  robot(0).transform().setPosition({3, 1.5f, -7});
  // The robot is pitched by 12 and rolled by -8 besides its heading of 90. The car should take
  // over the heading alone.
  robot(0).transform().setRotation(math::euler(12, 90, -8));
  switchForm(&ShootScript::TransformerToCar);
  const Vec3 p = car(0).transform().position();
  EXPECT_NEAR(p.x, 3, 1e-5f);
  EXPECT_NEAR(p.y, 1.5f, 1e-5f);
  EXPECT_NEAR(p.z, -7, 1e-5f);
  const Vec3 forward = car(0).transform().forward();
  EXPECT_NEAR(forward.x, 1, 1e-3f);  // heading 90: +z turned to +x
  // The y of the up vector reaches 1 only when both pitch and roll are gone, so one number covers
  // both.
  EXPECT_NEAR(car(0).transform().up().y, 1, 1e-5f);
}

TEST_F(ShootScriptTest, TheRobotComesBackWhereTheCarDroveTo) {
  build();
  switchForm(&ShootScript::TransformerToCar);
  car(0).transform().setPosition({20, 0.4f, 30});
  car(0).transform().setRotation(math::euler(0, -45, 20));
  switchForm(&ShootScript::CarToTransfromer);
  expectForm(true);
  EXPECT_NEAR(glm::length(robot(0).transform().position() - Vec3(20, 0.4f, 30)), 0, 1e-4f);
  // Euler angles are reported from 0 to 360, so the car's heading of -45 reads as 360 - 45 = 315.
  EXPECT_NEAR(robot(0).transform().eulerAngles().y, 315, 1e-2f);
  EXPECT_NEAR(robot(0).transform().up().y, 1, 1e-5f);
}

TEST_F(ShootScriptTest, OpponentsSwapWithThePlayerAtTheirOwnPlaces) {
  build();
  switchForm(&ShootScript::TransformerToCar);
  for (int e = 0; e < 3; ++e)
    EXPECT_EQ(shoot->EnemiesCars.at(e)->transform().position(), Vec3(10.0f * static_cast<float>(e), 0, 40));
  // Just one enemy car is moved, as if it had driven off, so the way back must use the car's
  // present place and not the place where its robot was left.
  shoot->EnemiesCars.at(1)->transform().setPosition({5, 0, 5});
  switchForm(&ShootScript::CarToTransfromer);
  EXPECT_EQ(shoot->EnemiesInScene.at(1)->transform().position(), Vec3(5, 0, 5));
  expectForm(true);
}

TEST_F(ShootScriptTest, WithoutOpponentsOnlyThePlayerSwaps) {
  build(std::nullopt, 0);
  switchForm(&ShootScript::TransformerToCar);
  expectForm(false);
}

TEST_F(ShootScriptTest, TheFirstSwapThatTakesOpponentsAlongSaysSoOnTheHudForAMoment) {
  build();
  SceneObject& notice = make("SwapNotice", false);
  shoot->swapNotice = &notice;
  shoot->swapNoticeSeconds = 3;
  switchForm(&ShootScript::TransformerToCar);
  EXPECT_TRUE(notice.activeSelf());
  // Twelve frames of 0.25 s are the 3 s set above.
  frames(12, kQuarter);
  EXPECT_FALSE(notice.activeSelf()) << "it goes after its seconds";
  // These two swaps end in the same situation in which the notice was visible the first time. It
  // would still be showing now if it had come up again.
  switchForm(&ShootScript::CarToTransfromer);
  switchForm(&ShootScript::TransformerToCar);
  EXPECT_FALSE(notice.activeSelf()) << "only the first time";
}

TEST_F(ShootScriptTest, ASwapWithoutOpponentsInPlaySaysNothing) {
  build();
  // Another level's opponents: listed, but under a mission that is not in play.
  SceneObject& otherMission = make("OtherMission", false);
  // Under an inactive parent the enemies keep their own active flag but are not active in the
  // hierarchy. Being listed is thus not enough to count as in play.
  for (int e = 0; e < 3; ++e) shoot->EnemiesInScene.at(e)->transform().setParent(&otherMission.transform());
  SceneObject& notice = make("SwapNotice", false);
  shoot->swapNotice = &notice;
  switchForm(&ShootScript::TransformerToCar);
  EXPECT_FALSE(notice.activeSelf());
  // The flag staying false means this swap has not used up the one showing of the notice.
  EXPECT_FALSE(shoot->swapNoticeShown);
}

TEST_F(ShootScriptTest, PressingTwiceWithinASecondSwapsOnceAndTheSecondCallOnlyClearsTheFade) {
  build();
  shoot->TransformerToCar();
  frames(2, kQuarter);
  // The second press comes at 0.5 s, so its own delayed call is due at 1.5 s, half a second after
  // the first one has swapped.
  shoot->TransformerToCar();
  frames(2, kQuarter);  // the first call: the car
  expectForm(false);
  EXPECT_FALSE(fading());
  // The first call has already cleared the fade. Raising it by hand makes the second call's
  // clearing visible.
  fadeAnimator->SetBool("Fade", true);
  frames(2, kQuarter);  // the second call: nothing pending
  expectForm(false);
  EXPECT_FALSE(fading());
}

TEST_F(ShootScriptTest, BothSwitchesPendingEndAsTheRobotWhereItStood) {
  build();
  // A place away from the origin lets the last position check tell a robot put back where it stood
  // from one sent to some default place.
  robot(0).transform().setPosition({4, 0, 9});
  shoot->TransformerToCar();
  shoot->CarToTransfromer();
  frames(4, kQuarter);
  expectForm(true);
  EXPECT_EQ(robot(0).transform().position(), Vec3(4, 0, 9));
  EXPECT_FALSE(shoot->transformertocar);
  EXPECT_FALSE(shoot->CarToTransformer);
}

TEST_F(ShootScriptTest, ADestroyedOpponentStopsTheSwapInItsLoopAndLeavesTheScreenDark) {
  build();
  scene().destroy(*shoot->EnemiesInScene.at(1));
  // The destroyed object gets a frame to go before the swap is requested.
  frames(1, kQuarter);
  switchForm(&ShootScript::TransformerToCar);
  // The delayed call is run by the engine, so its error ends up in the log under the method's and
  // the object's name and does not reach the test.
  EXPECT_TRUE(Log::contains("ShootScript.DisbaleTransform on GameLogic"));
  EXPECT_TRUE(car(0).activeSelf());                          // done before the loop
  EXPECT_TRUE(shoot->EnemiesCars.at(0)->activeSelf());       // the first opponent swapped
  EXPECT_FALSE(shoot->EnemiesCars.at(1)->activeSelf());
  EXPECT_TRUE(robotControls->enabled());                     // the steps after it did not run
  EXPECT_TRUE(fading());
}

TEST_F(ShootScriptTest, AFadeWithoutASoundStopsTheRequestBeforeAnythingIsPending) {
  build();
  scene().destroy(*fadeSound);
  frames(1, kQuarter);
  // Here the test calls the method directly, so the exception arrives in the test itself. The flag
  // still being false afterwards shows that the sound is played before the request is marked as
  // pending.
  EXPECT_THROW(shoot->TransformerToCar(), MissingReference);
  EXPECT_FALSE(shoot->transformertocar);
}

TEST_F(ShootScriptTest, ShootFiresOneProjectileFromEveryMuzzle) {
  build();
  SceneObject& second = make("SecondMuzzle");
  second.transform().setPosition({1, 2, 3});
  shoot->torpedoSpawns.push_back(&second);
  // The car is moved after Start and is still inactive, as the player is in robot form. Its muzzle
  // follows all the same: (0, 0, 10) plus the offset (0, 0.8, 2.2) gives (0, 0.8, 12.2).
  car(0).transform().setPosition({0, 0, 10});
  shoot->Shoot();
  std::vector<SceneObject*> bolts;
  for (SceneObject* o : scene().allObjects())
    if (o->compareTag("Bolt") && o != bolt) bolts.push_back(o);
  ASSERT_EQ(bolts.size(), 2u);
  // The checks by index expect the copies in the order of torpedoSpawns: the car's muzzle first,
  // the added one second.
  EXPECT_EQ(bolts[0]->name(), "Bolt(Clone)");
  EXPECT_NEAR(glm::length(bolts[0]->transform().position() - Vec3(0, 0.8f, 12.2f)), 0, 1e-5f);
  EXPECT_EQ(bolts[1]->transform().position(), Vec3(1, 2, 3));
}

TEST_F(ShootScriptTest, TheTransformKeyPressesTheFormButtonOnScreen) {
  build();
  InputFeed::key(KeyCode::T, true);
  frames(1, kQuarter);
  EXPECT_TRUE(shoot->transformertocar);
  // The key has to go up before it can count as a new press further down. The request was made in
  // the frame before, so the four frames that follow complete its second.
  InputFeed::key(KeyCode::T, false);
  frames(4, kQuarter);
  expectForm(false);
  InputFeed::key(KeyCode::T, true);
  frames(1, kQuarter);
  EXPECT_TRUE(shoot->CarToTransformer);
  InputFeed::key(KeyCode::T, false);
}

TEST_F(ShootScriptTest, TheTransformKeyDoesNothingWhileTheFormButtonsLayerIsHidden) {
  // Driving a car of the level hides the form buttons' canvas; the key must not bring out the
  // player's own car then.
  build();
  SceneObject& layer = make("PlayerHUD");
  Canvas& canvas = layer.addComponent<Canvas>();
  shoot->TransformertoCarButton->transform().setParent(&layer.transform());
  // Switching off the canvas leaves the button object itself active, so the key must look at the
  // layer and not just at the button.
  canvas.setEnabled(false);
  InputFeed::key(KeyCode::T, true);
  frames(1, kQuarter);
  EXPECT_FALSE(shoot->transformertocar);
  InputFeed::key(KeyCode::T, false);
  frames(1, kQuarter);
  // The same press works once the canvas is back, which shows that the hidden layer was what held
  // the key off before.
  canvas.setEnabled(true);
  InputFeed::key(KeyCode::T, true);
  frames(1, kQuarter);
  EXPECT_TRUE(shoot->transformertocar);
  InputFeed::key(KeyCode::T, false);
}

}  // namespace
}  // namespace shift::testing
