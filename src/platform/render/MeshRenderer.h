#pragma once
// MeshRenderer: draws a library mesh with its own list of materials. The mesh
// is placed at the object's transform, then moved by meshOffset and scaled by
// meshScale, so a joint object can carry a limb that hangs from its pivot.
// Material names are turned into this renderer's own copies at first use; an
// unknown mesh or material name is logged once (and a magenta material used).
#include <string>

#include "platform/core/List.h"
#include "platform/render/Material.h"
#include "platform/scene/Object.h"

namespace shift::platform {

struct Mesh;

class MeshRenderer : public Component {
  SHIFT_CLASS(MeshRenderer, Component)

 public:
  std::string mesh = "box";        // MeshLibrary name
  List<std::string> materialNames;  // MaterialLibrary names or "#RRGGBB"; empty = "Default"
  Vec3 meshOffset{0};
  Vec3 meshScale{1};
  bool castShadows = true;

  // This renderer's own materials (checked list: a bad index throws IndexOutOfRange).
  List<Material>& materials();
  // The first material.
  Material& material() { return materials().at(0); }
  // Sets the main colour of every material of this renderer.
  void setAllMaterialsColor(const Color& c);
  // The mesh, or nullptr when the name is unknown.
  const Mesh* sharedMesh() const;
  // Object transform x offset x scale: where the mesh is drawn.
  Mat4 meshToWorld() const;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  List<Material> materials_;
  bool resolved_ = false;
  mutable const Mesh* mesh_ = nullptr;
  mutable std::string meshResolved_;
};

}  // namespace shift::platform
