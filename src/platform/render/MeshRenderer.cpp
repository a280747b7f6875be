/*
 * Turns a renderer's mesh and material names into drawable data and keeps the renderer listed in
 * its scene's RenderWorld while it is enabled. Lookups are cached, and Awake forces both of them,
 * so code that adds a renderer sets its fields before the object wakes.
 */
#include "platform/render/MeshRenderer.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Log.h"
#include "platform/reflect/Reflect.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderWorld.h"
#include "platform/scene/Scene.h"

namespace shift::platform {

SHIFT_REGISTER(MeshRenderer) {
  r.field<&MeshRenderer::mesh>("mesh");
  r.field<&MeshRenderer::materialNames>("materials");
  r.field<&MeshRenderer::meshOffset>("meshOffset");
  r.field<&MeshRenderer::meshScale>("meshScale");
  r.field<&MeshRenderer::castShadows>("castShadows");
}

List<Material>& MeshRenderer::materials() {
  if (!resolved_) {
    // Names are read once: changing materialNames after this leaves materials_ as it is.
    resolved_ = true;
    materials_.clear();
    if (materialNames.empty()) materials_.push_back(*MaterialLibrary::global().make("Default"));
    for (const std::string& n : materialNames) {
      if (auto m = MaterialLibrary::global().make(n)) {
        materials_.push_back(std::move(*m));
      } else {
        Log::info("MeshRenderer on {}: no material named \"{}\"", object().path(), n);
        materials_.push_back(Material{n, {1, 0, 1, 1}, "", {0, 0, 0, 1}});
      }
    }
  }
  return materials_;
}

void MeshRenderer::setAllMaterialsColor(const Color& c) {
  for (Material& m : materials()) m.color = c;
}

const Mesh* MeshRenderer::sharedMesh() const {
  if (meshResolved_ != mesh || (!mesh_ && meshResolved_.empty())) {
    // Recorded even when the lookup fails, so an unknown non-empty name is logged once and retried
    // only after mesh changes.
    meshResolved_ = mesh;
    mesh_ = MeshLibrary::global().find(mesh);
    if (!mesh_) Log::info("MeshRenderer on {}: no mesh named \"{}\"", object().path(), mesh);
  }
  return mesh_;
}

Mat4 MeshRenderer::meshToWorld() const {
  // Applied right to left, so meshScale doesn't stretch meshOffset: a vertex at y 0.5 with scale
  // 0.38 and offset -0.19 lands at 0.19 - 0.19 = 0, the pivot.
  return transform().localToWorld() * glm::translate(Mat4(1), meshOffset) * glm::scale(Mat4(1), meshScale);
}

void MeshRenderer::Awake() {
  materials();
  sharedMesh();
}

void MeshRenderer::OnEnable() {
  if (auto* w = object().scene().system<RenderWorld>()) w->add(*this);
}
void MeshRenderer::OnDisable() {
  if (auto* w = object().scene().system<RenderWorld>()) w->remove(*this);
}
void MeshRenderer::OnDestroy() { OnDisable(); }

}  // namespace shift::platform
