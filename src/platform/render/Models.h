#pragma once
// Jointed primitive models: object hierarchies of MeshRenderer parts that the
// clips in content/anim animate by path. Parts are appended after the root's
// existing children, so scene data can put its own children first.
//
//   Car:       Body (child Cabin), Muzzle, Turret (child TurretMuzzle), Wheels (WheelFL, WheelFR, WheelRL, WheelRR)
//   Robot:     Hips (Torso (Head, ArmL (ForearmL), ArmR (ForearmR)), LegL (ShinL), LegR (ShinR))
//   Humanoid:  the robot's joints with rounder, smaller parts
//   Submarine: Hull, Tower, Propeller, FinL, FinR
//
// Joints sit at their pivots (shoulders, hips, knees), so rotating one swings its limb.
#include "platform/core/Math.h"
#include "platform/scene/Object.h"

namespace shift::platform {

enum class ModelKind { Car, Robot, Humanoid, Submarine };

struct ModelColors {
  Color body{0.8f, 0.1f, 0.1f, 1};
  Color trim{0.15f, 0.15f, 0.18f, 1};
};

// Adds the parts of a model under root; returns the first part added.
SceneObject& buildModel(SceneObject& root, ModelKind kind, const ModelColors& colors = {});

// Builds its model under its object when it first wakes (unless the parts are already there,
// as in a copy of a built object), so scene data can ask for a model by kind.
class PrimitiveModel : public Component {
  SHIFT_CLASS(PrimitiveModel, Component)

 public:
  ModelKind kind = ModelKind::Robot;
  Color bodyColor{0.8f, 0.1f, 0.1f, 1};
  Color trimColor{0.15f, 0.15f, 0.18f, 1};

  void Awake() override;
};

}  // namespace shift::platform
