#pragma once
// A scene with a physics world and small builders for the objects the physics tests need.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/physics/CarController.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collision.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/MotorcycleController.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PrimitiveColliders.h"
#include "platform/physics/Rigidbody.h"
#include "support/TestEngine.h"

namespace shift::testing {

// Counts the contact callbacks its object receives and keeps the last values.
class ContactRecorder : public platform::Component {
 public:
  int triggerEnter = 0, triggerStay = 0, triggerExit = 0;
  int collisionEnter = 0, collisionStay = 0, collisionExit = 0;
  int controllerHits = 0;
  std::vector<std::string> hitNames;  // objects touched by a character controller, per hit
  platform::Collision lastEnter;
  platform::SceneObject* lastEnterObject = nullptr;
  platform::Collider* lastTriggerOther = nullptr;
  void OnTriggerEnter(platform::Collider& c) override { ++triggerEnter; lastTriggerOther = &c; }
  void OnTriggerStay(platform::Collider&) override { ++triggerStay; }
  void OnTriggerExit(platform::Collider&) override { ++triggerExit; }
  void OnCollisionEnter(const platform::Collision& c) override {
    ++collisionEnter;
    lastEnter = c;
    lastEnterObject = c.object;
  }
  void OnCollisionStay(const platform::Collision&) override { ++collisionStay; }
  void OnCollisionExit(const platform::Collision&) override { ++collisionExit; }
  void OnControllerColliderHit(const platform::ControllerColliderHit& h) override {
    ++controllerHits;
    hitNames.push_back(h.object->name());
  }
};

class PhysicsTest : public EngineTest {
 protected:
  static constexpr double kStep = 0.02;

  platform::PhysicsWorld& world() { return *platform::PhysicsWorld::of(scene()); }
  // Runs n frames of exactly one physics step each.
  void steps(int n) { frames(n, kStep); }

  // A new object that enters the world when activated, after its fields are set (as loaded scenes do).
  platform::SceneObject& inactive(const std::string& name) {
    platform::SceneObject& o = scene().createObject(name);
    o.setActive(false);
    return o;
  }
  // A box; mass 0 makes it static.
  platform::SceneObject& box(const std::string& name, platform::Vec3 pos, platform::Vec3 size, float mass = 0,
                             platform::Quat rot = platform::Quat(1, 0, 0, 0)) {
    platform::SceneObject& o = inactive(name);
    o.transform().setPositionAndRotation(pos, rot);
    auto& c = o.addComponent<platform::BoxCollider>();
    c.size = size;
    if (mass > 0) o.addComponent<platform::Rigidbody>().mass = mass;
    o.setActive(true);
    return o;
  }
  platform::SceneObject& ball(const std::string& name, platform::Vec3 pos, float radius, float mass) {
    platform::SceneObject& o = inactive(name);
    o.transform().setPosition(pos);
    o.addComponent<platform::SphereCollider>().radius = radius;
    if (mass > 0) o.addComponent<platform::Rigidbody>().mass = mass;
    o.setActive(true);
    return o;
  }
  platform::SceneObject& ground(float size = 400) {
    return box("Ground", {0, -0.5f, 0}, {size, 1, size});
  }
  // A 1200 kg car on its wheels, its origin about a wheel's height above y = 0 ground.
  platform::CarController& car(const std::string& name, platform::Vec3 pos) {
    platform::SceneObject& o = inactive(name);
    o.transform().setPosition(pos);
    auto& rb = o.addComponent<platform::Rigidbody>();
    rb.mass = 1200;
    rb.centerOfMass = {0, 0.1f, 0};
    auto& body = o.addComponent<platform::BoxCollider>();
    body.size = {1.8f, 0.7f, 4.2f};
    body.center = {0, 0.75f, 0};
    auto& c = o.addComponent<platform::CarController>();
    o.setActive(true);
    return c;
  }
  // A 200 kg motorcycle of the given kind.
  template <typename Bike>
  Bike& motorcycle(const std::string& name, platform::Vec3 pos) {
    platform::SceneObject& o = inactive(name);
    o.transform().setPosition(pos);
    auto& rb = o.addComponent<platform::Rigidbody>();
    rb.mass = 200;
    rb.centerOfMass = {0, 0.3f, 0};
    auto& body = o.addComponent<platform::BoxCollider>();
    body.size = {0.4f, 0.6f, 1.8f};
    body.center = {0, 0.75f, 0};
    auto& b = o.addComponent<Bike>();
    o.setActive(true);
    return b;
  }
};

}  // namespace shift::testing
