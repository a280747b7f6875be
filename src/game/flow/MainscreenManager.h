#pragma once
// MainscreenManager: the start screen's consent panel. It is shown while the saved "Once" is 0;
// accepting stores "Once" = 1 (and records the advertising consent if none was recorded yet), so
// it never shows again; "not now" only hides it until the next visit to the main menu.
#include <string>

#include "platform/scene/Object.h"

namespace shift::game {

class MainscreenManager : public platform::Behaviour {
  SHIFT_CLASS(MainscreenManager, platform::Behaviour)

 public:
  // The consent panel: buttons privacy (with the privacy policy address), Iaccept and NotNowbtn.
  platform::Ref<platform::SceneObject> Panel;

  // Panel active exactly while the stored "Once" is 0.
  void Start() override;
  // Opens the address str (only http and https addresses are opened).
  void privacy(std::string str);
  // "Once" = 1; consent given unless an answer was recorded earlier; hides Panel.
  void Iaccept();
  // Hides Panel only.
  void NotNowbtn();
};

}  // namespace shift::game
