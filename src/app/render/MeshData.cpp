/*
 * Builds indexed triangle lists for a box, a flat square and a sphere, all centred on the origin.
 * Each function fills a fresh MeshData and returns it, sharing no state.
 */
#include "app/render/MeshData.h"

#include <cmath>

namespace shift::app {

MeshData makeBox(const Vec3& size) {
  MeshData m;
  const Vec3 h = size * 0.5f;
  // Each face: normal, and the two in-plane axes (u to the right, v up, seen from outside).
  struct Face {
    Vec3 n, u, v;
  };
  // For every face u x v is -n; a new entry must keep this or its triangles wind the other way.
  const Face faces[6] = {{{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
                         {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},
                         {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}}};
  for (const Face& f : faces) {
    // Corners are not shared between faces, as each needs its own normal and uv: 24 vertices in
    // all.
    const auto base = static_cast<uint32_t>(m.vertices.size());
    const Vec2 corners[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (const Vec2& c : corners) {
      // The sum has components of -1 or 1, scaled by the half size: for size {2, 4, 6} the corner
      // (1, 1, 1) lands on (1, 2, 3).
      const Vec3 p = (f.n + f.u * c.x + f.v * c.y) * h;
      m.vertices.push_back({p, f.n, {(c.x + 1) * 0.5f, (c.y + 1) * 0.5f}});
    }
    for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) m.indices.push_back(base + i);
  }
  return m;
}

MeshData makePlane(float size, float uvRepeat) {
  MeshData m;
  const float h = size * 0.5f;
  const Vec2 corners[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
  for (const Vec2& c : corners)
    m.vertices.push_back({{c.x * h, 0, c.y * h}, {0, 1, 0}, {(c.x + 1) * 0.5f * uvRepeat, (c.y + 1) * 0.5f * uvRepeat}});
  m.indices = {0, 1, 2, 0, 2, 3};
  return m;
}

MeshData makeSphere(float radius, int segments, int rings) {
  MeshData m;
  if (segments < 3) segments = 3;
  if (rings < 2) rings = 2;
  for (int r = 0; r <= rings; ++r) {
    const float v = static_cast<float>(r) / static_cast<float>(rings);
    const float theta = v * platform::math::kPi;
    // The last column repeats the first one's position with u = 1 instead of 0, so the texture
    // does not run backwards across the seam. The defaults give 17 * 25 = 425 vertices.
    for (int s = 0; s <= segments; ++s) {
      const float u = static_cast<float>(s) / static_cast<float>(segments);
      const float phi = u * 2 * platform::math::kPi;
      const Vec3 n{std::sin(theta) * std::sin(phi), std::cos(theta), std::sin(theta) * std::cos(phi)};
      m.vertices.push_back({n * radius, n, {u, 1 - v}});
    }
  }
  const auto row = static_cast<uint32_t>(segments + 1);
  for (uint32_t r = 0; r < static_cast<uint32_t>(rings); ++r)
    for (uint32_t s = 0; s < static_cast<uint32_t>(segments); ++s) {
      const uint32_t a = r * row + s, b = a + row;
      for (uint32_t i : {a, b, a + 1, a + 1, b, b + 1}) m.indices.push_back(i);
    }
  return m;
}

}  // namespace shift::app
