/*
 * Decides which systems a scene gets and which modules an engine runs. Composing hands the engine
 * a function instead of finished systems, so each call builds a new set for the scene it is given,
 * owned by whoever receives the vector.
 */
#include "platform/setup/FrameOrder.h"

#include "platform/anim/AnimationSystem.h"
#include "platform/audio/AudioSystem.h"
#include "platform/effects/EffectsSystem.h"
#include "platform/input/InputModule.h"
#include "platform/kit/MinimapMarker.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/RenderWorld.h"
#include "platform/scene/Engine.h"
#include "platform/services/ServicesModule.h"
#include "platform/ui/PointerRouting.h"
#include "platform/ui/UiSystem.h"

namespace shift::platform {

std::vector<std::unique_ptr<SceneSystem>> FrameOrder::sceneSystems(Scene& scene) {
  std::vector<std::unique_ptr<SceneSystem>> systems;
  // One slot for each system below; the order of the pushes is the order in which the hooks run
  // them.
  systems.reserve(7);
  systems.push_back(std::make_unique<MinimapMarkers>());
  systems.push_back(std::make_unique<PhysicsWorld>(scene));
  systems.push_back(std::make_unique<AnimationSystem>());
  systems.push_back(std::make_unique<EffectsSystem>());
  systems.push_back(std::make_unique<UiSystem>(scene));
  systems.push_back(std::make_unique<AudioSystem>());
  systems.push_back(std::make_unique<RenderWorld>());
  return systems;
}

void FrameOrder::compose(Engine& engine) {
  engine.setSceneSystems(&FrameOrder::sceneSystems);
  // Input comes first because pointer routing passes on the touches it gathers for this frame.
  InputModule::attach(engine);
  PointerRouting::attach(engine);
  ServicesModule::attach(engine);
}

}  // namespace shift::platform
