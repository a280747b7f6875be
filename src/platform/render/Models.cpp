/*
 * Assembles cars, bipeds and submarines from library meshes, one child object per part. buildModel
 * picks a builder by kind, and the builder calls part() for its pieces, choosing parents so that
 * moving a joint carries what hangs below it. Sizes go into the renderer's meshScale, not the
 * object's transform, so child positions stay in unscaled units. PrimitiveModel takes the same
 * path when it wakes.
 */
#include "platform/render/Models.h"

#include <fmt/format.h>

#include "platform/reflect/Reflect.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Scene.h"

namespace shift::platform {

SHIFT_REGISTER(PrimitiveModel) {
  r.enumField<&PrimitiveModel::kind>("kind", {"Car", "Robot", "Humanoid", "Submarine"});
  r.field<&PrimitiveModel::bodyColor>("bodyColor");
  r.field<&PrimitiveModel::trimColor>("trimColor");
}

namespace {

std::string hex(const Color& c) {
  // Adding 0.5 rounds to nearest instead of truncating: 0.05 gives 12.75 + 0.5 = 13.25, so 13, or
  // 0D.
  auto b = [](float v) { return static_cast<int>(math::clamp01(v) * 255.0f + 0.5f); };
  return fmt::format("#{:02X}{:02X}{:02X}{:02X}", b(c.r), b(c.g), b(c.b), b(c.a));
}

// A part: an object at a local position, optionally drawn with a mesh offset and scaled.
SceneObject& part(SceneObject& parent, const char* name, const Vec3& at, const char* mesh = nullptr,
                  const Vec3& scale = Vec3(1), const Vec3& offset = Vec3(0), const Color* color = nullptr) {
  SceneObject& o = parent.scene().createObject(name, &parent);
  o.transform().setLocalPosition(at);
  if (mesh) {
    // Fields first, then wake: the renderer resolves its materials when it wakes.
    o.setActive(false);
    auto& r = o.addComponent<MeshRenderer>();
    r.mesh = mesh;
    r.meshScale = scale;
    r.meshOffset = offset;
    // With no colour the list stays empty, which the renderer resolves to "Default".
    if (color) r.materialNames = {hex(*color)};
    o.setActive(true);
  }
  return o;
}

SceneObject& car(SceneObject& root, const ModelColors& c) {
  SceneObject& body = part(root, "Body", {0, 0, 0}, "box", {1.8f, 0.6f, 4.0f}, {0, 0.6f, 0}, &c.body);
  // Body's mesh tops out at 0.6 + 0.3 = 0.9, and the cabin, 0.5 tall around 1.15, starts at 0.9.
  part(body, "Cabin", {0, 1.15f, -0.2f}, "box", {1.6f, 0.5f, 2.0f}, {0, 0, 0}, &c.trim);
  part(root, "Muzzle", {0, 0.7f, 2.1f});
  SceneObject& turret = part(root, "Turret", {0, 1.45f, 0.2f}, "cylinder", {0.5f, 0.1f, 0.5f}, {0, 0, 0}, &c.trim);
  part(turret, "TurretMuzzle", {0, 0.1f, 0.8f});
  SceneObject& wheels = part(root, "Wheels", {0, 0, 0});
  const Color tyre{0.05f, 0.05f, 0.05f, 1};
  for (auto [name, x, z] : {std::tuple{"WheelFL", -0.9f, 1.3f}, std::tuple{"WheelFR", 0.9f, 1.3f},
                            std::tuple{"WheelRL", -0.9f, -1.3f}, std::tuple{"WheelRR", 0.9f, -1.3f}})
    part(wheels, name, {x, 0.35f, z}, "wheel", Vec3(0.7f), {0, 0, 0}, &tyre);
  return body;
}

SceneObject& biped(SceneObject& root, const ModelColors& c, bool robot) {
  const char* limb = robot ? "box" : "capsule";
  const float w = robot ? 0.22f : 0.18f;
  // Capsules are 2 tall, boxes 1: scale the long axis so both reach the same length.
  auto len = [&](float l) { return robot ? l : l * 0.5f; };
  SceneObject& hips = part(root, "Hips", {0, 1.0f, 0}, "box", {0.5f, 0.2f, 0.3f}, {0, 0, 0}, &c.trim);
  // The capsule's 0.38 is already halved for its height of 2, giving 0.76 against the box's 0.75.
  SceneObject& torso = part(hips, "Torso", {0, 0.1f, 0}, robot ? "box" : "capsule",
                            robot ? Vec3(0.7f, 0.75f, 0.4f) : Vec3(0.5f, 0.38f, 0.3f), {0, 0.4f, 0}, &c.body);
  part(torso, "Head", {0, 0.85f, 0}, robot ? "box" : "sphere", Vec3(robot ? 0.4f : 0.32f), {0, 0.2f, 0}, &c.trim);
  for (float side : {-1.0f, 1.0f}) {
    const bool left = side < 0;
    // The mesh hangs by half its length, so its top meets the shoulder pivot; the forearm then
    // starts a full 0.38 down, at the elbow.
    SceneObject& arm = part(torso, left ? "ArmL" : "ArmR", {side * (robot ? 0.47f : 0.33f), 0.75f, 0}, limb,
                            {w, len(0.38f), w}, {0, -0.19f, 0}, &c.body);
    part(arm, left ? "ForearmL" : "ForearmR", {0, -0.38f, 0}, limb, {w * 0.9f, len(0.36f), w * 0.9f}, {0, -0.18f, 0}, &c.trim);
    SceneObject& leg = part(hips, left ? "LegL" : "LegR", {side * 0.15f, -0.05f, 0}, limb, {w + 0.04f, len(0.47f), w + 0.04f},
                            {0, -0.23f, 0}, &c.trim);
    // Pivot heights add up: 1.0 - 0.05 - 0.47 = 0.48 at the knee, so the shin's lower end is at
    // 0.48 - 0.23 - 0.225 = 0.025, just above the root's origin.
    part(leg, left ? "ShinL" : "ShinR", {0, -0.47f, 0}, limb, {w, len(0.45f), w}, {0, -0.23f, 0}, &c.body);
  }
  return hips;
}

SceneObject& submarine(SceneObject& root, const ModelColors& c) {
  SceneObject& hull = part(root, "Hull", {0, 0, 0}, "capsule", {1.2f, 2.2f, 1.2f}, {0, 0, 0}, &c.body);
  // Lays the capsule's long axis along z, 4.4 long. The other parts hang from root, not Hull, so
  // this turn doesn't reach them.
  hull.transform().setLocalRotation(math::euler(90, 0, 0));
  part(root, "Tower", {0, 0.8f, 0.4f}, "box", {0.5f, 0.7f, 1.2f}, {0, 0, 0}, &c.trim);
  SceneObject& prop = part(root, "Propeller", {0, 0, -2.9f}, "cylinder", {0.15f, 0.1f, 0.15f}, {0, 0, 0}, &c.trim);
  prop.transform().setLocalRotation(math::euler(90, 0, 0));
  // Inherits the propeller's turn, so the blade's thin y axis points along z and spinning
  // Propeller about its own y sweeps the blades.
  part(prop, "Blades", {0, 0, 0}, "box", {1.2f, 0.05f, 0.2f}, {0, 0, 0}, &c.trim);
  part(root, "FinL", {-0.8f, 0, -2.0f}, "box", {0.8f, 0.05f, 0.5f}, {0, 0, 0}, &c.trim);
  part(root, "FinR", {0.8f, 0, -2.0f}, "box", {0.8f, 0.05f, 0.5f}, {0, 0, 0}, &c.trim);
  return hull;
}

// Must name the part each builder creates first: Awake takes its presence as proof that the model
// is built.
const char* firstPart(ModelKind kind) {
  switch (kind) {
    case ModelKind::Car: return "Body";
    case ModelKind::Robot:
    case ModelKind::Humanoid: return "Hips";
    case ModelKind::Submarine: return "Hull";
  }
  return "Body";
}

}  // namespace

SceneObject& buildModel(SceneObject& root, ModelKind kind, const ModelColors& colors) {
  switch (kind) {
    case ModelKind::Car: return car(root, colors);
    case ModelKind::Robot: return biped(root, colors, true);
    case ModelKind::Humanoid: return biped(root, colors, false);
    case ModelKind::Submarine: return submarine(root, colors);
  }
  return root;
}

void PrimitiveModel::Awake() {
  if (transform().find(firstPart(kind))) return;
  buildModel(object(), kind, {bodyColor, trimColor});
}

}  // namespace shift::platform
