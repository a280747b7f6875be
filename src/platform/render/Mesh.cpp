/*
 * Makes triangle meshes, from code or from OBJ text, and keeps them by name. The shape makers feed
 * vertices to a Builder, which turns each triangle to face along its normals and computes the
 * bounds at the end; parseObj keeps the winding the file gives. MeshLibrary::find makes a built-in
 * when its name is first asked for and hands out plain pointers. Because callers may hold on to
 * those, a mesh that is replaced or reset away moves to retired_ instead of being freed.
 */
#include "platform/core/Files.h"
#include "platform/render/Mesh.h"
#include "platform/typeinfo/ClassInfo.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace shift::platform {
namespace {

constexpr float kTwoPi = 6.28318530718f;

struct Builder {
  std::unique_ptr<Mesh> mesh = std::make_unique<Mesh>();
  uint32_t vertex(const Vec3& p, const Vec3& n, const Vec2& uv) {
    mesh->vertices.push_back({p, n, uv});
    return static_cast<uint32_t>(mesh->vertices.size() - 1);
  }
  // Adds a triangle, flipping it if needed so it faces along its vertices' normals.
  void triangle(uint32_t a, uint32_t b, uint32_t c) {
    const auto& v = mesh->vertices;
    // Only the sign of the dot product matters, so the sum of the normals need not be scaled to
    // unit length.
    const Vec3 n = v[a].normal + v[b].normal + v[c].normal;
    const Vec3 face = glm::cross(v[b].position - v[a].position, v[c].position - v[a].position);
    if (glm::dot(face, n) < 0) std::swap(b, c);
    mesh->indices.insert(mesh->indices.end(), {a, b, c});
  }
  // The corners must run round the rim in order, in either direction: the quad is split along a-c,
  // and triangle() settles the winding.
  void quad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, const Vec3& n) {
    const uint32_t i = vertex(a, n, {0, 0}), j = vertex(b, n, {1, 0}), k = vertex(c, n, {1, 1}), l = vertex(d, n, {0, 1});
    triangle(i, j, k);
    triangle(i, k, l);
  }
  // Hands the mesh over, leaving the Builder with a null pointer, so nothing can be added
  // afterwards.
  std::unique_ptr<Mesh> done(const char* name) {
    mesh->name = name;
    mesh->computeBounds();
    return std::move(mesh);
  }
};

// A ring-based surface of revolution about y: profile points (radius, y, normal-xz, normal-y).
struct ProfilePoint {
  float r, y, nr, ny;
};
// Lays one ring of vertices per profile point and joins neighbouring rings. The profile needs at
// least two points, because v divides by its size less one.
void revolve(Builder& b, const std::vector<ProfilePoint>& profile, int segments) {
  const uint32_t base = static_cast<uint32_t>(b.mesh->vertices.size());
  // The last column repeats the first one's position with u = 1 instead of 0; sharing the vertices
  // would squeeze the whole texture backwards into the last segment.
  const uint32_t cols = static_cast<uint32_t>(segments + 1);
  for (size_t i = 0; i < profile.size(); ++i)
    for (int s = 0; s <= segments; ++s) {
      const float a = kTwoPi * static_cast<float>(s) / static_cast<float>(segments);
      const ProfilePoint& p = profile[i];
      const Vec3 dir(std::sin(a), 0, std::cos(a));
      b.vertex(dir * p.r + Vec3(0, p.y, 0), glm::normalize(dir * p.nr + Vec3(0, p.ny, 0)),
               {static_cast<float>(s) / static_cast<float>(segments), static_cast<float>(i) / static_cast<float>(profile.size() - 1)});
    }
  for (uint32_t i = 0; i + 1 < profile.size(); ++i)
    for (uint32_t s = 0; s < static_cast<uint32_t>(segments); ++s) {
      // a and a + 1 lie on ring i, c and c + 1 straight across from them on ring i + 1.
      const uint32_t a = base + i * cols + s, c = a + cols;
      // On a pole the whole ring sits in one point, so the triangle with two corners there has no
      // area and is left out. The limit is 1e-6 because the sine of a rounded pi is not exactly 0.
      // A sphere of 12 rings and 16 segments gets 10 * 32 + 2 * 16 = 352 triangles.
      if (profile[i].r > 1e-6f) b.triangle(a, a + 1, c + 1);
      if (profile[i + 1].r > 1e-6f || profile[i].r <= 1e-6f) b.triangle(a, c + 1, c);
    }
}

