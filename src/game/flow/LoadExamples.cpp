/*
 * Exposes one registered method that forwards the scene name it is given, unchanged, to the scene
 * manager.
 */
#include "game/flow/LoadExamples.h"

#include "platform/reflect/Reflect.h"
#include "platform/scene/Engine.h"

namespace shift::game {

SHIFT_REGISTER(LoadExamples) { r.method<&LoadExamples::LoadExample>("LoadExample"); }

void LoadExamples::LoadExample(std::string level) { platform::Engine::current().scenes().loadScene(level); }

}  // namespace shift::game
