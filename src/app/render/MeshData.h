#pragma once
// CPU-side mesh data the Renderer uploads once (position, normal, uv with v up; 32-bit
// indices, triangles), and a few shapes made in code for tests and defaults.
#include <cstdint>
#include <vector>

#include "app/render/RenderList.h"

namespace shift::app {

struct Vertex {
  Vec3 position{0};
  Vec3 normal{0, 1, 0};
  Vec2 uv{0};
};

struct MeshData {
  std::vector<Vertex> vertices;
  std::vector<uint32_t> indices;  // three per triangle
};

// An axis-aligned box centred on the origin with the given full size; uv 0..1 per face.
MeshData makeBox(const Vec3& size = {1, 1, 1});
// A square in the xz plane facing +y, side size, centred on the origin; uv repeats once per metre when tiled.
MeshData makePlane(float size = 10, float uvRepeat = 1);
// A UV sphere of the given radius.
MeshData makeSphere(float radius = 0.5f, int segments = 24, int rings = 16);

}  // namespace shift::app
