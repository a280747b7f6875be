#pragma once
// Small behaviours of the interface demos (content/scenes/UiDemo.json, AdsDemo.json) and
// the camera rig of PhysicsDemo.json: each control of a demo canvas calls one of them, and
// they keep what happened in read-only fields that automation scripts check.
#include <string>

#include "platform/scene/Handle.h"
#include "platform/scene/Object.h"
#include "platform/ui/PointerEvents.h"

namespace shift::platform {
class Animator;
class Slider;
class Text;
}  // namespace shift::platform

namespace shift::demo {

// The UiDemo dashboard: counts clicks, takes a level from a slider and a held flag from a
// held button, and shows them in its labels. While held, the robot punches; the level sets
// how fast the robot moves.
class ExampleDashboard : public platform::Behaviour {
  SHIFT_CLASS(ExampleDashboard, platform::Behaviour)

 public:
  platform::Ref<platform::Text> counterLabel;
  platform::Ref<platform::Text> levelLabel;
  platform::Ref<platform::Text> holdLabel;
  platform::Ref<platform::SceneObject> holdLamp;    // active exactly while held; may be empty
  platform::Ref<platform::SceneObject> badge;       // shown once clicks reach badgeAt; may be empty
  platform::Ref<platform::Animator> robot;          // may be empty
  platform::Ref<platform::Slider> slider;           // its starting value is shown at the start; may be empty
  int badgeAt = 3;
  int clicks = 0;               // state
  float level = 0;              // state: the slider's last value
  bool held = false;            // state
  std::string robotState;       // state: the robot's current animator state

  // Adds one click and shows the count; shows the badge once the count reaches badgeAt.
  void Count();
  // Back to no clicks; hides the badge.
  void ResetCount();
  // Takes the slider's value (0..1 expected; shown as a percentage, clamped for the robot's speed).
  void SetLevel(float value);
  // Takes the level from `slider` (what the slider's change binding calls).
  void LevelChanged();
  // The held button went down: held, the lamp on, the robot punching.
  void StartHold();
  // The held button went up: all of that off again.
  void EndHold();

  void Start() override;
  void Update() override;

 private:
  void showHeld();
};

// A steering wheel on the canvas: dragging turns it about its centre as a hand turns a wheel
// (the angle swept around the centre; near the centre, sideways movement turns it instead).
// The angle is clamped to +-maxAngle; after release it springs back at returnSpeed.
class ExampleSteeringWheel : public platform::Behaviour, public platform::PointerHandler {
  SHIFT_CLASS(ExampleSteeringWheel, platform::Behaviour)

 public:
  float maxAngle = 180;          // degrees either way
  float returnSpeed = 360;       // degrees per second back to centre after release; 0 stays put
  float degreesPerPixel = 0.75f; // sideways movement near the centre
  float grabRadius = 25;         // pixels: inside this the sideways rule applies
  platform::Ref<platform::Text> label;               // shows the steer value; may be empty
  float angle = 0;               // state: degrees, positive clockwise (to the right)
  float steer = 0;               // state: angle / maxAngle, -1..1
  bool held = false;             // state: a finger holds the wheel

  bool handlesPointer(platform::PointerEventType type) const override;
  void onPointer(platform::PointerEventType type, const platform::PointerEventData& data) override;
  void Update() override;

 private:
  void apply();
  platform::Vec2 last_{0};
  float shown_ = -1000;  // the steer value the label shows, so the label is rewritten only on change
};

// The AdsDemo panel: its button asks for a rewarded video; the result ("watched", "not
// watched", or "unavailable" when none was on offer) and the network that served it go to
// the fields and the label. A watched video rewards `reward` coins.
class ExampleAdsDemo : public platform::Behaviour {
  SHIFT_CLASS(ExampleAdsDemo, platform::Behaviour)

 public:
  platform::Ref<platform::Text> resultLabel;
  platform::Ref<platform::Text> coinsLabel;  // may be empty
  int reward = 50;
  std::string result;    // state: "" until a result came, "waiting" while one is due
  std::string network;   // state
  int requests = 0;      // state
  int coins = 0;         // state

  // Asks for a rewarded video; the answer arrives in a later frame at OnVideoResult.
  void AskForVideo();
  // The service's answer: watched to the end or not, and by which network.
  void OnVideoResult(bool watched, const std::string& servedBy);

  void Start() override;

 private:
  bool offered_ = false;
  void showCoins();
};

// Makes every follow camera chase this object from its first frame on.
class ExampleCameraTarget : public platform::Behaviour {
  SHIFT_CLASS(ExampleCameraTarget, platform::Behaviour)

 public:
  void Start() override;
};

}  // namespace shift::demo
