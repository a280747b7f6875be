#pragma once
// LoadingBarHandler: the loading screen. Before the first frame it hides the advertising banner
// and starts loading the gameplay scene (index 5) in the background with its activation held
// back; every frame the bar fills by 0.008 (frames under a sponsor card do not count: the player
// could not see them), and once it is full the activation is released, so
// the gameplay scene replaces this screen when both the bar and the load are done (never before
// the bar's 125th frame).
//
// A load that fails (faults in the gameplay scene's data) leaves this screen in place: it says
// so in the log and on screen with the faults, and goes back to the main menu kFaultSeconds
// later, so a broken level never leaves the player before a bar that never ends.
//
// A fillBar without an image stops the frame's step at the fill (the frame loop logs it).
#include <memory>

#include "platform/scene/Object.h"

namespace shift::platform {
class AsyncLoad;
}  // namespace shift::platform

namespace shift::game {

class LoadingBarHandler : public platform::Behaviour {
  SHIFT_CLASS(LoadingBarHandler, platform::Behaviour)

 public:
  static constexpr float kFillPerFrame = 0.008f;
  static constexpr float kFaultSeconds = 6.0f;  // real seconds the faults stay up before the menu
  static constexpr size_t kFaultLinesShown = 3;  // the rest is in the log

  // Carries the bar image whose fill amount (0 to 1) is drawn.
  platform::Ref<platform::SceneObject> fillBar;

  // Hides the banner; starts the background load of scene 5, activation held back.
  void Start() override;
  // Fills the bar; releases the held load when the bar is full; after a failed load, returns to
  // the main menu once the faults have been shown for kFaultSeconds.
  void Update() override;
  // Shows the faults of a failed load.
  void OnGUI() override;

  // The pending background load (empty before the first frame).
  const std::shared_ptr<platform::AsyncLoad>& load() const { return load_; }

 private:
  std::shared_ptr<platform::AsyncLoad> load_;
  float failedAt_ = -1;  // unscaled time the failure was seen; -1 while none
  bool leaving_ = false;
};

}  // namespace shift::game
