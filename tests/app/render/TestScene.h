/*
 * Uploads a few meshes and one texture, then rebuilds a full render list from their handles on
 * demand. uploadTestMeshes has to run first, against the renderer that will draw the list, because
 * fillTestScene just copies the handles into mesh instances. Items are added in a fixed order with
 * fixed numbers, and the seconds argument moves the ball alone, so two fills with equal arguments
 * add the same items.
 */
#pragma once
// A small street corner for the renderer's tests: a ground plane, a row of repeated
// blocks (one instanced draw), a ball, a lamp, a smoke puff, a line and a UI panel.
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <string>

#include "app/render/Renderer.h"

namespace shift::testing {

// The handles stay 0 until uploadTestMeshes fills them. fillTestScene also uses 0 as the texture
// of blocks that have no facade.
struct TestSceneMeshes {
  app::MeshId box = 0, ground = 0, ball = 0;
  app::TextureId checker = 0;
};

inline TestSceneMeshes uploadTestMeshes(app::Renderer& r) {
  TestSceneMeshes m;
  m.box = r.uploadMesh(app::makeBox(), "box");
  m.ground = r.uploadMesh(app::makePlane(1, 1), "ground");
  m.ball = r.uploadMesh(app::makeSphere(0.5f, 32, 20), "ball");
  // Facade: light wall with four darker windows.
  uint8_t pixels[8 * 8 * 4];
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      // Columns and rows 1, 2, 5 and 6 qualify, which gives four windows of 2x2 texels with wall
      // around each. Texel (5, 2) is window, since 5 % 4 = 1 and 2 % 4 = 2; texel (3, 2) is wall.
      const bool window = (x % 4 == 1 || x % 4 == 2) && (y % 4 == 1 || y % 4 == 2);
      // Rows follow one another at four bytes a texel: x = 5, y = 2 starts at byte (16 + 5) * 4 =
      // 84.
      uint8_t* p = &pixels[(y * 8 + x) * 4];
      p[0] = window ? 120 : 245;
      p[1] = window ? 140 : 242;
      p[2] = window ? 170 : 235;
      p[3] = 255;
    }
  m.checker = r.createTexture(8, 8, pixels, false, true);
  return m;
}

