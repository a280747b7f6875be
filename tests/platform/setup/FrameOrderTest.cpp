// One frame, journalled: every step the frame runs writes its name, and the journal must read as
// the frame in the README and in FrameOrder.h: input, Start, fixed steps (FixedUpdate, a system's
// fixed step, the physics step and its contacts), Update, delayed calls, routines, animation,
// LateUpdate, the GUI, destruction, the store's commit.
#include "platform/setup/FrameOrder.h"

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

#include "platform/anim/Animation.h"
#include "platform/anim/AnimationLibrary.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PrimitiveColliders.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/VehicleController.h"
#include "platform/reflect/Reflect.h"
#include "platform/scene/Routine.h"
#include "platform/store/Store.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/UiFixture.h"

namespace shift::testing {
namespace {
using namespace shift::platform;

std::vector<std::string> gJournal;
void note(const char* step) { gJournal.emplace_back(step); }

// Every behaviour step of the frame, a delayed call, a routine and an animation event.
class JournalledSteps : public Behaviour {
  SHIFT_CLASS(JournalledSteps, Behaviour)

 public:
  Ref<SceneObject> victim;
  void Start() override {
    note("Start");
    StartCoroutine(afterTheDelayedCalls());
  }
  void FixedUpdate() override { note("FixedUpdate"); }
  void OnTriggerEnter(Collider&) override { note("contact"); }
  void Update() override {
    note("Update");
    Invoke("Delayed", 0);
    Engine::current().store().setInt("frame", 1);
    object().scene().destroy(*victim);
  }
  void Delayed() { note("delayed call"); }
  void Animated() { note("animation"); }
  void LateUpdate() override { note("LateUpdate"); }
  void OnGUI() override { note("OnGUI"); }

 private:
  Routine afterTheDelayedCalls() {
    co_await WaitForSeconds{0};
    note("routine");
  }
};

SHIFT_REGISTER(JournalledSteps) {
  r.field<&JournalledSteps::victim>("victim");
  r.method<&JournalledSteps::Delayed>("Delayed");
  r.method<&JournalledSteps::Animated>("Animated");
}

// A pointer handler: it hears the press at the input step.
class JournalledPress : public Behaviour, public PointerHandler {
  SHIFT_CLASS(JournalledPress, Behaviour)

 public:
  bool handlesPointer(PointerEventType type) const override { return type == PointerEventType::PointerDown; }
  void onPointer(PointerEventType, const PointerEventData&) override { note("input"); }
};
SHIFT_REGISTER(JournalledPress) {}

// A vehicle whose input stage is the physics system's own fixed step, before the simulation.
class JournalledStage : public VehicleController {
  SHIFT_CLASS(JournalledStage, VehicleController)

 protected:
  void gatherInput(float) override { note("system fixed step"); }
};
SHIFT_REGISTER(JournalledStage) {}

class JournalledVictim : public Behaviour {
  SHIFT_CLASS(JournalledVictim, Behaviour)

 public:
  void OnDestroy() override { note("destruction"); }
};
SHIFT_REGISTER(JournalledVictim) {}

// The saved store: what a frame changed reaches it at the end.
class JournalStore final : public Store {
 public:
  ~JournalStore() override { close(); }

 protected:
  bool saveChanges(std::span<const Entry* const>) override {
    note("store commit");
    return true;
  }
  void closeBackend() override {}
};

class FrameOrderTest : public UiTest {
 protected:
  FrameOrderTest() {
    engine.setStore(&store);
    AnimationClip clip;
    clip.name = "Journal.Wave";
    clip.length = 1;
    clip.events.push_back({0, "Animated", {}});
    AnimationLibrary::global().addClip(std::move(clip));

    image("Pad", canvas->object(), {0, 0}, {200, 200}).object().addComponent<JournalledPress>();

    SceneObject& journalled = scene().createObject("Journalled");
    journalled.setActive(false);
    auto& frameProbe = journalled.addComponent<JournalledSteps>();
    auto& anim = journalled.addComponent<Animation>();
    anim.clip = "Journal.Wave";
    anim.clips = {"Journal.Wave"};
    auto& zone = journalled.addComponent<BoxCollider>();
    zone.isTrigger = true;
    zone.size = {10, 10, 10};

    SceneObject& car = scene().createObject("Car");
    car.setActive(false);
    car.transform().setPosition({0, 20, 0});
    car.addComponent<Rigidbody>().useGravity = false;
    car.addComponent<BoxCollider>();
    car.addComponent<JournalledStage>();
    car.setActive(true);

    // Kinematic and inside the zone from the start: the first step reports the contact.
    SceneObject& crate = scene().createObject("Crate");
    crate.setActive(false);
    crate.addComponent<Rigidbody>().isKinematic = true;
    crate.addComponent<BoxCollider>();
    crate.setActive(true);

    SceneObject& victim = scene().createObject("Victim");
    victim.addComponent<JournalledVictim>();
    frameProbe.victim = &victim;
    journalled.setActive(true);
    gJournal.clear();
  }
  ~FrameOrderTest() override { engine.setStore(nullptr); }
  JournalStore store;
};

TEST_F(FrameOrderTest, OneFrameRunsEveryStepInTheOrderTheReadmeGives) {
  InputFeed::pointerDown(0, 640, 360);
  // One fixed step of 0.02 s falls in a frame of 0.02 s.
  frames(1, 0.02);
  const std::vector<std::string> expected = {
      "input",                                                      // 2. input and the UI's routing
      "Start",                                                      // 3.
      "FixedUpdate", "system fixed step", "contact",               // 4. one fixed step
      "Update",                                                     // 5.
      "delayed call", "routine",                                    // 6.
      "animation", "LateUpdate",                                    // 7.
      "OnGUI",                                                      // 8.
      "destruction", "store commit",                                // 9.
  };
  EXPECT_EQ(gJournal, expected);
}

}  // namespace
}  // namespace shift::testing
