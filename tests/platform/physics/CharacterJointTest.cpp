// The ragdoll joint: two bodies held at a point, formed and broken with the bodies' presence.
#include "platform/physics/CharacterJoint.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "platform/physics/PhysicsFixture.h"

namespace shift::testing {
namespace {
using namespace shift::platform;

class CharacterJointTest : public PhysicsTest {
 protected:
  // A heavy body held still by a kinematic flag, and a limb hanging from its side at `anchor`.
  void build(Vec3 limbAt, Vec3 anchor) {
    torso = &inactive("Torso");
    torso->transform().setPosition({0, 5, 0});
    torso->addComponent<BoxCollider>().size = {0.5f, 0.5f, 0.5f};
    torso->addComponent<Rigidbody>().isKinematic = true;
    limb = &inactive("Limb");
    limb->transform().setPosition(limbAt);
    limb->addComponent<SphereCollider>().radius = 0.1f;
    limb->addComponent<Rigidbody>().mass = 1;
    joint = &limb->addComponent<CharacterJoint>();
    joint->connectedBody = torso->getComponent<Rigidbody>();
    joint->anchor = anchor;
    joint->swingLimit = 90;
    torso->setActive(true);
    limb->setActive(true);
  }
  SceneObject* torso = nullptr;
  SceneObject* limb = nullptr;
  CharacterJoint* joint = nullptr;
};

TEST_F(CharacterJointTest, ALimbHangsFromItsAnchorInsteadOfFalling) {
  build({0.6f, 5, 0}, {-0.3f, 0, 0});  // anchored at (0.3, 5, 0), the torso's side
  steps(100);
  EXPECT_TRUE(joint->formed());
  EXPECT_EQ(world().formedJointCount(), 1);
  const float hang = glm::distance(limb->transform().position(), Vec3(0.3f, 5, 0));
  EXPECT_NEAR(hang, 0.3f, 0.05f);
  EXPECT_GT(limb->transform().position().y, 4.5f);
}

TEST_F(CharacterJointTest, TheJointBreaksWhenEitherBodyLeavesAndFormsAgainOnReturn) {
  build({0.6f, 5, 0}, {-0.3f, 0, 0});
  steps(1);
  ASSERT_TRUE(joint->formed());
  struct Case {
    const char* what;
    SceneObject** leaving;
  } cases[] = {{"the limb", &limb}, {"the body it hangs from", &torso}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    (*c.leaving)->setActive(false);
    EXPECT_FALSE(joint->formed());
    steps(5);
    EXPECT_FALSE(joint->formed());
    (*c.leaving)->setActive(true);
    steps(1);
    EXPECT_TRUE(joint->formed());
  }
  // Destroying the connected body breaks it for good, without touching freed memory.
  scene().destroy(*torso);
  steps(3);
  EXPECT_FALSE(joint->formed());
  EXPECT_EQ(world().formedJointCount(), 0);
}

TEST_F(CharacterJointTest, AJointWithoutASecondBodyNeverForms) {
  build({0.6f, 5, 0}, {0, 0, 0});
  joint->connectedBody = nullptr;
  limb->setActive(false);
  limb->setActive(true);
  steps(10);
  EXPECT_FALSE(joint->formed());
  EXPECT_LT(limb->transform().position().y, 5);  // it falls like any body
}

}  // namespace
}  // namespace shift::testing
