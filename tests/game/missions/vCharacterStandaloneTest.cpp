// A humanoid that takes melee hits: it starts alive and full, and each hit shows its effect on
// the body's axis, restarts health recovery, lowers health without deciding death, feeds the
// floating bar and sends the attacker's hit sound and the gamepad rumble.
#include "game/missions/vCharacterStandalone.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/kit/HealthBar.h"
#include "platform/kit/HitParticle.h"
#include "platform/reflect/Reflect.h"
#include "platform/scene/Scene.h"
#include "support/TestEngine.h"

namespace shift::testing {

// Records the messages a hit sends to the character and to the attacker.
class HitListener : public platform::Behaviour {
  SHIFT_CLASS(HitListener, platform::Behaviour)

 public:
  void PlayHitSound() { ++sounds; }
  void GamepadVibration(float strength) {
    ++rumbles;
    lastRumble = strength;
  }
  // The message carries just the name; position and rotation are read from the pending effect. It
  // is copied because the test inspects it after the hit is over.
  void TriggerHitParticle(std::string name) {
    ++effects;
    lastEffectName = name;
    if (const platform::HitEffect* e = platform::HitEffect::pending()) lastEffect = *e;
  }
  int sounds = 0;
  int rumbles = 0;
  float lastRumble = 0;
  int effects = 0;
  std::string lastEffectName;
  platform::HitEffect lastEffect;
};

// Binds each method to the string name it is called by, which must match the name of the message.
SHIFT_REGISTER(HitListener) {
  r.method<&HitListener::PlayHitSound>("PlayHitSound");
  r.method<&HitListener::GamepadVibration>("GamepadVibration");
  r.method<&HitListener::TriggerHitParticle>("TriggerHitParticle");
}

namespace {
using namespace shift::platform;
using game::vCharacterStandalone;

// A character at (2, 0, 5) with a health bar on a child, a listener, and an attacker.
class vCharacterStandaloneTest : public EngineTest {
 protected:
  // Health 3, stamina 7 and the dead flag are deliberately wrong starting values: they show that
  // startup overwrites them with the maxima and clears the flag.
  vCharacterStandaloneTest() {
    SceneObject& o = scene().createObject("Brawler");
    o.setActive(false);
    o.transform().setPosition({2, 0, 5});
    character = &o.addComponent<vCharacterStandalone>();
    character->maxHealth = 80;
    character->currentHealth = 3;
    character->maxStamina = 120;
    character->currentStamina = 7;
    character->healthRecoveryDelay = 4;
    character->isDead = true;
    listener = &o.addComponent<HitListener>();
    // The bar sits on a child and is never assigned to the character, so a filled healthSlider
    // proves that the character found it itself.
    SceneObject& barObject = scene().createObject("Bar", &o);
    bar = &barObject.addComponent<HealthBar>();
    bar->maxValue = bar->value = 80;
    attacker = &scene().createObject("Attacker").addComponent<HitListener>();
    o.setActive(true);
    // Startup runs in this frame; the tests rely on health being 80 from here on.
    frames(1);
  }

  // By default the blow lands at x 0 while the body stands at x 2 with the same z, so it comes
  // straight from -x.
  Damage hit(int value, Vec3 at = {0, 1.5f, 5}, const char* name = "Hook") {
    return Damage(value, false, false, &attacker->object(), 1, at, name);
  }

