#pragma once
// LoadingBarHandler: the loading screen. Before the first frame it hides the advertising banner
// and starts loading the gameplay scene (index 5) in the background with its activation held
// back; every frame the bar fills by 0.008 (frames under a sponsor card do not count: the player
// could not see them), and once it is full the activation is released, so
// the gameplay scene replaces this screen when both the bar and the load are done (never before
// the bar's 125th frame).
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

  // Carries the bar image whose fill amount (0 to 1) is drawn.
  platform::Ref<platform::SceneObject> fillBar;

  // Hides the banner; starts the background load of scene 5, activation held back.
  void Start() override;
  // Fills the bar; releases the held load when the bar is full.
  void Update() override;

  // The pending background load (empty before the first frame).
  const std::shared_ptr<platform::AsyncLoad>& load() const { return load_; }

 private:
  std::shared_ptr<platform::AsyncLoad> load_;
};

}  // namespace shift::game
