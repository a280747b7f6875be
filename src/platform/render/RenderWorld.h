#pragma once
// The per-scene render state a renderer reads: every enabled camera, mesh renderer
// and light, and the choice of active camera and sun.
#include <vector>

#include "platform/scene/SceneSystem.h"

namespace shift::platform {

class Camera;
class MeshRenderer;
class Light;

class RenderWorld : public SceneSystem {
 public:
  // The enabled camera on an active object with the highest depth (the last enabled among
  // equals), or nullptr.
  Camera* activeCamera() const;
  // The first enabled directional light, or nullptr.
  Light* sun() const;
  const std::vector<Camera*>& cameras() const { return cameras_; }
  const std::vector<MeshRenderer*>& renderers() const { return renderers_; }
  const std::vector<Light*>& lights() const { return lights_; }

  void add(Camera& c);
  void remove(Camera& c);
  void add(MeshRenderer& r);
  void remove(MeshRenderer& r);
  void add(Light& l);
  void remove(Light& l);

 private:
  std::vector<Camera*> cameras_;  // in enabling order
  std::vector<MeshRenderer*> renderers_;
  std::vector<Light*> lights_;
};

}  // namespace shift::platform
