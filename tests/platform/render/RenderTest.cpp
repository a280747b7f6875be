/*
 * Checks the parts that decide what gets drawn: renderers and their materials, the choice of
 * camera and sun, the built-in and parsed meshes, and the robot model with its animation. The
 * Render tests set up objects in the fixture's scene, often inactive until their fields are
 * filled, and then read back what activation made of them. The Meshes tests need no scene and go
 * straight to the mesh library and the OBJ parser.
 */
#include <gtest/gtest.h>

#include <set>

#include "platform/anim/AnimationLibrary.h"
#include "platform/anim/Animator.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Models.h"
#include "platform/render/RenderWorld.h"
#include "platform/scene/Scene.h"
#include "support/TestEngine.h"

namespace shift::testing {
namespace {
using namespace shift::platform;

class Render : public EngineTest {};

TEST_F(Render, TurningEveryMaterialBlackLeavesOtherRenderersAlone) {
  // The object stays inactive until its names are set, so that activation finds the full list of
  // materials.
  auto make = [&](const char* name) -> MeshRenderer& {
    SceneObject& o = scene().createObject(name);
    o.setActive(false);
    auto& r = o.addComponent<MeshRenderer>();
    r.materialNames = {"#FF0000", "#00FF00", "Default"};
    o.setActive(true);
    return r;
  };
  MeshRenderer& a = make("CarA");
  MeshRenderer& b = make("CarB");
  a.setAllMaterialsColor({0, 0, 0, 1});
  ASSERT_EQ(a.materials().count(), 3);
  for (const Material& m : a.materials()) EXPECT_EQ(m.color, (Color{0, 0, 0, 1}));
  // Both renderers name the same materials, so b still being red shows that a changed copies of
  // its own and not shared ones.
  EXPECT_EQ(b.materials()[0].color, (Color{1, 0, 0, 1}));
  // With three materials, index 3 is the first one past the end.
  EXPECT_THROW(a.materials()[3], IndexOutOfRange);
}

// A wrong name in the data must not throw: the mesh stays null and each fault is logged with the
// object's name.
TEST_F(Render, UnknownMeshesAndMaterialsAreLogged) {
  SceneObject& o = scene().createObject("Odd");
  o.setActive(false);
  auto& r = o.addComponent<MeshRenderer>();
  r.mesh = "teapot";
  r.materialNames = {"Chrome"};
  o.setActive(true);
  EXPECT_EQ(r.sharedMesh(), nullptr);
  EXPECT_TRUE(Log::contains("MeshRenderer on Odd: no mesh named \"teapot\""));
  EXPECT_TRUE(Log::contains("MeshRenderer on Odd: no material named \"Chrome\""));
}

TEST_F(Render, TheActiveCameraIsTheEnabledOneWithTheHighestDepthAndTheLastEnabledAmongEquals) {
  SceneObject& robotRig = scene().createObject("TransformerCamera");
  SceneObject& carRig = scene().createObject("CarCamera");
  Camera& robotCam = robotRig.addComponent<Camera>();
  Camera& carCam = carRig.addComponent<Camera>();
  struct Step {
    const char* name;
    void (*act)(SceneObject& robot, SceneObject& car, Camera& carCam);
    bool expectCar;
  };
  // The steps build on each other: each acts on the state the one before left. In the last one the
  // robot camera is the latest enabled, so the car camera can win only by its depth.
  const Step steps[] = {
      {"both on: the last enabled", [](SceneObject&, SceneObject&, Camera&) {}, true},
      {"car rig off", [](SceneObject&, SceneObject& car, Camera&) { car.setActive(false); }, false},
      {"car rig on again", [](SceneObject&, SceneObject& car, Camera&) { car.setActive(true); }, true},
      {"robot rig re-enabled", [](SceneObject& robot, SceneObject&, Camera&) { robot.setActive(false); robot.setActive(true); }, false},
      {"higher depth wins", [](SceneObject&, SceneObject&, Camera& c) { c.depth = 1; }, true},
  };
  for (const Step& s : steps) {
    s.act(robotRig, carRig, carCam);
    EXPECT_EQ(Camera::main(), s.expectCar ? &carCam : &robotCam) << s.name;
  }
}

TEST_F(Render, ViewportPointsFollowTheCamerasFrame) {
  SceneObject& o = scene().createObject("Cam");
  Camera& cam = o.addComponent<Camera>();
  // At 90 degrees the half height of the view equals the distance, tan 45 being 1. From 10 away, a
  // point 10 right and 10 up therefore lands exactly in the corner, at 1, 1.
  cam.fieldOfView = 90;
  o.transform().setPosition({0, 0, -10});
  EXPECT_NEAR(glm::length(cam.worldToViewportPoint({0, 0, 0}, 1) - Vec3(0.5f, 0.5f, 10)), 0.0f, 1e-4f);
  const Vec3 edge = cam.worldToViewportPoint({10, 10, 0}, 1);  // 45 degrees right and up
  EXPECT_NEAR(edge.x, 1.0f, 1e-4f);
  EXPECT_NEAR(edge.y, 1.0f, 1e-4f);
  o.transform().setRotation(math::euler(0, 90, 0));  // now looking along +x
  // Turned to +x, the camera at z -10 has this point 10 ahead of it. The z of a viewport point is
  // the distance in front, so it must be positive.
  EXPECT_GT(cam.worldToViewportPoint({10, 0, -10}, 1).z, 0.0f);
  // The camera takes the right half of the screen, from x 640 and 640 wide: (960 - 640) / 640 =
  // 0.5, and 360 / 720 = 0.5.
  cam.rect = {0.5f, 0, 0.5f, 1};
  EXPECT_EQ(cam.screenToViewportPoint({960, 360, 0}, 1280, 720), Vec3(0.5f, 0.5f, 0));
}

TEST_F(Render, TheSunIsTheFirstEnabledDirectionalLight) {
  SceneObject& siren = scene().createObject("Siren");
  // Created before the sun and left at its default type, so picking simply the first light would
  // give the wrong one.
  Light& point = siren.addComponent<Light>();
  point.range = 10;
  SceneObject& sky = scene().createObject("Sun");
  Light& sun = sky.addComponent<Light>();
  sun.type = LightType::Directional;
  EXPECT_EQ(scene().system<RenderWorld>()->sun(), &sun);
  EXPECT_FLOAT_EQ(point.attenuationAt(0), 1.0f);
  EXPECT_FLOAT_EQ(point.attenuationAt(10), 0.0f);
}

// The built-ins and the coarser stand-ins of the round ones: the stand-ins have fewer triangles
// and the bounds of the meshes they stand in for.
TEST(Meshes, BuiltInMeshesAreClosedAndFaceOutward) {
  const std::set<std::string> round = {"sphere", "capsule", "cylinder", "wheel"};
  for (const std::string& name : MeshLibrary::builtInNames()) {
    const Mesh* fine = MeshLibrary::global().find(name);
    ASSERT_NE(fine, nullptr) << name;
    EXPECT_EQ(fine->coarser != nullptr, round.count(name) == 1) << name;
    if (fine->coarser) {
      SCOPED_TRACE(name + " stand-in");
      EXPECT_LT(fine->coarser->triangleCount(), fine->triangleCount());
      EXPECT_LT(glm::length(fine->coarser->boundsMin - fine->boundsMin), 1e-5f);
      EXPECT_LT(glm::length(fine->coarser->boundsMax - fine->boundsMax), 1e-5f);
    }
    for (const Mesh* m : {fine, fine->coarser.get()}) {
      if (!m) continue;
      SCOPED_TRACE(m == fine ? name : name + " stand-in");
      EXPECT_GT(m->triangleCount(), 0u);
      // The outward test compares each triangle's normal with the direction from the box centre to
      // the triangle's middle. This holds for shapes that bulge outward all round; a built-in with
      // hollows could fail it with correct winding.
      const Vec3 centre = 0.5f * (m->boundsMin + m->boundsMax);
      for (size_t i = 0; i < m->indices.size(); i += 3) {
        const Vec3 a = m->vertices[m->indices[i]].position, b = m->vertices[m->indices[i + 1]].position,
                   c = m->vertices[m->indices[i + 2]].position;
        const Vec3 face = glm::cross(b - a, c - a);
        // Triangles without area, as can occur at the poles of round meshes, have no direction to
        // test. The plane and the quad are flat, so they have no inside to face away from.
        if (glm::length(face) < 1e-8f || name == "plane" || name == "quad") continue;
        ASSERT_GE(glm::dot(face, (a + b + c) / 3.0f - centre), -1e-5f) << "triangle " << i / 3 << " faces inward";
      }
    }
  }
  EXPECT_NEAR(MeshLibrary::global().find("wheel")->boundsMax.x, 0.2f, 1e-5f) << "wheels roll about x";
  EXPECT_EQ(MeshLibrary::global().find("teapot"), nullptr);
}

TEST(Meshes, ObjFacesAreFannedIntoTriangles) {
  std::string error;
  // The four corners fan out from the first into two triangles. The last corner uses -1, which in
  // OBJ counts back from the newest entry, here vertex 4.
  auto m = parseObj("# a square\nv 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nvn 0 0 -1\nf 1//1 2//1 3//1 -1//1\n", "sq", "sq.obj", error);
  ASSERT_NE(m, nullptr) << error;
  EXPECT_EQ(m->triangleCount(), 2u);
  EXPECT_EQ(m->boundsMax, Vec3(1, 1, 0));
}

TEST(Meshes, BadObjFilesNameTheLineAndTheFault) {
  struct Case {
    const char* text;
    const char* error;
  };
  // The messages are compared whole, so the line number, counted from 1, and the quoted text are
  // part of what the parser promises.
  const Case cases[] = {
      {"v 0 0\n", "bad.obj:1: \"v\" needs three numbers"},
      {"v 0 0 0\nv 1 0 0\nf 1 2 3\n", "bad.obj:3: face corner \"3\" names a vertex that does not exist"},
      {"v 0 0 0\nv 1 0 0\nv 1 1 0\nf 1 2\n", "bad.obj:4: a face needs at least three corners"},
      {"v 0 0 0\nf 1 x 2\n", "bad.obj:2: bad face index \"x\""},
      {"v 0 0 0\nv 1 0 0\nv 1 1 0\nf 1/4 2 3\n", "bad.obj:4: face corner \"1/4\" names a texture or normal that does not exist"},
      {"# nothing\n", "bad.obj:1: no faces"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_EQ(parseObj(c.text, "bad", "bad.obj", error), nullptr) << c.text;
    EXPECT_EQ(error, c.error);
  }
}

TEST_F(Render, TheRobotModelWalksByItsAnimation) {
  std::vector<std::string> errors;
  ASSERT_TRUE(AnimationLibrary::global().loadDirectory(std::string(SHIFT_SOURCE_DIR) + "/content/anim", errors))
      << (errors.empty() ? "" : errors.front());
  SceneObject& robot = scene().createObject("Robot");
  robot.setActive(false);
  auto& model = robot.addComponent<PrimitiveModel>();
  model.kind = ModelKind::Robot;
  auto& animator = robot.addComponent<Animator>();
  animator.controller = "Robot";
  animator.applyRootMotion = true;
  robot.setActive(true);
  // The limbs are child objects that exist only once the model is active. The animation finds them
  // by such paths, so renaming a part breaks its movement.
  ASSERT_NE(robot.transform().find("Hips/Torso/ArmL/ForearmL"), nullptr);
  animator.SetFloat("Vspeed", 1);
  frames(120);
  EXPECT_EQ(animator.currentStateName(), "Walk");
  // Root motion moves the object itself. At 1.6 units a second, 2.5 units take about 1.6 s of
  // walking.
  EXPECT_GT(robot.transform().position().z, 2.5f) << "about 1.6 units a second";
  EXPECT_NE(robot.transform().find("Hips/LegL")->localRotation(), Quat(1, 0, 0, 0)) << "the legs swing";
}

}  // namespace
}  // namespace shift::testing