// The disc has its own rim vertices with a flat normal; sharing those of the side would shade the
// edge as if it were round.
void disc(Builder& b, float y, float r, float ny, int segments) {
  const uint32_t centre = b.vertex({0, y, 0}, {0, ny, 0}, {0.5f, 0.5f});
  const uint32_t first = static_cast<uint32_t>(b.mesh->vertices.size());
  for (int s = 0; s <= segments; ++s) {
    const float a = kTwoPi * static_cast<float>(s) / static_cast<float>(segments);
    b.vertex({std::sin(a) * r, y, std::cos(a) * r}, {0, ny, 0}, {0.5f + 0.5f * std::sin(a), 0.5f + 0.5f * std::cos(a)});
  }
  for (uint32_t s = 0; s < static_cast<uint32_t>(segments); ++s) b.triangle(centre, first + s, first + s + 1);
}

}  // namespace

void Mesh::computeBounds() {
  if (vertices.empty()) {
    boundsMin = boundsMax = Vec3(0);
    return;
  }
  // Starting from a real vertex matters: starting from zero would stretch the box to the origin
  // for a mesh that lies away from it.
  boundsMin = boundsMax = vertices.front().position;
  for (const Vertex& v : vertices) {
    boundsMin = glm::min(boundsMin, v.position);
    boundsMax = glm::max(boundsMax, v.position);
  }
}

namespace meshes {

std::unique_ptr<Mesh> box() {
  Builder b;
  const float h = 0.5f;
  for (int axis = 0; axis < 3; ++axis)
    for (float side : {-1.0f, 1.0f}) {
      // u and v are half-edges along the other two axes: for axis 0, u runs along y and v along z.
      // Their cross product points to the positive side, so the faces on the negative side get
      // flipped by triangle(). Each face has four vertices of its own, 24 in all, which keeps the
      // edges sharp.
      Vec3 n(0), u(0), v(0);
      n[axis] = side;
      u[(axis + 1) % 3] = h;
      v[(axis + 2) % 3] = h;
      const Vec3 c = n * h;
      b.quad(c - u - v, c + u - v, c + u + v, c - u + v, n);
    }
  return b.done("box");
}

std::unique_ptr<Mesh> sphere(int rings, int segments) {
  Builder b;
  std::vector<ProfilePoint> profile;
  for (int i = 0; i <= rings; ++i) {
    // The angle climbs from the bottom pole to the top one: with 12 rings, i = 0 is y = -0.5, i =
    // 6 the equator with radius 0.5, and i = 12 is y = 0.5.
    const float a = math::kPi * static_cast<float>(i) / static_cast<float>(rings);
    profile.push_back({0.5f * std::sin(a), -0.5f * std::cos(a), std::sin(a), -std::cos(a)});
  }
  revolve(b, profile, segments);
  return b.done("sphere");
}

std::unique_ptr<Mesh> cylinder(int segments) {
  Builder b;
  revolve(b, {{0.5f, -1, 1, 0}, {0.5f, 1, 1, 0}}, segments);
  disc(b, 1, 0.5f, 1, segments);
  disc(b, -1, 0.5f, -1, segments);
  return b.done("cylinder");
}

std::unique_ptr<Mesh> capsule(int rings, int segments) {
  Builder b;
  std::vector<ProfilePoint> profile;
  for (int i = 0; i <= rings; ++i) {  // bottom cap, then top cap: the gap between is the side
    const float a = 0.5f * math::kPi * static_cast<float>(i) / static_cast<float>(rings);
    profile.push_back({0.5f * std::sin(a), -0.5f - 0.5f * std::cos(a), std::sin(a), -std::cos(a)});
  }
  // The top cap starts at radius 0.5 with a level normal, just as the bottom cap ended, so the
  // side between them is straight and shades smoothly into both.
  for (int i = 0; i <= rings; ++i) {
    const float a = 0.5f * math::kPi * static_cast<float>(i) / static_cast<float>(rings);
    profile.push_back({0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a), std::cos(a), std::sin(a)});
  }
  revolve(b, profile, segments);
  return b.done("capsule");
}

std::unique_ptr<Mesh> plane() {
  Builder b;
  // In this order the corners' cross product points along -y, so triangle() flips both halves to
  // match the +y normal.
  b.quad({-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}, {0, 1, 0});
  return b.done("plane");
}

