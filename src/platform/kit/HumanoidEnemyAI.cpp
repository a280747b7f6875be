/*
 * Drives a walking melee enemy: each Update runs the base class recovery, refreshes the target,
 * checks for death and then runs one step for the state. Idle, Chase and Attack are picked afresh
 * each frame from the target's level distance, while Dead is entered once and not left. The steps
 * move the body through walk and face, and attackClock_ carries the wait between strikes from
 * frame to frame.
 */
#include "platform/kit/HumanoidEnemyAI.h"

#include <glm/geometric.hpp>

#include "platform/anim/Animator.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Physics.h"
#include "platform/reflect/Reflect.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Time.h"

namespace shift::platform {

std::function<bool(HumanoidEnemyAI&)> HumanoidEnemyAI::targetUpdateHook;

namespace {
// The hook is process-wide, so a registry reset clears it; the constant exists only to make this
// registration run during static initialization.
[[maybe_unused]] const bool kReset = Registry::addResetHook([] { HumanoidEnemyAI::targetUpdateHook = nullptr; });
}  // namespace

SHIFT_REGISTER(HumanoidEnemyAI) {
  r.field<&HumanoidEnemyAI::targetTag>("targetTag");
  r.field<&HumanoidEnemyAI::sensingRadius>("sensingRadius");
  r.field<&HumanoidEnemyAI::loseRadius>("loseRadius");
  r.field<&HumanoidEnemyAI::chaseSpeed>("chaseSpeed");
  r.field<&HumanoidEnemyAI::turnSpeed>("turnSpeed");
  r.field<&HumanoidEnemyAI::attackDistance>("attackDistance");
  r.field<&HumanoidEnemyAI::attackInterval>("attackInterval");
  r.field<&HumanoidEnemyAI::weapon>("weapon");
  registerDamageFields<HumanoidEnemyAI, &HumanoidEnemyAI::attackDamage>(HumanoidEnemyAI::staticClass(), "attackDamage");
  r.field<&HumanoidEnemyAI::deathAnimationLength>("deathAnimationLength");
  r.field<&HumanoidEnemyAI::moveParameter>("moveParameter");
  r.field<&HumanoidEnemyAI::attackTrigger>("attackTrigger");
  r.field<&HumanoidEnemyAI::deathState>("deathState");
  r.field<&HumanoidEnemyAI::objectivescren>("objectivescren");
  r.field<&HumanoidEnemyAI::currentTarget>("currentTarget");
  r.field<&HumanoidEnemyAI::destination>("destination");
  r.enumField<&HumanoidEnemyAI::state>("state", {"Idle", "Chase", "Attack", "Dead"}, Access::ReadOnly);
  r.method<&HumanoidEnemyAI::UpdateTarget>("UpdateTarget");
}

namespace {
Vec3 flat(const Vec3& v) { return {v.x, 0, v.z}; }
bool alive(const SceneObject& o) {
  const auto* c = o.getComponent<CharacterBase>();
  // An object without a CharacterBase counts as living, so plain tagged objects can be targets
  // too.
  return !c || !c->isDead;
}
}  // namespace

void HumanoidEnemyAI::Start() {
  CharacterBase::Start();
  // Without this, an enemy with no target would set off for the world origin, the field's default.
  destination = transform().position();
}

bool HumanoidEnemyAI::OnTargetUpdate() { return targetUpdateHook && targetUpdateHook(*this); }

void HumanoidEnemyAI::UpdateTarget() {
  ++targetUpdates_;
  if (OnTargetUpdate()) return;
  chooseTarget();
}

void HumanoidEnemyAI::chooseTarget() {
  if (state == State::Dead) {
    currentTarget = nullptr;
    return;
  }
  const Vec3 me = transform().position();
  if (SceneObject* t = currentTarget.getOrNull()) {
    // A target is picked up within sensingRadius but kept out to the larger radius, 10 and 15 by
    // default, so one hovering near 10 units is not gained and lost by turns. Taking the maximum
    // keeps this stable even if loseRadius is set smaller.
    const bool keep = t->activeInHierarchy() && alive(*t) &&
                      glm::length(flat(t->transform().position() - me)) <= std::max(loseRadius, sensingRadius);
    if (keep) return;
    currentTarget = nullptr;
  }
  SceneObject* seen = object().scene().findWithTag(targetTag);
  if (seen && seen != &object() && alive(*seen) &&
      glm::length(flat(seen->transform().position() - me)) <= sensingRadius)
    currentTarget = seen;
}

void HumanoidEnemyAI::Update() {
  CharacterBase::Update();
  const float dt = Time::deltaTime();
  UpdateTarget();
  if (currentHealth <= 0 && state != State::Dead) enterDeath();
  switch (state) {
    case State::Dead: stepDead(dt); return;
    case State::Idle:
    case State::Chase:
    case State::Attack: break;
  }
  SceneObject* t = currentTarget.getOrNull();
  if (!t) {
    state = State::Idle;
    // After losing its target the enemy still walks to the last destination, whether the chase
    // left it there or a hook set it.
    walk(flat(destination - transform().position()), dt);
    return;
  }
  const float d = glm::length(flat(t->transform().position() - transform().position()));
  state = d <= attackDistance ? State::Attack : State::Chase;
  if (state == State::Chase) stepChase(dt);
  else stepAttack(dt);
}

void HumanoidEnemyAI::stepChase(float dt) {
  destination = currentTarget->transform().position();
  walk(flat(destination - transform().position()), dt);
  // The clock does not run during a chase, it is only capped: after a strike it stands at 1.2, and
  // a target stepping away cuts it to 0.6, the wait once back in reach.
  attackClock_ = std::min(attackClock_, attackInterval * 0.5f);
}

void HumanoidEnemyAI::stepAttack(float dt) {
  SceneObject& t = *currentTarget;
  destination = transform().position();
  face(t.transform().position(), dt);
  walk(Vec3(0), dt);
  attackClock_ -= dt;
  if (attackClock_ > 0) return;
  attackClock_ = attackInterval;
  if (auto* a = getComponent<Animator>(); a && !attackTrigger.empty() && a->hasParameter(attackTrigger))
    a->SetTrigger(attackTrigger);
  if (MeleeWeapon* w = weapon.getOrNull()) {
    w->Strike();
  } else if (auto* c = t.getComponent<CharacterBase>()) {
    // Copies the configured record, so the sender and position of this strike do not alter it.
    Damage d(attackDamage);
    d.sender = &object();
    d.hitPosition = t.transform().position() + Vec3(0, 1, 0);
    c->TakeDamage(d);
  }
}

void HumanoidEnemyAI::enterDeath() {
  state = State::Dead;
  isDead = true;
  deadTime_ = 0;
  destination = transform().position();
  animFloat(moveParameter, 0);
  if (auto* a = getComponent<Animator>(); a && !deathState.empty()) a->Play(deathState);
}

void HumanoidEnemyAI::stepDead(float dt) {
  deadTime_ += dt;
  walk(Vec3(0), dt);  // keeps a dying body on the ground
  if (deadTime_ < deathAnimationLength) return;
  // The body stays where it fell; its capsule goes with the AI so the living walk over it.
  if (auto* cc = getComponent<CharacterController>()) cc->setEnabled(false);
  object().scene().destroy(*this);
}

void HumanoidEnemyAI::walk(const Vec3& horizontal, float dt) {
  Vec3 step(0);
  const float len = glm::length(horizontal);
  if (len > 0.05f && state != State::Dead) {
    const Vec3 dir = horizontal / len;
    face(transform().position() + dir, dt);
    // Does not step past the goal: at speed 3 and a frame of 0.1 seconds the limit is 0.3, but
    // with 0.2 left the step is 0.2.
    step = dir * std::min(chaseSpeed * dt, len);
  }
  // Taken before the fall is added to the step, so the animator sees ground speed only.
  animFloat(moveParameter, dt > 0 ? glm::length(step) / dt : 0);
  CharacterController* cc = getComponent<CharacterController>();
  if (cc && cc->isActiveAndEnabled() && cc->inWorld()) {
    // On the ground a constant 1 unit per second presses the body down; in the air the speed
    // builds up from there, reaching 1.98 after 0.1 seconds at a gravity of 9.8.
    fallSpeed_ = cc->isGrounded() ? 1.0f : fallSpeed_ + std::fabs(Physics::gravity().y) * dt;
    step.y = -fallSpeed_ * dt;
    cc->Move(step);
  } else {
    transform().setPosition(transform().position() + step);
  }
}

void HumanoidEnemyAI::face(const Vec3& point, float dt) {
  const Vec3 to = flat(point - transform().position());
  if (glm::length(to) < 1e-4f) return;
  // At 360 degrees per second, a frame of 0.1 seconds turns the body by at most 36 degrees.
  transform().setRotation(math::rotateTowards(transform().rotation(), math::lookRotation(to), turnSpeed * dt));
}

void HumanoidEnemyAI::animFloat(const std::string& name, float v) {
  if (name.empty()) return;
  if (auto* a = getComponent<Animator>(); a && a->hasParameter(name)) a->SetFloat(name, v);
}

}  // namespace shift::platform
