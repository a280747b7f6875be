#pragma once
// Small components the animation tests animate and send events to.
#include <string>
#include <vector>

#include "platform/anim/RootMotionReceiver.h"
#include "platform/scene/Object.h"

namespace shift::testing {

// Receives animation events and records them as "Name" or "Name:arg".
class AnimEventProbe : public platform::Behaviour {
  SHIFT_CLASS(AnimEventProbe, platform::Behaviour)
 public:
  void Expolsion() { calls.push_back("Expolsion"); }
  void Hit(int n) { calls.push_back("Hit:" + std::to_string(n)); }
  std::vector<std::string> calls;
};

// A component with a float and a colour field for property curves.
class AnimFieldProbe : public platform::Component {
  SHIFT_CLASS(AnimFieldProbe, platform::Component)
 public:
  float amount = 0;
  platform::Color color{1, 1, 1, 1};
};

// Stands in for the character controller: sums the motion it is given.
class MotionSink : public platform::Component, public platform::RootMotionReceiver {
  SHIFT_CLASS(MotionSink, platform::Component)
 public:
  void applyRootMotion(const platform::Vec3& worldDelta, const platform::Quat& turn) override {
    moved += worldDelta;
    turned = turned * turn;
    ++calls;
  }
  platform::Vec3 moved{0};
  platform::Quat turned{1, 0, 0, 0};
  int calls = 0;
};

}  // namespace shift::testing