std::unique_ptr<Mesh> quad() {
  Builder b;
  b.quad({-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}, {0, 0, -1});
  return b.done("quad");
}

std::unique_ptr<Mesh> wheel(int segments) {
  auto m = cylinder(segments);
  // A cylinder of width 0.4 turned onto the x axis: wheels roll about their local x.
  for (Vertex& v : m->vertices) {
    // y from -1 to 1 becomes x from -0.2 to 0.2, while the old x becomes y at full size.
    v.position = Vec3(v.position.y * 0.2f, v.position.x, v.position.z);
    // The normals need no rescaling: each lies either along the cylinder's axis or square to it,
    // and squeezing the width tilts neither.
    v.normal = Vec3(v.normal.y, v.normal.x, v.normal.z);
  }
  // Swapping two axes mirrors the mesh; swap the winding back.
  for (size_t i = 0; i + 2 < m->indices.size(); i += 3) std::swap(m->indices[i + 1], m->indices[i + 2]);
  m->name = "wheel";
  // The bounds from cylinder() still describe the upright shape.
  m->computeBounds();
  return m;
}

}  // namespace meshes

// Every face corner becomes a vertex of its own, so a four-cornered face adds four vertices and
// six indices even where it shares corners with others. A corner without a texture or normal index
// keeps Vertex's defaults.
std::unique_ptr<Mesh> parseObj(std::string_view text, const std::string& name, const std::string& file,
                               std::string& error) {
  std::vector<Vec3> positions, normals;
  std::vector<Vec2> uvs;
  auto mesh = std::make_unique<Mesh>();
  mesh->name = name;
  std::istringstream in{std::string(text)};
  std::string line;
  int lineNo = 0;
  auto fail = [&](const std::string& m) {
    error = fmt::format("{}:{}: {}", file, lineNo, m);
    return nullptr;
  };
  while (std::getline(in, line)) {
    ++lineNo;
    if (auto hash = line.find('#'); hash != std::string::npos) line.resize(hash);
    std::istringstream ls(line);
    std::string tag;
    if (!(ls >> tag)) continue;
    if (tag == "v" || tag == "vn") {
      Vec3 p;
      // Further numbers on the line are ignored.
      if (!(ls >> p.x >> p.y >> p.z)) return fail(fmt::format("\"{}\" needs three numbers", tag));
      (tag == "v" ? positions : normals).push_back(p);
    } else if (tag == "vt") {
      Vec2 t;
      if (!(ls >> t.x >> t.y)) return fail("\"vt\" needs two numbers");
      uvs.push_back(t);
    } else if (tag == "f") {
      std::vector<uint32_t> face;
      std::string corner;
      while (ls >> corner) {
        int idx[3] = {0, 0, 0};
        size_t start = 0;
        // Splits "position/texture/normal"; a part left empty or out stays 0, meaning not given.
        // "5//2" gives 5, 0, 2.
        for (int k = 0; k < 3 && start <= corner.size(); ++k) {
          const size_t slash = corner.find('/', start);
          const std::string part = corner.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
          if (!part.empty()) {
            auto [ptr, ec] = std::from_chars(part.data(), part.data() + part.size(), idx[k]);
            // OBJ indices count from 1, so a written 0 is refused here; let through, it would pass
            // for a part not given.
            if (ec != std::errc() || ptr != part.data() + part.size() || idx[k] == 0)
              return fail(fmt::format("bad face index \"{}\"", corner));
          }
          if (slash == std::string::npos) break;
          start = slash + 1;
        }
        // Gives a zero-based index, -1 for not given or -2 for out of range. Negative indices
        // count back from what has been read so far: with 8 positions, 1 gives 0, -1 gives 7, and
        // both 9 and -9 give -2.
        auto resolve = [&](int i, size_t count) -> long {
          if (i == 0) return -1;
          const long r = i > 0 ? i - 1 : static_cast<long>(count) + i;
          return r >= 0 && static_cast<size_t>(r) < count ? r : -2;
        };
        const long p = resolve(idx[0], positions.size()), t = resolve(idx[1], uvs.size()), n = resolve(idx[2], normals.size());
        if (p < 0) return fail(fmt::format("face corner \"{}\" names a vertex that does not exist", corner));
        // Unlike the position, these two may be absent, so -1 passes.
        if (t == -2 || n == -2) return fail(fmt::format("face corner \"{}\" names a texture or normal that does not exist", corner));
        Vertex v;
        v.position = positions[static_cast<size_t>(p)];
        if (t >= 0) v.uv = uvs[static_cast<size_t>(t)];
        if (n >= 0) v.normal = normals[static_cast<size_t>(n)];
        mesh->vertices.push_back(v);
        face.push_back(static_cast<uint32_t>(mesh->vertices.size() - 1));
      }
      if (face.size() < 3) return fail("a face needs at least three corners");
      // Corners 0 to 3 give (0, 1, 2) and (0, 2, 3), a fan that suits convex polygons.
      for (size_t k = 1; k + 1 < face.size(); ++k) mesh->indices.insert(mesh->indices.end(), {face[0], face[k], face[k + 1]});
    }
  }
  if (mesh->indices.empty()) {
    lineNo = std::max(lineNo, 1);
    return fail("no faces");
  }
  mesh->computeBounds();
  return mesh;
}

