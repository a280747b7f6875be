/*
 * Keeps non-owning lists of the cameras, renderers and lights that registered, and picks the
 * active camera and sun from them. The lists hold raw pointers, so an item must be removed before
 * it dies.
 */
#include "platform/render/RenderWorld.h"

#include <algorithm>
#include <memory>

#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Scene.h"

namespace shift::platform {
namespace {

template <typename T>
void removeFrom(std::vector<T*>& list, T& item) {
  list.erase(std::remove(list.begin(), list.end(), &item), list.end());
}
}  // namespace

Camera* RenderWorld::activeCamera() const {
  Camera* best = nullptr;
  // Depths 0, 1, 1 pick the third camera, since >= lets a later equal replace the best.
  for (Camera* c : cameras_)
    if (c->isActiveAndEnabled() && (!best || c->depth >= best->depth)) best = c;
  return best;
}

Light* RenderWorld::sun() const {
  for (Light* l : lights_)
    if (l->type == LightType::Directional && l->isActiveAndEnabled()) return l;
  return nullptr;
}

void RenderWorld::add(Camera& c) {
  // Removing first keeps one entry per camera and moves a re-added one to the end, where it wins
  // depth ties.
  removeFrom(cameras_, c);
  cameras_.push_back(&c);
}
void RenderWorld::remove(Camera& c) { removeFrom(cameras_, c); }
void RenderWorld::add(MeshRenderer& r) {
  removeFrom(renderers_, r);
  renderers_.push_back(&r);
}
void RenderWorld::remove(MeshRenderer& r) { removeFrom(renderers_, r); }
void RenderWorld::add(Light& l) {
  removeFrom(lights_, l);
  lights_.push_back(&l);
}
void RenderWorld::remove(Light& l) { removeFrom(lights_, l); }

}  // namespace shift::platform
