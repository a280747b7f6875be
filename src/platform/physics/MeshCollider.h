#pragma once
// A static triangle mesh: the city's streets and buildings, terrain tiles. It never
// joins a rigid body (a mesh on a moving object stays where it entered the world
// unless the object is moved by the game, which moves it along).
//
// The mesh is either `vertices` + `indices` (three per triangle, counter-clockwise
// seen from the front) or, when `vertices` is empty, a built-in `shape`:
// "Plane" (10 x 10 in x/z at y = 0, like a ground tile), "Quad" (1 x 1 in x/y facing -z),
// "Cube" (1 x 1 x 1). Internal edges are smoothed so wheels and feet do not bump.
#include <string>
#include <vector>

#include "platform/core/List.h"
#include "platform/physics/Collider.h"

namespace shift::platform {

class MeshCollider : public Collider {
  SHIFT_CLASS(MeshCollider, Collider)

 public:
  MeshCollider();
  ~MeshCollider() override;

  List<Vec3> vertices;
  List<int> indices;
  std::string shape;

  // Empty when the mesh has at least one triangle and every index names a vertex.
  std::string problem() const override;
  // Number of triangles of the mesh in use (built-in or given).
  int triangleCount() const;

 protected:
  std::unique_ptr<btCollisionShape> makeShape(const Vec3& scale) override;
  Vec4 shapeKey() const override;
  bool staticOnly() const override { return true; }

 private:
  struct MeshData;
  std::unique_ptr<MeshData> data_;
};

}  // namespace shift::platform
