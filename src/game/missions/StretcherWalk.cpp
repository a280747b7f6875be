/*
 * Turns the crew first, so that its local z axis points at the target when it moves: a 0.5 s frame
 * covers 1 unit.
 */
#include "game/missions/StretcherWalk.h"

#include "platform/scene/Time.h"

namespace shift::game::stretcher_walk {

void step(platform::Transform& crew, const platform::SceneObject& target) {
  crew.lookAt(target.transform().position(), platform::Vec3(0, 1, 0));
  crew.translate(platform::Vec3(0, 0, kSpeed * platform::Time::deltaTime()));
}

}  // namespace shift::game::stretcher_walk
