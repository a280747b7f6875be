/*
 * Darkens a car's materials and switches on its smoke, leaving out the body renderer.
 */
#include "game/player/WreckLook.h"

#include "platform/render/MeshRenderer.h"
#include "platform/scene/Object.h"

namespace shift::game::wreck_look {

void show(platform::SceneObject& car, int bodyChild, platform::SceneObject* smoke) {
  const platform::MeshRenderer* body = nullptr;
  // An index out of range leaves body null, so no renderer is skipped.
  if (bodyChild >= 0 && bodyChild < car.transform().childCount())
    body = car.transform().getChild(bodyChild).object().getComponent<platform::MeshRenderer>();
  for (platform::MeshRenderer* part : car.getComponentsInChildren<platform::MeshRenderer>(true)) {
    if (part == body) continue;  // already black
    for (platform::Material& m : part->materials()) {
      // Scales the current colour, so a repeated call darkens further: 0.8 becomes 0.2, then 0.05.
      m.color = platform::Color{m.color.r * kCharred, m.color.g * kCharred, m.color.b * kCharred, m.color.a};
      m.emission = platform::Color{0, 0, 0, 1};
    }
  }
  if (smoke) smoke->setActive(true);
}

}  // namespace shift::game::wreck_look
