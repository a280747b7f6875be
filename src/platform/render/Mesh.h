#pragma once
// Triangle meshes and the process-wide mesh library. Built-in meshes are made in
// code on first use: "box" (1 x 1 x 1), "sphere" (diameter 1), "capsule" (height 2,
// diameter 1, along y), "cylinder" (height 2, diameter 1, along y), "plane"
// (10 x 10 in x-z, facing +y), "quad" (1 x 1 in x-y, facing -z) and "wheel"
// (a tyre of diameter 1 and width 0.4 along x). OBJ files from content/ add more.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/core/Math.h"
#include "platform/typeinfo/ClassInfo.h"

namespace shift::platform {

struct Vertex {
  Vec3 position{0};
  Vec3 normal{0, 1, 0};
  Vec2 uv{0};
};

struct Mesh {
  std::string name;
  std::vector<Vertex> vertices;
  std::vector<uint32_t> indices;  // triangles (a, b, c) with cross(b - a, c - a) along the outward normal
  Vec3 boundsMin{0}, boundsMax{0};
  // The same shape in fewer triangles with the same bounds, drawn where the mesh shows small; or null.
  std::shared_ptr<const Mesh> coarser;

  // Recomputes the bounds from the vertices.
  void computeBounds();
  size_t triangleCount() const { return indices.size() / 3; }
};

// Parses OBJ text (v, vt, vn, f with polygons fanned into triangles, negative indices; other
// statements ignored). Returns nullptr and sets error to "file:line: message" on bad input.
std::unique_ptr<Mesh> parseObj(std::string_view text, const std::string& name, const std::string& file,
                               std::string& error);
// Reads and parses an OBJ file; the mesh is named by the file's stem.
std::unique_ptr<Mesh> loadObj(const std::string& path, std::string& error);

class MeshLibrary {
 public:
  // The one library of the process.
  static MeshLibrary& global();
  // Mesh by name (built-ins are made on first request), or nullptr.
  const Mesh* find(std::string_view name);
  // Adds or replaces a mesh by name; replaced meshes stay alive for renderers holding them.
  const Mesh& add(std::unique_ptr<Mesh> mesh);
  // Loads every *.obj under dir (recursively); one "file:line: message" per bad file.
  bool loadDirectory(const std::string& dir, std::vector<std::string>& errors);
  // The names of the built-in meshes.
  static const std::vector<std::string>& builtInNames();
  // Back to the built-ins alone, as the process starts; meshes added since stay alive for
  // renderers still holding them.
  void reset();

 private:
  std::unordered_map<std::string, std::unique_ptr<Mesh>, StringHash, std::equal_to<>> meshes_;
  std::vector<std::unique_ptr<Mesh>> retired_;
  std::unordered_set<const Mesh*> builtIns_;  // the built-ins as first made
};

// Built-in mesh makers (also used by the library).
namespace meshes {
std::unique_ptr<Mesh> box();
std::unique_ptr<Mesh> sphere(int rings = 12, int segments = 16);
std::unique_ptr<Mesh> cylinder(int segments = 16);
std::unique_ptr<Mesh> capsule(int rings = 6, int segments = 16);
std::unique_ptr<Mesh> plane();
std::unique_ptr<Mesh> quad();
std::unique_ptr<Mesh> wheel(int segments = 20);
}  // namespace meshes

}  // namespace shift::platform
