// Registry::resetProcess: one call puts every registered static and every platform singleton
// back as a fresh run starts them, so no fixture resets globals by hand.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/anim/AnimationLibrary.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioListener.h"
#include "platform/input/Input.h"
#include "platform/input/Screen.h"
#include "platform/kit/FollowCamera.h"
#include "platform/physics/Physics.h"
#include "platform/reflect/Reflect.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/scene/Scene.h"
#include "platform/services/Advertising.h"
#include "platform/services/Application.h"
#include "platform/services/Display.h"
#include "support/TestEngine.h"

namespace shift::testing {
namespace {
using namespace shift::platform;

// Statics with starting values other than zero, and a constant.
class ResetProbe : public Behaviour {
  // The declaration macro pairs with SHIFT_REGISTER(ResetProbe) below; the statics themselves are
  // named there, not here.
  SHIFT_CLASS(ResetProbe, Behaviour)

 public:
  static inline int lives = 3;
  static inline std::string motto = "onwards";
  static inline const int kSeats = 4;
};

// Each static is registered by its address together with its text name. The registered values are
// the initialisers above, 3 and "onwards", and these are what the first test expects back. kSeats
// is registered as well, although it is const, so that a reset has to pass over a constant without
// touching it.
SHIFT_REGISTER(ResetProbe) {
  r.staticField<&ResetProbe::lives>("lives");
  r.staticField<&ResetProbe::motto>("motto");
  r.staticField<&ResetProbe::kSeats>("kSeats");
}

using ProcessReset = EngineTest;

// Calls resetStatics alone rather than resetProcess, so only the registered statics are under
// test. The platform's own statics take the same path as the probe's: volume goes from 0.25 back
// to 1, not to zero.
TEST_F(ProcessReset, EveryStaticGoesBackToTheValueItHeldAtRegistration) {
  ResetProbe::lives = 0;
  ResetProbe::motto = "stop";
  AudioListener::pause = true;
  AudioListener::volume = 0.25f;
  // The target is an object of the current scene. A target left set after a reset could point into
  // a scene that is gone, so the expected value afterwards is null.
  FollowCamera::setTarget(&scene().createObject("Car"));
  Registry::resetStatics();
  EXPECT_EQ(ResetProbe::lives, 3);
  EXPECT_EQ(ResetProbe::motto, "onwards");
  EXPECT_EQ(ResetProbe::kSeats, 4) << "a constant is left alone";
  EXPECT_FALSE(AudioListener::pause);
  EXPECT_FLOAT_EQ(AudioListener::volume, 1);
  EXPECT_EQ(FollowCamera::currentTarget(), nullptr);
}

TEST_F(ProcessReset, EverySingletonGoesBackToItsStart) {
  // Each case pairs a change with a check that the change is absent. The check runs twice, false
  // before the reset and true after it, so a change that has no effect fails the test instead of
  // passing unnoticed.
  struct Case {
    const char* what;
    std::function<void()> change;
    std::function<bool()> isFresh;
  };
  // The reference is taken once and captured by the lambdas, so the checks after the reset read
  // the same service object that was changed before it.
  AdvertisingService& ads = AdvertisingService::instance();
  const Case cases[] = {
      {"a held key", [] { InputFeed::key(KeyCode::W, true); },
       [] {
         // A key event shows up only once a frame begins, so the check starts one itself. Before
         // the reset W then reads as held; after it, a new frame must not bring the key back.
         Input::beginFrame(1.0f / 60);
         return !Input::getKey(KeyCode::W);
       }},
      {"the screen size", [] { Screen::setSize(800, 600); },
       [] { return Screen::width() == 1280 && Screen::height() == 720; }},
      {"the fullscreen wish", [] { Display::setFullscreen(true); },
       [] { return !Display::fullscreen() && Display::requests() == 0; }},
      {"the advertising card, policy and mode",
       [&ads] {
         // Several settings change together and the check joins them with "and". The check before
         // the reset therefore proves only that at least one change shows, while the one after it
         // needs all of them back at their start.
         ads.setPolicy(AdPolicy::Skip);
         ads.setInteractive(true);
         ads.showInterstitial();
         ads.showBanner(BannerPosition::Top, BannerType::Smart);
       },
       [&ads] {
         return ads.policy() == AdPolicy::Watch && !ads.interactive() && !ads.card().shown &&
                !ads.banner().shown && !ads.initialized();
       }},
      {"headless address opening", [] { Application::setHeadless(true); }, [] { return !Application::headless(); }},
      {"the physics layers and gravity",
       [] {
         Physics::ignoreLayerCollision(3, 5);
         Physics::setGravity({0, -1, 0});
       },
       [] { return !Physics::getIgnoreLayerCollision(3, 5) && Physics::gravity() == Vec3(0, -9.81f, 0); }},
      {"a material", [] { MaterialLibrary::global().add({"Rust", {0.5f, 0.2f, 0, 1}, "", {0, 0, 0, 1}}); },
       [] { return !MaterialLibrary::global().make("Rust") && MaterialLibrary::global().make("Default"); }},
  };
  // Every pass ends with a reset, so the next case begins from the fresh state and the order of
  // the cases does not matter.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.change();
    EXPECT_FALSE(c.isFresh()) << "the change must show before the reset";
    Registry::resetProcess();
    EXPECT_TRUE(c.isFresh());
  }
}

// Scenes may still hold what a library handed out when the process is put back.
TEST_F(ProcessReset, TheLibrariesKeepTheirBuiltInsAndKeepWhatTheyHandedOutAlive) {
  auto clip = std::make_unique<AudioClip>();
  clip->name = "horn";
  clip->samples.assign(100, 0.5f);
  // The move leaves clip null, so from here on the clip is reached only through the returned
  // reference.
  const AudioClip& horn = AudioLibrary::global().add(std::move(clip));
  // The address is kept as well as the name, so the test can tell the same built-in clip from a
  // newly made one with the same name.
  const AudioClip* engineSound = AudioLibrary::global().find("engine");
  ASSERT_NE(engineSound, nullptr);
  const Mesh* box = MeshLibrary::global().find("box");
  // A built-in shape under a new name: "pipe" is found only because the test added it, while "box"
  // is there from the start.
  auto pipe = meshes::cylinder();
  pipe->name = "pipe";
  const Mesh& added = MeshLibrary::global().add(std::move(pipe));
  AnimationClip wave;
  wave.name = "Wave";
  const AnimationClip& waved = AnimationLibrary::global().addClip(wave);

  // From here a lookup by name must miss the three additions, yet horn, added and waved are still
  // read below. If the reset destroyed what they refer to, those reads would be undefined
  // behaviour.
  Registry::resetProcess();

  EXPECT_EQ(AudioLibrary::global().find("horn"), nullptr);
  EXPECT_EQ(AudioLibrary::global().find("engine"), engineSound) << "the synthesised clips stay as they are";
  EXPECT_EQ(horn.samples.size(), 100u) << "a clip handed out stays alive";
  EXPECT_EQ(MeshLibrary::global().find("pipe"), nullptr);
  EXPECT_EQ(MeshLibrary::global().find("box"), box);
  EXPECT_EQ(added.name, "pipe");
  EXPECT_EQ(AnimationLibrary::global().findClip("Wave"), nullptr);
  EXPECT_EQ(waved.name, "Wave");
}

TEST_F(ProcessReset, AReplacedSynthesisedClipComesBack) {
  auto clip = std::make_unique<AudioClip>();
  clip->name = "siren";
  AudioLibrary::global().add(std::move(clip));
  Registry::resetProcess();
  const AudioClip* siren = AudioLibrary::global().find("siren");
  ASSERT_NE(siren, nullptr);
  EXPECT_FALSE(siren->samples.empty());
}

}  // namespace
}  // namespace shift::testing