inline void fillTestScene(app::RenderList& list, const TestSceneMeshes& m, float seconds = 0) {
  using namespace app;
  namespace math = platform::math;
  list.clear();
  list.camera.position = {-36, 5.5f, 8.5f};
  // Computed from camera.position, so the position must be set first.
  list.camera.rotation = math::lookRotation(Vec3(-8, 1.5f, 10) - list.camera.position);
  list.camera.fovY = 55;
  list.sun.direction = {0.55f, -1, 0.75f};
  list.fog.enabled = true;
  list.fog.start = 30;
  list.fog.end = 160;

  // Each instance is finished before the next emplace_back, so no reference is used after the
  // container may have grown.
  MeshInstance& ground = list.meshes.emplace_back();
  ground.mesh = m.ground;
  ground.model = glm::scale(Mat4(1), Vec3(120, 1, 120));
  ground.color = {0.42f, 0.45f, 0.40f, 1};
  ground.castShadows = false;  // a floor shades nothing; it would only fill the whole shadow map

  MeshInstance& road = list.meshes.emplace_back();
  road.mesh = m.box;
  road.model = glm::scale(glm::translate(Mat4(1), Vec3(0, 0.01f, 10)), Vec3(120, 0.02f, 6));
  road.color = {0.22f, 0.22f, 0.24f, 1};
  road.castShadows = false;

  // Two rows of city blocks of one mesh: drawn as one instanced call.
  const Color palette[4] = {{0.85f, 0.55f, 0.35f, 1}, {0.75f, 0.78f, 0.82f, 1}, {0.55f, 0.65f, 0.80f, 1},
                            {0.90f, 0.82f, 0.60f, 1}};
  for (int row = 0; row < 2; ++row)
    for (int i = 0; i < 12; ++i) {
      MeshInstance& b = list.meshes.emplace_back();
      b.mesh = m.box;
      // The remainder runs from 0 to 4, so heights lie between 2.0 and 8.4. Block 1 of row 0 gets
      // 7 % 5 = 2, hence 5.2; block 1 of row 1 gets 10 % 5 = 0, hence 2.0.
      const float h = 2.0f + static_cast<float>((i * 7 + row * 3) % 5) * 1.6f;
      // Lifting by half the height stands a centred box on y = 0. Centres are 5 apart and blocks
      // 3.6 wide, leaving gaps of 1.4; the rows at z 16 and 4 flank the road at z 10.
      b.model = glm::scale(glm::translate(Mat4(1), Vec3(-24 + i * 5.0f, h * 0.5f, row == 0 ? 16 : 4)),
                           Vec3(3.6f, h, 3.6f));
      b.color = palette[(i + row) % 4];
      b.texture = (i % 3 == 0) ? m.checker : 0;
    }

  MeshInstance& ball = list.meshes.emplace_back();
  ball.mesh = m.ball;
  // The centre swings between 0.7 and 1.3. At seconds = 0 it is 1.0, the scaled radius, so the
  // ball just touches the ground.
  ball.model = glm::scale(glm::translate(Mat4(1), Vec3(-14, 1.0f + 0.3f * std::sin(seconds), 11)), Vec3(2));
  ball.color = {0.9f, 0.2f, 0.15f, 1};

  MeshInstance& lamp = list.meshes.emplace_back();
  lamp.mesh = m.ball;
  lamp.model = glm::scale(glm::translate(Mat4(1), Vec3(-20, 2.5f, 7.5f)), Vec3(0.4f));
  lamp.color = {1, 0.9f, 0.6f, 1};
  lamp.emission = {1, 0.85f, 0.5f, 1};
  lamp.castShadows = false;

  MeshInstance& glass = list.meshes.emplace_back();
  glass.mesh = m.box;
  glass.model = glm::scale(glm::translate(Mat4(1), Vec3(-9, 1.2f, 8.2f)), Vec3(3, 2.4f, 0.2f));
  glass.color = {0.5f, 0.8f, 1.0f, 0.35f};

  // Placed exactly where the lamp mesh is; move both together.
  list.pointLights.push_back({{-20, 2.5f, 7.5f}, {1, 0.75f, 0.45f, 1}, 8, 3});

  ParticleBatch& smoke = list.particleBatches.emplace_back();
  // Taken before the puffs are added, so that first and count describe this batch even if the
  // particle list already held others.
  smoke.first = static_cast<uint32_t>(list.particles.size());
  for (int i = 0; i < 24; ++i) {
    // Stops at 23/24, so the last puff keeps an alpha of about 0.02 instead of vanishing.
    const float t = static_cast<float>(i) / 24.0f;
    list.particles.push_back({{-11 + std::sin(t * 9) * 0.4f, 0.3f + t * 4, 12.5f + std::cos(t * 7) * 0.3f},
                              0.5f + t * 1.2f, {0.85f, 0.85f, 0.88f, 0.5f * (1 - t)}, t * 90});
  }
  smoke.count = static_cast<uint32_t>(list.particles.size()) - smoke.first;

  // Lane marks.
  for (int i = 0; i < 16; ++i) {
    const float x = -34 + i * 4.0f;
    list.lines.push_back({{x, 0.04f, 10}, {x + 2, 0.04f, 10}, {1, 1, 1, 0.9f}, {1, 1, 1, 0.9f}, 0.15f, 0.15f});
  }

  // The UI: a panel with a title, a score line, a rotated badge and a clipped label.
  list.addQuad({24, 24, 360, 118}, {0.05f, 0.07f, 0.12f, 0.72f});
  list.addQuad({24, 24, 6, 118}, {1.0f, 0.62f, 0.1f, 1});
  list.addText({44, 34, 330, 40}, "SHIFT CITY", 40, {1, 1, 1, 1}).bold = true;
  // The escapes are the UTF-8 bytes of a middle dot. The space after them ends the second escape,
  // which would otherwise take in following hex digits.
  list.addText({44, 82, 330, 24}, "Mission 3 \xc2\xb7 Rescue at the docks", 20, {0.85f, 0.9f, 1, 1});
  list.addText({44, 110, 330, 24}, "Score 12 450   Time 01:32", 20, {1.0f, 0.8f, 0.35f, 1});
  OverlayItem& badge = list.addQuad({1110, 40, 130, 44}, {0.85f, 0.15f, 0.15f, 0.95f});
  badge.rotation = -8;
  // The centre of the badge: 1110 + 130 / 2 and 40 + 44 / 2. The text repeats this rectangle,
  // angle and pivot so that both turn as one.
  badge.pivot = {1175, 62};
  OverlayItem& badgeText = list.addText({1110, 40, 130, 44}, "LIVE", 28, {1, 1, 1, 1}, TextAlign::MiddleCenter);
  badgeText.bold = true;
  badgeText.rotation = -8;
  badgeText.pivot = {1175, 62};
  list.addQuad({440, 640, 400, 52}, {0, 0, 0, 0.55f});
  OverlayItem& hint = list.addText({440, 640, 400, 52}, "Press Space to honk, H for help and more words past the edge",
                                   18, {1, 1, 1, 1}, TextAlign::MiddleCenter);
  hint.clipped = true;
  // Ten units narrower than the panel on either side, so the long hint is cut before the panel's
  // edge.
  hint.clip = {450, 640, 380, 52};
}

}  // namespace shift::testing
