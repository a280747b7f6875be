#pragma once
// GearPicture: a gear button that always shows the gear in force. carcontrller's gear static
// outlives scene loads, so a level can start in reverse, and several levels carry a gear button
// of their own next to the one carcontrller swaps; each one polls the static every frame and
// shows sprites[0] in drive, sprites[1] in reverse on the Image of its own object.
#include <string>

#include "platform/core/List.h"
#include "platform/scene/Object.h"

namespace shift::game {

class GearPicture : public platform::Behaviour {
  SHIFT_CLASS(GearPicture, platform::Behaviour)

 public:
  platform::List<std::string> sprites;  // [0] drive, [1] reverse

  // Shows the picture of the gear in force before the first frame is drawn.
  void Start() override;
  // Keeps showing it after every change.
  void LateUpdate() override;

 private:
  void show();
};

}  // namespace shift::game