std::unique_ptr<Mesh> loadObj(const std::string& path, std::string& error) {
  // Binary mode may leave a carriage return at the end of a line; the parser's >> skips it as
  // white space.
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = fmt::format("{}: cannot be read", path);
    return nullptr;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  return parseObj(ss.str(), std::filesystem::path(path).stem().string(), path, error);
}

namespace {
[[maybe_unused]] const bool kReset = Registry::addResetHook([] { MeshLibrary::global().reset(); });
}  // namespace

MeshLibrary& MeshLibrary::global() {
  static MeshLibrary lib;
  return lib;
}

void MeshLibrary::reset() {
  // A replaced built-in is made again on its next request.
  for (auto it = meshes_.begin(); it != meshes_.end();) {
    // The test goes by address, not name, so an added mesh called "box" is dropped while a "box"
    // made by find stays. An address in the set cannot come to mean another mesh, because retired_
    // keeps replaced ones alive.
    if (builtIns_.count(it->second.get())) {
      ++it;
      continue;
    }
    retired_.push_back(std::move(it->second));
    it = meshes_.erase(it);
  }
}

const std::vector<std::string>& MeshLibrary::builtInNames() {
  // These names must match the ones find() knows how to make.
  static const std::vector<std::string> names = {"box", "sphere", "capsule", "cylinder", "plane", "quad", "wheel"};
  return names;
}

const Mesh* MeshLibrary::find(std::string_view name) {
  // Looking here first lets an added mesh stand in for a built-in of the same name.
  if (auto it = meshes_.find(name); it != meshes_.end()) return it->second.get();
  std::unique_ptr<Mesh> made;
  // The round ones come with a stand-in of half the facets for where they show small.
  std::unique_ptr<Mesh> coarser;
  if (name == "box") made = meshes::box();
  else if (name == "sphere") made = meshes::sphere(), coarser = meshes::sphere(6, 8);
  else if (name == "capsule") made = meshes::capsule(), coarser = meshes::capsule(3, 8);
  else if (name == "cylinder") made = meshes::cylinder(), coarser = meshes::cylinder(8);
  else if (name == "plane") made = meshes::plane();
  else if (name == "quad") made = meshes::quad();
  else if (name == "wheel") made = meshes::wheel(), coarser = meshes::wheel(12);
  if (!made) return nullptr;
  made->coarser = std::move(coarser);
  // add() files the mesh under its own name, so each maker must name its mesh exactly as it is
  // asked for here; otherwise every request would build another.
  const Mesh& m = add(std::move(made));
  builtIns_.insert(&m);
  return &m;
}

// The mesh must not be null, since its name is the key. The returned reference outlives a rehash
// of the map, which moves the owning pointers but not the meshes.
const Mesh& MeshLibrary::add(std::unique_ptr<Mesh> mesh) {
  auto& slot = meshes_[mesh->name];
  if (slot) retired_.push_back(std::move(slot));
  slot = std::move(mesh);
  return *slot;
}

// A bad file does not stop the rest from loading. Files with the same stem in different folders
// share a name, so the one loaded later replaces the earlier.
bool MeshLibrary::loadDirectory(const std::string& dir, std::vector<std::string>& errors) {
  std::vector<std::string> files;
  if (!listFiles(dir, ".obj", true, files, errors)) return false;
  bool ok = true;
  for (const std::string& f : files) {
    std::string error;
    if (auto m = loadObj(f, error)) add(std::move(m));
    else {
      errors.push_back(error);
      ok = false;
    }
  }
  return ok;
}

}  // namespace shift::platform
