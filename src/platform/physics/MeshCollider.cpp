/*
 * Builds a Bullet triangle mesh from the collider's own vertices and indices, or from a named
 * built-in shape when it has no vertices. problem checks the data first, and makeShape relies on
 * that when it copies the scaled mesh into MeshData and hands it to Bullet.
 */
#include "platform/physics/MeshCollider.h"

#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>
#include <btBulletDynamicsCommon.h>
#include <fmt/format.h>

#include <cmath>

#include "platform/physics/BulletGlue.h"
#include "platform/reflect/Reflect.h"

namespace shift::platform {

SHIFT_REGISTER(MeshCollider) {
  r.field<&MeshCollider::vertices>("vertices");
  r.field<&MeshCollider::indices>("indices");
  r.field<&MeshCollider::shape>("shape");
}

// Bullet's mesh shape refers to these buffers instead of copying them, so they must stay alive and
// unmoved while the shape is in use.
struct MeshCollider::MeshData {
  std::vector<float> vertices;
  std::vector<int> indices;
  std::unique_ptr<btTriangleIndexVertexArray> array;
  std::unique_ptr<btTriangleInfoMap> edges;
};

namespace {

struct BuiltIn {
  std::vector<Vec3> vertices;
  std::vector<int> indices;
};

// Faces wind counter-clockwise seen from outside.
bool builtIn(const std::string& name, BuiltIn& out) {
  if (name == "Plane") {
    out.vertices = {{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}};
    // The first triangle runs from corner 0 to 2 to 1, which makes its normal point along +y.
    out.indices = {0, 2, 1, 0, 3, 2};
  } else if (name == "Quad") {
    out.vertices = {{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}};
    // The same order in the xy plane makes this face look along -z.
    out.indices = {0, 2, 1, 0, 3, 2};
  } else if (name == "Cube") {
    // The bits of i pick the sign on x, y and z: corner 5 is binary 101, so it lies at (0.5, -0.5,
    // 0.5).
    for (int i = 0; i < 8; ++i)
      out.vertices.push_back({(i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f});
    out.indices = {0, 2, 3, 0, 3, 1, 4, 5, 7, 4, 7, 6, 0, 1, 5, 0, 5, 4,
                   2, 6, 7, 2, 7, 3, 0, 4, 6, 0, 6, 2, 1, 3, 7, 1, 7, 5};
  } else {
    return false;
  }
  return true;
}

}  // namespace

MeshCollider::MeshCollider() = default;
MeshCollider::~MeshCollider() = default;

// Own vertices take precedence over the shape name, as in makeShape. The cube's 36 indices give
// 12; an unknown name gives 0.
int MeshCollider::triangleCount() const {
  if (!vertices.empty()) return static_cast<int>(indices.size() / 3);
  BuiltIn b;
  return builtIn(shape, b) ? static_cast<int>(b.indices.size() / 3) : 0;
}

std::string MeshCollider::problem() const {
  if (vertices.empty()) {
    if (shape.empty()) return "mesh has no triangles (no vertices and no built-in shape)";
    BuiltIn b;
    if (!builtIn(shape, b)) return fmt::format("unknown built-in shape \"{}\" (Plane, Quad or Cube)", shape);
    return {};
  }
  if (indices.size() < 3) return "mesh has no triangles";
  if (indices.size() % 3 != 0) return fmt::format("index count {} is not a multiple of 3", indices.size());
  for (size_t i = 0; i < indices.size(); ++i)
    if (indices[i] < 0 || static_cast<size_t>(indices[i]) >= vertices.size())
      return fmt::format("index {} at {} names no vertex (mesh has {})", indices[i], i, vertices.size());
  for (size_t i = 0; i < vertices.size(); ++i)
    if (!std::isfinite(vertices[i].x) || !std::isfinite(vertices[i].y) || !std::isfinite(vertices[i].z))
      return fmt::format("vertex {} is not a finite number", i);
  return {};
}

// Summarises the mesh without walking it: both counts and a hash of the shape name. The remainder
// stays below 100000, which a float holds exactly.
Vec4 MeshCollider::shapeKey() const {
  return {static_cast<float>(vertices.size()), static_cast<float>(indices.size()),
          static_cast<float>(std::hash<std::string>{}(shape) % 100000), 3};
}

std::unique_ptr<btCollisionShape> MeshCollider::makeShape(const Vec3& scale) {
  // Frees the buffers of the shape built before, so that shape must no longer be used from here
  // on.
  data_ = std::make_unique<MeshData>();
  BuiltIn b;
  const std::vector<Vec3>* verts = &vertices;
  const std::vector<int>* idx = &indices;
  if (vertices.empty()) {
    // The result can be ignored because problem has already refused unknown names.
    builtIn(shape, b);
    verts = &b.vertices;
    idx = &b.indices;
  }
  data_->vertices.reserve(verts->size() * 3);
  for (const Vec3& v : *verts) {
    // Scale is baked into the vertices, so the Bullet shape itself needs no scaling.
    Vec3 s = v * scale;
    data_->vertices.insert(data_->vertices.end(), {s.x, s.y, s.z});
  }
  data_->indices = *idx;
  // The array stores pointers and strides: three ints per triangle, three floats per vertex. It
  // therefore points at the copies in data_, not at the public vectors, which may be edited later.
  data_->array = std::make_unique<btTriangleIndexVertexArray>(
      static_cast<int>(data_->indices.size() / 3), data_->indices.data(), static_cast<int>(3 * sizeof(int)),
      static_cast<int>(verts->size()), data_->vertices.data(), static_cast<int>(3 * sizeof(float)));
  auto mesh = std::make_unique<btBvhTriangleMeshShape>(data_->array.get(), true);
  data_->edges = std::make_unique<btTriangleInfoMap>();
  // Records how neighbouring triangles meet, so contact normals can be corrected at edges inside
  // the surface. The shape keeps a pointer to this map, which is why data_ owns it.
  btGenerateInternalEdgeInfo(mesh.get(), data_->edges.get());
  return mesh;
}

}  // namespace shift::platform
