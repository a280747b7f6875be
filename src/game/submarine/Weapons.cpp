/*
 * Turns button calls into shots. BeginFiring and StopFiring only set flags, and Update attempts a
 * shot in every frame while doFire is set. ShootCurrentWeapon then decides: the gun waits for
 * nextFire, torpedoes for torpedoReady, which StopFiring sets again. The torpedo modes and the jam
 * are flags that coroutines raise and lower, so the firing code only reads them.
 */
#include "game/submarine/Weapons.h"

#include <algorithm>

#include "platform/audio/AudioSource.h"
#include "platform/core/Random.h"
#include "platform/reflect/Reflect.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Time.h"
#include "platform/ui/Image.h"

namespace shift::game {

using platform::Access;
using platform::Vec3;

SHIFT_REGISTER(Weapons) {
  const std::vector<std::string> types = {"MachineGun", "Torpedo"};
  r.field<&Weapons::torpedoSpawns>("torpedoSpawns");
  r.field<&Weapons::multipleTorpedosActivated>("multipleTorpedosActivated", Access::ReadOnly);
  r.field<&Weapons::guidedTorpedosActivated>("guidedTorpedosActivated", Access::ReadOnly);
  r.field<&Weapons::torpedoPrefab>("torpedoPrefab");
  r.field<&Weapons::guidedTorpedoPrefab>("guidedTorpedoPrefab");
  r.field<&Weapons::torpedoReady>("torpedoReady", Access::ReadOnly);
  r.field<&Weapons::shotSpawn>("shotSpawn");
  r.field<&Weapons::shotPrefab>("shotPrefab");
  r.field<&Weapons::fireRate>("fireRate");
  r.field<&Weapons::nextFire>("nextFire", Access::ReadOnly);
  r.field<&Weapons::maxShotSpawnOffset>("maxShotSpawnOffset");
  r.field<&Weapons::machineGunSprite>("machineGunSprite");
  r.field<&Weapons::torpedoSprite>("torpedoSprite");
  r.field<&Weapons::selectedWeaponImage>("selectedWeaponImage");
  r.field<&Weapons::switchWeaponsUI>("switchWeaponsUI");
  r.enumField<&Weapons::selectedWeapon>("selectedWeapon", types);
  r.enumField<&Weapons::availableWeaponTypes>("availableWeaponTypes", types);
  r.field<&Weapons::doFire>("doFire", Access::ReadOnly);
  r.field<&Weapons::torpedosJammed>("torpedosJammed", Access::ReadOnly);
  r.field<&Weapons::gunSound>("gunSound");
  r.field<&Weapons::torpedoSound>("torpedoSound");
  r.method<&Weapons::BeginFiring>("BeginFiring");
  r.method<&Weapons::StopFiring>("StopFiring");
  r.method<&Weapons::SwitchWeapons>("SwitchWeapons");
  r.method<&Weapons::ActivateMultipleTorpedos>("ActivateMultipleTorpedos");
  r.method<&Weapons::ActivateGuidedTorpedos>("ActivateGuidedTorpedos");
  r.method<&Weapons::JamTorpedos>("JamTorpedos");
}

void Weapons::Start() {
  // With no types to choose from, the switch button is hidden, and both selectedWeapon and the
  // icon stay as they were set.
  if (availableWeaponTypes.empty()) {
    switchWeaponsUI->setActive(false);
    return;
  }
  // A selection outside the list falls back to its first entry; otherwise SwitchWeapons would not
  // find it and could never move on.
  if (std::find(availableWeaponTypes.begin(), availableWeaponTypes.end(), selectedWeapon) == availableWeaponTypes.end())
    selectedWeapon = availableWeaponTypes.at(0);
  showIcon();
}

void Weapons::showIcon() {
  selectedWeaponImage->setSprite(selectedWeapon == WeaponType::MachineGun ? machineGunSprite : torpedoSprite);
}

void Weapons::Update() {
  if (doFire) ShootCurrentWeapon();
}

void Weapons::BeginFiring() {
  // The jam is tested only here, so a press made during it is dropped and the button must be
  // pressed again afterwards.
  if (!torpedosJammed) doFire = true;
}

void Weapons::StopFiring() {
  // Releasing rearms the torpedoes even during a jam.
  torpedoReady = true;
  doFire = false;
}

void Weapons::SwitchWeapons() {
  const auto it = std::find(availableWeaponTypes.begin(), availableWeaponTypes.end(), selectedWeapon);
  if (it == availableWeaponTypes.end()) return;
  const auto next = it + 1;
  // Past the last entry it wraps to the first: with MachineGun and Torpedo listed, Torpedo leads
  // back to MachineGun. A single entry selects itself.
  selectedWeapon = next == availableWeaponTypes.end() ? availableWeaponTypes.at(0) : *next;
  showIcon();
}

void Weapons::ShootCurrentWeapon() {
  platform::Scene& scene = object().scene();
  if (selectedWeapon == WeaponType::MachineGun) {
    if (!(platform::Time::time() > nextFire)) return;
    const platform::Transform& muzzle = shotSpawn->transform();
    // The spread is the product of two random values: a distance factor r and a point in the unit
    // circle. With r = 0.5 and c = (0.6, 0) the offset is 0.3 long before its direction is
    // converted.
    const float r = platform::Random::range(0.0f, maxShotSpawnOffset);
    const platform::Vec2 c = platform::Random::insideUnitCircle();
    const Vec3 offset = muzzle.inverseTransformDirection(Vec3(c.x, c.y, 0)) * r;
    scene.instantiate(shotPrefab, muzzle.position() + offset, muzzle.rotation());
    // The wait counts from this shot, not from the previous deadline, so slow frames are not
    // caught up: a shot at 2.03 with fireRate 0.1 allows the next one after 2.13.
    nextFire = platform::Time::time() + fireRate;
    if (platform::AudioSource* s = gunSound.getOrNull()) s->PlayOneShot(s->clip);
    return;
  }
  if (!torpedoReady) return;
  bool launched = false;
  for (long i = 0; i < torpedoSpawns.count(); ++i) {
    const platform::Transform& point = torpedoSpawns.at(i)->transform();
    // Guided is tested first, so it decides the prefab when both modes are on; the multiple mode
    // then only decides how many points launch.
    if (guidedTorpedosActivated)
      scene.instantiate(guidedTorpedoPrefab, point.position(), point.rotation());
    else if (multipleTorpedosActivated)
      scene.instantiate(torpedoPrefab, point.position(), point.rotation());
    else
      break;
    launched = true;
    if (!multipleTorpedosActivated) break;
  }
  // The press is used up even when nothing launched, so a mode that starts while the button is
  // held waits for a release and a new press.
  torpedoReady = false;
  if (launched)
    if (platform::AudioSource* s = torpedoSound.getOrNull()) s->PlayOneShot(s->clip);
}

void Weapons::ActivateMultipleTorpedos(float time) {
  // The old timer must be stopped, or it would end the mode early: 5 s started at 0 and again at 3
  // should last until 8, but the first would clear the flag at 5.
  if (multipleTorpedosTimer) StopCoroutine(multipleTorpedosTimer);
  multipleTorpedosTimer = StartCoroutine(MultipleTorpedosTimer(time));
}

void Weapons::ActivateGuidedTorpedos(float time) {
  if (guidedTorpedosTimer) StopCoroutine(guidedTorpedosTimer);
  guidedTorpedosTimer = StartCoroutine(GuidedTorpedosTimer(time));
}

void Weapons::JamTorpedos(float time) {
  // A request during a jam is ignored rather than extending it: 5 s asked for at 0 and again at 3
  // still ends at 5.
  if (!torpedosJammed) StartCoroutine(JamTorpedosCoroutine(time));
}

platform::Routine Weapons::MultipleTorpedosTimer(float time) {
  multipleTorpedosActivated = true;
  co_await platform::WaitForSeconds{time};
  multipleTorpedosActivated = false;
}

platform::Routine Weapons::GuidedTorpedosTimer(float time) {
  guidedTorpedosActivated = true;
  co_await platform::WaitForSeconds{time};
  guidedTorpedosActivated = false;
}

platform::Routine Weapons::JamTorpedosCoroutine(float time) {
  torpedosJammed = true;
  co_await platform::WaitForSeconds{time};
  torpedosJammed = false;
}

}  // namespace shift::game
