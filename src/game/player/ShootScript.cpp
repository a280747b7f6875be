/*
 * Swaps the player between robot and car, and every listed opponent with them, behind a screen
 * fade. A request from a button or the transform key starts the fade and raises a pending flag;
 * the delayed DisbaleTransform then carries out the swap with toCar or toRobot and lifts the fade.
 * Start must come first, because it picks the chosen player's robot, car and joystick that both
 * swaps use. Shoot is separate and works from the list of spawn points.
 */
#include "game/player/ShootScript.h"

#include <string>

#include "game/state/CalledNames.h"
#include "game/state/SavedKeys.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/reflect/Reflect.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/store/Store.h"
#include "platform/ui/Canvas.h"

namespace shift::game {

using platform::Access;
using platform::SceneObject;

SHIFT_REGISTER(ShootScript) {
  r.field<&ShootScript::torpedoSpawns>("torpedoSpawns");
  r.field<&ShootScript::Transformer>("Transformer", Access::ReadOnly);
  r.field<&ShootScript::TransformerCamera>("TransformerCamera");
  r.field<&ShootScript::CarCamera>("CarCamera");
  r.field<&ShootScript::Car>("Car", Access::ReadOnly);
  r.field<&ShootScript::CartoTransformerButton>("CartoTransformerButton");
  r.field<&ShootScript::TransformertoCarButton>("TransformertoCarButton");
  r.field<&ShootScript::torpedoPrefab>("torpedoPrefab");
  r.field<&ShootScript::FadeImage>("FadeImage");
  r.field<&ShootScript::FadeAnimator>("FadeAnimator", Access::ReadOnly);
  r.field<&ShootScript::CarToTransformer>("CarToTransformer", Access::ReadOnly);
  r.field<&ShootScript::transformertocar>("transformertocar", Access::ReadOnly);
  r.field<&ShootScript::EnemiesInScene>("EnemiesInScene");
  r.field<&ShootScript::EnemiesCars>("EnemiesCars");
  r.field<&ShootScript::CharacterControls>("CharacterControls");
  r.field<&ShootScript::CarControls>("CarControls");
  r.field<&ShootScript::PlayerHUD>("PlayerHUD");
  r.field<&ShootScript::PlayersTransFormer>("PlayersTransFormer");
  r.field<&ShootScript::Cars>("Cars");
  r.field<&ShootScript::CarsJoystick>("CarsJoystick");
  r.field<&ShootScript::ActivatedPlayer>("ActivatedPlayer", Access::ReadOnly);
  r.field<&ShootScript::Joystick>("Joystick", Access::ReadOnly);
  r.method<&ShootScript::TransformerToCar>("TransformerToCar");
  r.method<&ShootScript::CarToTransfromer>("CarToTransfromer");
  r.method<&ShootScript::DisbaleTransform>("DisbaleTransform");
  r.method<&ShootScript::Shoot>("Shoot");
  r.field<&ShootScript::swapNotice>("swapNotice");
  r.field<&ShootScript::swapNoticeSeconds>("swapNoticeSeconds");
  r.field<&ShootScript::swapNoticeShown>("swapNoticeShown", Access::ReadOnly);
  // The same string is passed to Invoke in toCar, so the two have to change together.
  r.method<&ShootScript::HideSwapNotice>("HideSwapNotice");
}

namespace {

constexpr float kSwapDelay = 1.0f;  // falls inside the dark part of the fade
// Child positions are part of the scene's layout: moving children in the car, the HUD or the car
// controls means changing these indices too.
constexpr int kCarMuzzleChild = 2;  // after the body and the siren light
constexpr int kRobotOnlyHudChild = 2;
constexpr int kCarOnlyControlA = 2;
constexpr int kCarOnlyControlB = 3;
constexpr int kCarControlsInFront = 2;
constexpr int kCarControlsBehind = 0;
constexpr const char* kFade = "Fade";

SceneObject& child(SceneObject& o, int i) { return o.transform().getChild(i).object(); }

// Moves `to` onto `from`'s position and heading: only the turn about the vertical axis carries
// over, so a form tilted on a slope arrives upright.
void takePlace(SceneObject& to, const SceneObject& from) {
  // Both objects keep a usable transform while inactive, so the swaps can call this with either
  // form switched off.
  to.transform().setPosition(from.transform().position());
  const float heading = from.transform().eulerAngles().y;
  to.transform().setRotation(platform::math::euler(0, heading, 0));
}

}  // namespace

void ShootScript::Start() {
  ActivatedPlayer = keys::selectedPlayer(platform::Engine::current().store());
  // The robots, cars and joysticks are parallel lists, one index per player. With three players
  // and number 1 selected, entries 0 and 2 of each list are switched off.
  for (int i = 0; i < PlayersTransFormer.count(); ++i) {
    if (i == ActivatedPlayer) continue;
    PlayersTransFormer.at(i)->setActive(false);
    Cars.at(i)->setActive(false);
    CarsJoystick.at(i)->setActive(false);
  }
  Transformer = PlayersTransFormer.at(ActivatedPlayer);
  Transformer->setActive(true);
  // Only the robot is switched on here; the chosen car is remembered and keeps the active state
  // the scene gave it.
  Car = Cars.at(ActivatedPlayer);
  // Overwrites the first slot, which must already exist in the list, so torpedoes leave from the
  // chosen car; further slots keep the points set in the scene.
  torpedoSpawns.at(0) = &child(*Car, kCarMuzzleChild);
  Joystick = CarsJoystick.at(ActivatedPlayer);
  FadeAnimator = FadeImage->getComponent<platform::Animator>();
}

void ShootScript::Update() {
  // Asked every frame, even when no button shows, because the press is found by comparing with the
  // previous call; skipping frames could miss or delay one.
  if (!keys_.transformPressed()) return;
  // The key presses whichever form button the player sees, so it obeys the same rules (none
  // while another vehicle's controls hide the form buttons' layer).
  if (platform::shownOnScreen(*TransformertoCarButton))
    TransformerToCar();
  else if (platform::shownOnScreen(*CartoTransformerButton))
    CarToTransfromer();
}

void ShootScript::TransformerToCar() { request(transformertocar); }

void ShootScript::CarToTransfromer() { request(CarToTransformer); }

// Takes the flag by reference so both directions share one path. Nothing is swapped yet: the forms
// stay as they are until the screen has had kSwapDelay seconds to darken.
void ShootScript::request(bool& pending) {
  (*FadeImage).require<platform::AudioSource>().Play();
  FadeAnimator->SetBool(kFade, true);
  pending = true;
  Invoke(names::DisbaleTransform, kSwapDelay);
}

// Each swap clears its own flag, so when a form button is pressed twice within the delay, the
// second call finds nothing pending and only lifts the fade. If both directions are pending, the
// car swap runs first and the player ends up as the robot.
void ShootScript::DisbaleTransform() {
  if (transformertocar) toCar();
  if (CarToTransformer) toRobot();
  FadeAnimator->SetBool(kFade, false);
}

// The two control layers are exchanged differently: the car's canvas stays enabled and is only
// moved in front or behind, while the robot's canvas is disabled outright. toRobot has to undo
// each step here, so a change to one usually needs its mirror in the other.
void ShootScript::toCar() {
  (*CarControls).require<platform::Canvas>().sortingOrder = kCarControlsInFront;
  child(*PlayerHUD, kRobotOnlyHudChild).setActive(false);
  Transformer->setActive(false);
  TransformerCamera->setActive(false);
  // Placed before it is switched on, so the car appears where the robot stood and not at its old
  // spot.
  takePlace(*Car, *Transformer);
  Car->setActive(true);
  CarCamera->setActive(true);
  CartoTransformerButton->setActive(true);
  TransformertoCarButton->setActive(false);
  transformertocar = false;
  bool opponentsInPlay = false;  // opponents of other levels sit under their inactive missions
  for (int i = 0; i < EnemiesInScene.count(); ++i) {
    // The two lists are parallel, the same index being one opponent in its two forms, so
    // EnemiesCars needs at least as many entries as EnemiesInScene.
    SceneObject& robot = *EnemiesInScene.at(i);
    SceneObject& car = *EnemiesCars.at(i);
    // Has to be read before the robot is switched off below, or it would always be false. One
    // active opponent is enough: later inactive ones cannot clear it.
    opponentsInPlay = opponentsInPlay || robot.activeInHierarchy();
    // Only the position carries over; unlike the player's own form, an opponent's car keeps the
    // heading it had.
    car.transform().setPosition(robot.transform().position());
    robot.setActive(false);
    car.setActive(true);
  }
  (*CharacterControls).require<platform::Canvas>().setEnabled(false);
  Joystick->setActive(true);
  child(*CarControls, kCarOnlyControlA).setActive(true);
  child(*CarControls, kCarOnlyControlB).setActive(true);
  // Opponents that turn into cars behind the fade would surprise a player; the first time it
  // happens the HUD says so.
  if (opponentsInPlay && !swapNoticeShown)
    if (platform::SceneObject* notice = swapNotice.getOrNull()) {
      // Marked as shown only when a notice object exists, and never reset here, so later swaps
      // stay silent for as long as this component lives.
      swapNoticeShown = true;
      notice->setActive(true);
      Invoke("HideSwapNotice", swapNoticeSeconds);
    }
}

void ShootScript::HideSwapNotice() {
  if (platform::SceneObject* notice = swapNotice.getOrNull()) notice->setActive(false);
}

// Mirrors toCar step by step, but without a notice, since that one speaks only of opponents
// becoming cars.
void ShootScript::toRobot() {
  (*CarControls).require<platform::Canvas>().sortingOrder = kCarControlsBehind;
  child(*PlayerHUD, kRobotOnlyHudChild).setActive(true);
  Car->setActive(false);
  CarCamera->setActive(false);
  takePlace(*Transformer, *Car);
  Transformer->setActive(true);
  TransformerCamera->setActive(true);
  TransformertoCarButton->setActive(true);
  CartoTransformerButton->setActive(false);
  CarToTransformer = false;
  for (int i = 0; i < EnemiesInScene.count(); ++i) {
    SceneObject& robot = *EnemiesInScene.at(i);
    SceneObject& car = *EnemiesCars.at(i);
    // An opponent that drove on as a car stands up where the car got to, not where it was before
    // the swap.
    robot.transform().setPosition(car.transform().position());
    car.setActive(false);
    robot.setActive(true);
  }
  Joystick->setActive(false);
  child(*CarControls, kCarOnlyControlA).setActive(false);
  child(*CarControls, kCarOnlyControlB).setActive(false);
  (*CharacterControls).require<platform::Canvas>().setEnabled(true);
}

void ShootScript::Shoot() {
  platform::Scene& scene = object().scene();
  // Every spawn point fires on each call, so a list of two sends two torpedoes, each facing the
  // way its point faces.
  for (int i = 0; i < torpedoSpawns.count(); ++i) {
    const platform::Transform& spawn = torpedoSpawns.at(i)->transform();
    scene.instantiate(torpedoPrefab, spawn.position(), spawn.rotation());
  }
}

}  // namespace shift::game