  vCharacterStandalone* character = nullptr;
  HitListener* listener = nullptr;
  HealthBar* bar = nullptr;
  HitListener* attacker = nullptr;
};

TEST_F(vCharacterStandaloneTest, StartsAliveWithFullHealthAndStaminaAndFindsItsBar) {
  EXPECT_FALSE(character->isDead);
  EXPECT_FLOAT_EQ(character->currentHealth, 80);
  EXPECT_FLOAT_EQ(character->currentStamina, 120);
  EXPECT_EQ(character->healthSlider.getOrNull(), bar);
}

TEST_F(vCharacterStandaloneTest, WithoutABarItStartsWithNone) {
  SceneObject& o = scene().createObject("Bystander");
  auto& c = o.addComponent<vCharacterStandalone>();
  frames(1);
  EXPECT_FALSE(c.healthSlider.isSet());
  // A default Damage is worth 15 points, and it lands although there is no bar to feed.
  c.TakeDamage(Damage());
  EXPECT_FLOAT_EQ(c.currentHealth, c.maxHealth - 15);
}

TEST_F(vCharacterStandaloneTest, AHitSendsItsEffectOnTheBodysAxisFacingFromTheBlow) {
  character->TakeDamage(hit(10, {0, 1.5f, 5}, "Uppercut"));
  ASSERT_EQ(listener->effects, 1);
  EXPECT_EQ(listener->lastEffectName, "Uppercut");
  EXPECT_EQ(listener->lastEffect.hitName, "Uppercut");
  // The height comes from the blow and the horizontal place from the body: a hit at (0, 1.5, 5) on
  // a character at (2, 0, 5) shows at (2, 1.5, 5).
  EXPECT_EQ(listener->lastEffect.position, Vec3(2, 1.5f, 5));
  // The blow came from -x, so the effect looks along +x.
  const Vec3 along = listener->lastEffect.rotation * Vec3(0, 0, 1);
  EXPECT_NEAR(along.x, 1, 1e-5f);
  EXPECT_NEAR(along.y, 0, 1e-5f);
  EXPECT_NEAR(along.z, 0, 1e-5f);
}

TEST_F(vCharacterStandaloneTest, EachHitLowersHealthWithoutABoundAndNeverDecidesDeath) {
  struct Case {
    int value;
    // Health runs 80, 50, 0, -25, -125, while the bar stops at 0. The two agree until the hit of
    // 25 and part there.
    float healthAfter;  // from 80, hits accumulating
    float barAfter;
  } cases[] = {{0, 80, 80}, {30, 50, 50}, {50, 0, 0}, {25, -25, 0}, {100, -125, 0}};
  int messages = 0;
  for (const Case& c : cases) {
    // Set away from the full delay of 4, so that reading 4 after the hit proves the countdown was
    // restarted, even by a hit of 0.
    character->currentHealthRecoveryDelay = 0.5f;
    character->TakeDamage(hit(c.value));
    ++messages;
    EXPECT_FLOAT_EQ(character->currentHealth, c.healthAfter) << "hit " << c.value;
    EXPECT_FLOAT_EQ(bar->value, c.barAfter) << "hit " << c.value;
    EXPECT_FLOAT_EQ(character->currentHealthRecoveryDelay, 4) << "hit " << c.value;
    EXPECT_FALSE(character->isDead) << "hit " << c.value;
    // A hit of 0 still shows its effect and sends both messages.
    EXPECT_EQ(listener->effects, messages) << "hit " << c.value;
    EXPECT_EQ(attacker->sounds, messages) << "hit " << c.value;
    EXPECT_EQ(listener->rumbles, messages) << "hit " << c.value;
    // The rumble strength is the same for a hit of 0 as for one of 100.
    EXPECT_FLOAT_EQ(listener->lastRumble, 0.25f);
  }
  // The counter adds up the full damage, 0 + 30 + 50 + 25 + 100 = 205, including the part beyond
  // the 80 points the bar could lose.
  EXPECT_FLOAT_EQ(bar->damageCounter, 205);
}

TEST_F(vCharacterStandaloneTest, AHitWithoutASenderOrBarStillLandsAndRumbles) {
  // The bar object still exists on the child but is no longer linked, so its value must stay at 80
  // while health drops to 68.
  character->healthSlider = nullptr;
  character->TakeDamage(Damage(12, false, false, nullptr, 1, {2, 1, 4}, "Jab"));
  EXPECT_FLOAT_EQ(character->currentHealth, 68);
  EXPECT_FLOAT_EQ(bar->value, 80);
  // The hit sound goes to the sender, and here there is none. The effect and the rumble go to the
  // character itself, so they still arrive.
  EXPECT_EQ(attacker->sounds, 0);
  EXPECT_EQ(listener->effects, 1);
  EXPECT_EQ(listener->rumbles, 1);
}

TEST_F(vCharacterStandaloneTest, ACharacterMarkedDeadElsewhereIgnoresHits) {
  // Set after startup, which would have cleared it.
  character->isDead = true;
  character->TakeDamage(hit(10));
  EXPECT_FLOAT_EQ(character->currentHealth, 80);
  EXPECT_FLOAT_EQ(bar->value, 80);
  // The counters only ever go up from 0, so a sum of 0 means that none of the three messages was
  // sent.
  EXPECT_EQ(listener->effects + listener->rumbles + attacker->sounds, 0);
}

TEST_F(vCharacterStandaloneTest, ThePackagesPlainHitReachesTheOverride) {
  // Health alone could also drop through a plain subtraction; the rumble shows that the call went
  // through the character's own TakeDamage.
  character->ApplyDamage(5);
  EXPECT_FLOAT_EQ(character->currentHealth, 75);
  EXPECT_EQ(listener->rumbles, 1);
}

}  // namespace
}  // namespace shift::testing
