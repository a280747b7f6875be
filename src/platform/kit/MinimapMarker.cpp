/*
 * Keeps a per-scene list of enabled markers, which the markers join and leave through OnEnable and
 * OnDisable. The list holds plain pointers and owns nothing, so a marker has to be removed before
 * it goes away.
 */
#include "platform/kit/MinimapMarker.h"

#include <algorithm>

#include "platform/reflect/Reflect.h"
#include "platform/scene/Scene.h"

namespace shift::platform {

SHIFT_REGISTER(MinimapMarker) {
  r.field<&MinimapMarker::icon>("icon");
  r.field<&MinimapMarker::color>("color");
  r.field<&MinimapMarker::size>("size");
  r.field<&MinimapMarker::rotateWithObject>("rotateWithObject");
  r.field<&MinimapMarker::clampToEdge>("clampToEdge");
  r.field<&MinimapMarker::shown>("shown");
  r.method<&MinimapMarker::Hide>("Hide");
  r.method<&MinimapMarker::Show>("Show");
}

bool MinimapMarker::visible() const {
  // Hiding leaves the marker in the list, so whoever walks the list must test this.
  return shown && isActiveAndEnabled() && !object().isDestroyed();
}

bool MinimapMarker::destroyNamed(Scene& scene, std::string_view name) {
  SceneObject* o = scene.find(name);
  // An object already marked destroyed counts as absent, so it is not destroyed twice.
  if (!o || o->isDestroyed()) return false;
  scene.destroy(*o);
  return true;
}

void MinimapMarker::OnEnable() {
  if (auto* s = object().scene().system<MinimapMarkers>()) s->add(*this);
}

void MinimapMarker::OnDisable() {
  if (auto* s = object().scene().system<MinimapMarkers>()) s->remove(*this);
}

void MinimapMarkers::add(MinimapMarker& m) {
  // Adding twice keeps one entry, so a marker never yields two icons.
  if (std::find(markers_.begin(), markers_.end(), &m) == markers_.end()) markers_.push_back(&m);
}

void MinimapMarkers::remove(MinimapMarker& m) {
  markers_.erase(std::remove(markers_.begin(), markers_.end(), &m), markers_.end());
}

}  // namespace shift::platform
