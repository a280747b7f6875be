#pragma once
// MotorGUI: the motorcycle's instrument display in the bottom-right corner: the tachometer dial
// with its needle turned by the engine speed (-175 degrees at 0 rpm, straight up at 3500, against
// the 90-degree stop from 5300 on), the gear (green number in a forward gear, red "R" backing
// up, "N" at a standstill) and the yellow road speed in km/h. It reads the MotorcycleController
// on its own object at every draw and keeps nothing else.
#include <string>

#include "platform/scene/Object.h"

namespace shift::platform {
class GuiSkin;
}  // namespace shift::platform

namespace shift::game {

class MotorGUI : public platform::Behaviour {
  SHIFT_CLASS(MotorGUI, platform::Behaviour)

 public:
  std::string arrow;                          // the needle texture
  std::string tachoMeter;                     // the dial texture
  platform::Ref<platform::GuiSkin> GUISkin;   // the display's skin
  int gearst = 0;                             // the gear read at the last draw
  float thisAngle = -150;                     // needle angle, degrees, recomputed at every draw

  void OnGUI() override;

  // The needle angle at an engine speed in rpm.
  static float needleAngle(float rpm);

 private:
  std::string speedText_;  // reused: the display allocates nothing once warm
};

}  // namespace shift::game
