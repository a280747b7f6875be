/*
 * Gives the submarine tests a fixture that sets up in two steps. The constructor prepares only the
 * prefabs; build() then wires an inactive submarine to its screen pieces, and start() switches it
 * on and runs one frame. A derived test calls both itself and can change fields between them,
 * before the components first run. After that it acts through the stored pointers, advances time
 * with frames(), and reads results from the same pointers, from count() or from logLines().
 */
#pragma once
// A submarine as the mode's scene builds it, for the tests of its behaviours: one object with a
// rigid body, SubmarineController, LeakController, DamageController and Weapons, plus the screen
// pieces they reach (health text, bars, repair indicator, warning, weapon icon), a camera for the
// repair touches and a leak-spray template. Values are small round numbers the tests reason with.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/submarine/DamageController.h"
#include "game/submarine/LeakController.h"
#include "game/submarine/SubmarineController.h"
#include "game/submarine/Weapons.h"
#include "platform/core/Log.h"
#include "platform/effects/ParticleSystem.h"
#include "platform/input/Input.h"
#include "platform/input/InputModule.h"
#include "platform/input/Screen.h"
#include "platform/physics/PrimitiveColliders.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Template.h"
#include "platform/store/Store.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "support/TestEngine.h"

namespace shift::testing {

// The pointers to scene objects stay null until build() has run, so a derived fixture has to call
// it before it uses them. build() also appends to tubes, so it is meant to run once per fixture.
class SubmarineRigTest : public EngineTest {
 protected:
  // The prefab originals are made in the separate templates scene. count() searches scene(), so
  // the tagged originals are not mistaken for spawned copies.
  SubmarineRigTest() {
    platform::InputModule::attach(engine);
    platform::SceneObject& spray = templates.createObject("Spray");
    spray.setTag("Spray");
    spray.addComponent<platform::ParticleSystem>();
    sprayTemplate = std::make_unique<platform::Template>("Spray", &spray);
    // The order matters, because build() picks these by index: 0 is the shot, 1 the plain torpedo
    // and 2 the guided one. Each carries its name as its tag, which is how the tests count what
    // was fired.
    for (const char* name : {"Shot", "Torpedo", "Guided"}) {
      platform::SceneObject& o = templates.createObject(name);
      o.setTag(name);
      shotTemplates.push_back(std::make_unique<platform::Template>(name, &o));
    }
  }
  // The time scale is set through a static call, so it is put back to 1 here; a test that stops
  // early while paused would otherwise leave its scale behind.
  ~SubmarineRigTest() override { platform::Time::setTimeScale(1); }

  platform::Store& store() { return engine.store(); }

