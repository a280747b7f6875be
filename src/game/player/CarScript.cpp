/*
 * Counts hits on the player's car down to its destruction and remembers who fired them.
 * ChangeHealth does the damage and AttackedBy records the source; neither calls the other, and
 * only ChangeHealth stops once IsDead is set, so attackers are still recorded for a wreck.
 */
#include "game/player/CarScript.h"

#include <string>

#include "game/player/WreckLook.h"
#include "game/state/SavedKeys.h"
#include "platform/audio/AudioSource.h"
#include "platform/reflect/Reflect.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Time.h"
#include "platform/store/Store.h"
#include "platform/ui/Slider.h"

namespace shift::game {

using platform::Access;

namespace {

constexpr int kBodyChild = 0;
constexpr platform::Color kBurnt{0, 0, 0, 1};

}  // namespace

SHIFT_REGISTER(CarScript) {
  r.field<&CarScript::PlayerHealth>("PlayerHealth");
  r.field<&CarScript::sd>("sd");
  r.field<&CarScript::IsDead>("IsDead", Access::ReadOnly);
  r.field<&CarScript::smoke>("smoke");
  r.field<&CarScript::attacker>("attacker", Access::ReadOnly);
  r.field<&CarScript::attackedFrom>("attackedFrom", Access::ReadOnly);
  r.field<&CarScript::attackedAt>("attackedAt", Access::ReadOnly);
  r.method<&CarScript::ChangeHealth>("ChangeHealth");
  r.method<&CarScript::OnRace>("OnRace");
  r.method<&CarScript::OnStop>("OnStop");
}

void CarScript::Start() {
  sd->setValue(kFullHealth);
  PlayerHealth = kFullHealth;
}

void CarScript::ChangeHealth() {
  if (IsDead) return;
  // From 100 points, 99 hits bring the health to 1 and the hundredth takes the branch below.
  if (PlayerHealth > 1) {
    PlayerHealth -= 1;
    platform::Slider& bar = *sd;
    bar.setValue(bar.value - 1);
    return;
  }
  // The killing hit leaves the bar where it was: a destroyed car still shows 1.
  IsDead = true;
  // IsDead is already set, so if a missing child or renderer stops the call here, later hits do
  // not run it again.
  platform::SceneObject& body = transform().getChild(kBodyChild).object();
  (body).require<platform::MeshRenderer>().setAllMaterialsColor(kBurnt);
  platform::Engine::current().store().setInt(keys::PlayersCarDestroys, 1);
  wreck_look::show(object(), kBodyChild, smoke.getOrNull());
}

void CarScript::AttackedBy(platform::SceneObject* shooter, const platform::Vec3& from) {
  attacker = shooter;
  attackedFrom = from;
  attackedAt = platform::Time::time();
  // The attacker's own entry, else the oldest one.
  Hit* slot = &recent_[0];
  for (Hit& h : recent_) {
    // An empty entry has no shooter either, so the time check keeps an unknown shooter from
    // matching it.
    if (h.at >= 0 && h.shooter.getOrNull() == shooter) {
      slot = &h;
      break;
    }
    // Empty entries hold -1 and so are used before any real hit is overwritten: with times 5, 2,
    // -1, -1 a new shooter gets the third entry.
    if (h.at < slot->at) slot = &h;
  }
  slot->shooter = shooter;
  slot->from = from;
  slot->at = attackedAt;
}

void CarScript::OnRace() { (object()).require<platform::AudioSource>().pitch = kRacePitch; }

void CarScript::OnStop() { (object()).require<platform::AudioSource>().pitch = kIdlePitch; }

}  // namespace shift::game
