#pragma once
// PrecisionController: the precision aim. SwitchAimMode toggles between the normal view
// (60 degrees) and the zoomed precision view (15 degrees) with the rear sight shown.
#include "platform/scene/Object.h"

namespace shift::platform {
class Camera;
class Image;
}  // namespace shift::platform

namespace shift::game {

class PrecisionController : public platform::Behaviour {
  SHIFT_CLASS(PrecisionController, platform::Behaviour)

 public:
  static constexpr float kNormalFieldOfView = 60;     // degrees
  static constexpr float kPrecisionFieldOfView = 15;  // degrees

  platform::Ref<platform::Camera> playerCamera;
  platform::Ref<platform::Image> rearSightImage;  // the sight overlay, shown in precision mode
  bool isPrecisionMode = false;

  void Start() override;
  // Toggles precision aim.
  void SwitchAimMode();
};

}  // namespace shift::game