  // Builds the submarine at the origin facing +z, inactive until start() so fields can be set.
  void build() {
    using namespace platform;
    SceneObject& cam = scene().createObject("Camera");
    cam.addComponent<Camera>();
    SceneObject& canvasObj = scene().createObject("Canvas");
    canvasObj.addComponent<Canvas>();
    auto& canvasRect = canvasObj.addComponent<RectTransform>();
    canvasRect.sizeDelta = {1280, 720};
    // Makes a child of the canvas that already has a RectTransform, which is why the two fill bars
    // below fetch that component instead of adding another.
    auto ui = [&](const char* name) -> SceneObject& {
      SceneObject& o = scene().createObject(name, &canvasObj);
      o.addComponent<RectTransform>();
      return o;
    };
    hp = &ui("Health").addComponent<Text>();
    waterFill = ui("WaterFill").getComponent<RectTransform>();
    repairFill = ui("RepairFill").getComponent<RectTransform>();
    SceneObject& indicator = ui("RepairIndicator");
    repairGroup = &indicator.addComponent<CanvasGroup>();
    // Starts invisible, so a later alpha above 0 shows that the indicator was brought up.
    repairGroup->alpha = 0;
    warning = &ui("Warning").addComponent<Text>();
    warning->text = "Crew drowning";
    icon = &ui("WeaponIcon").addComponent<Image>();
    switchButton = &ui("SwitchWeapon");

    sub = &scene().createObject("Submarine");
    // Switched off before any component is added, so the wiring below is complete when start()
    // activates the object.
    sub->setActive(false);
    // With a length of 8 the box reaches from z = -4 to z = 4. The tubes sit at its front face and
    // the muzzle one unit ahead of it at z = 5.
    sub->addComponent<BoxCollider>().size = {2, 2, 8};
    body = &sub->addComponent<Rigidbody>();
    // Without gravity the submarine does not sink while frames run, so position checks need not
    // allow for a fall.
    body->useGravity = false;
    wake = &scene().createObject("Wake", sub).addComponent<ParticleSystem>();
    propeller = &scene().createObject("Propeller", sub);
    muzzle = &scene().createObject("Muzzle", sub);
    muzzle->transform().setLocalPosition({0, 0, 5});
    // Two tubes, one on each side; with one torpedo per tube, a multiple salvo is two torpedoes.
    for (float x : {-1.0f, 1.0f}) {
      SceneObject& tube = scene().createObject("Tube", sub);
      tube.transform().setLocalPosition({x, 0, 4});
      tubes.push_back(&tube);
    }

    controller = &sub->addComponent<game::SubmarineController>();
    // The damaged limits are well below the normal ones (20 against 60, 10 against 40), so a test
    // can tell from the turning strength which pair is in force.
    controller->maxTurningStrengthX = 60;
    controller->maxTurningStrengthY = 40;
    controller->damagedMaxTurningStrengthX = 20;
    controller->damagedMaxTurningStrengthY = 10;
    controller->maxPitchAngle = 30;
    controller->steeringControlsSpeed = 1;
    controller->maxThrust = 100;
    controller->wakeEmitter = wake;
    controller->maxWakeParticleEmission = 50;
    controller->maxWakeParticleSpeed = 4;
    controller->propellerBone = propeller;
    controller->maxPropellerSpeed = 600;

    leaks = &sub->addComponent<game::LeakController>();
    // A drain rate of 0 keeps drainage out of the sums, leaving the leak rate of 6 and the repair
    // rate of 3.
    leaks->hullCapacity = 100;
    leaks->leakFillRate = 6;
    leaks->drainRate = 0;
    leaks->repairRate = 3;
    leaks->canvas = &canvasRect;
    // With 100 starting health this percentage equals hit points: healthTo(40) is below the
    // threshold and healthTo(60) above it.
    leaks->damagePercentThreshold = 50;
    leaks->waterLevelBarFill = waterFill;
    leaks->waterLevelBarLength = 200;
    leaks->repairUIGroup = repairGroup;
    leaks->repairUIFadeSpeed = 2;
    leaks->repairBarWidth = 100;
    leaks->repairBarFill = repairFill;
    leaks->repairUIOffsetY = 40;
    leaks->messageText = warning;
    leaks->leakPrefab = TemplateRef(sprayTemplate.get());
    leaks->fillRateToEmissionFactor = 10;

    damage = &sub->addComponent<game::DamageController>();
    damage->startingHP = 100;
    damage->collisionDamage = 5;
    damage->armorDamageMultiplier = 0.5f;
    damage->hpDisplayText = hp;

    weapons = &sub->addComponent<game::Weapons>();
    // Filled from tubes in creation order, so the tube at x = -1 comes first.
    for (SceneObject* t : tubes) weapons->torpedoSpawns.push_back(t);
    weapons->shotPrefab = TemplateRef(shotTemplates[0].get());
    weapons->torpedoPrefab = TemplateRef(shotTemplates[1].get());
    weapons->guidedTorpedoPrefab = TemplateRef(shotTemplates[2].get());
    weapons->shotSpawn = muzzle;
    // A quarter of a second is 15 frames at the 60 frames per second the tests count with.
    weapons->fireRate = 0.25f;
    weapons->maxShotSpawnOffset = 0.2f;
    weapons->machineGunSprite = "Gun";
    weapons->torpedoSprite = "TorpedoIcon";
    weapons->selectedWeaponImage = icon;
    weapons->switchWeaponsUI = switchButton;
    weapons->selectedWeapon = game::Weapons::WeaponType::MachineGun;
    // Switching follows this order and wraps round, so from the machine gun one switch gives the
    // torpedo and two return to the gun.
    weapons->availableWeaponTypes = {game::Weapons::WeaponType::MachineGun, game::Weapons::WeaponType::Torpedo};
  }
  // The extra frame lets the newly activated components run once, so a test sees them after their
  // start work.
  void start() {
    sub->setActive(true);
    frames(1);
  }
  // Brings the hull to `percent` of its health without a leak (the collision path never leaks).
  void healthTo(float percent) { damage->currentHP = damage->startingHP * percent / 100; }
  // Destroyed objects are skipped, so one that the tag search still returns is not counted as
  // alive.
  int count(const char* tag) {
    int n = 0;
    for (platform::SceneObject* o : scene().findObjectsWithTag(tag))
      if (!o->isDestroyed()) ++n;
    return n;
  }

  // Log lines since the fixture began that contain text.
  static int logLines(std::string_view text) {
    // Counts matching lines, not occurrences: a line that contains the text twice adds one.
    int n = 0;
    for (const std::string& line : platform::Log::lines())
      if (line.find(text) != std::string::npos) ++n;
    return n;
  }

  // Declared before the templates that point at its objects. Members are destroyed in reverse
  // order, so those templates go first and never outlive what they point to.
  platform::Scene templates{"Templates", -1, false};
  std::unique_ptr<platform::Template> sprayTemplate;
  std::vector<std::unique_ptr<platform::Template>> shotTemplates;
  // These raw pointers own nothing; the scene creates and holds the objects.
  platform::SceneObject* sub = nullptr;
  platform::Rigidbody* body = nullptr;
  platform::ParticleSystem* wake = nullptr;
  platform::SceneObject* propeller = nullptr;
  platform::SceneObject* muzzle = nullptr;
  std::vector<platform::SceneObject*> tubes;
  platform::Text* hp = nullptr;
  platform::Text* warning = nullptr;
  platform::RectTransform* waterFill = nullptr;
  platform::RectTransform* repairFill = nullptr;
  platform::CanvasGroup* repairGroup = nullptr;
  platform::Image* icon = nullptr;
  platform::SceneObject* switchButton = nullptr;
  game::SubmarineController* controller = nullptr;
  game::LeakController* leaks = nullptr;
  game::DamageController* damage = nullptr;
  game::Weapons* weapons = nullptr;
};

}  // namespace shift::testing
