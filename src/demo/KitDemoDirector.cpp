/*
 * Sets the scene up once in Start. The director keeps no reference to the marker it places, so
 * ReachObjective removes it through MinimapMarker, given only the scene.
 */
#include "demo/KitDemoDirector.h"

#include "platform/kit/FollowCamera.h"
#include "platform/kit/MinimapMarker.h"
#include "platform/reflect/Reflect.h"
#include "platform/scene/Scene.h"

namespace shift::demo {

using namespace shift::platform;

SHIFT_REGISTER(KitDemoDirector) {
  r.field<&KitDemoDirector::followTarget>("followTarget");
  r.field<&KitDemoDirector::objectiveMarker>("objectiveMarker");
  r.field<&KitDemoDirector::markerPosition>("markerPosition");
  r.method<&KitDemoDirector::ReachObjective>("ReachObjective");
}

void KitDemoDirector::Start() {
  // An empty followTarget is passed on as null rather than throwing.
  FollowCamera::setTarget(followTarget.getOrNull());
  if (objectiveMarker) object().scene().instantiate(objectiveMarker, markerPosition, Quat(1, 0, 0, 0));
}

void KitDemoDirector::ReachObjective() { MinimapMarker::destroyNamed(object().scene()); }

}  // namespace shift::demo
