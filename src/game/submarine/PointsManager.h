#pragma once
// PointsManager: shows the total of all submarine games ("Points : " and the saved "Points") in
// the text label on its own object, once, before the first frame.
#include "platform/scene/Object.h"

namespace shift::game {

class PointsManager : public platform::Behaviour {
  SHIFT_CLASS(PointsManager, platform::Behaviour)

 public:
  void Start() override;
};

}  // namespace shift::game
