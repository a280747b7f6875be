/*
 * Checks across scene loads that an object carrying the component is still found afterwards
 * together with its child, while an object without it goes with the scene it was created in.
 */
#include "game/flow/DontDestroy.h"

#include <gtest/gtest.h>

#include "UtilityScenes.h"

namespace shift::testing {
namespace {
using namespace shift::platform;

class DontDestroyTest : public UtilityScenesTest {};

TEST_F(DontDestroyTest, TheObjectAndItsChildrenOutliveASceneLoad) {
  SceneObject& kept = scene().createObject("Music");
  kept.addComponent<game::DontDestroy>();
  scene().createObject("Track", &kept);
  scene().createObject("Scenery");
  frames(1);
  load("Plain");
  EXPECT_EQ(scene().name(), "Plain");
  EXPECT_NE(scene().find("Music"), nullptr);
  EXPECT_NE(scene().find("Music/Track"), nullptr);
  EXPECT_EQ(scene().find("Scenery"), nullptr);
  // A second load shows that the object was not merely spared once and then tied to the scene
  // called Plain.
  load("WithEventSystem");
  EXPECT_NE(scene().find("Music/Track"), nullptr) << "kept across every later load too";
}

TEST_F(DontDestroyTest, WithoutItTheObjectGoesWithItsScene) {
  scene().createObject("Music");
  frames(1);
  load("Plain");
  EXPECT_EQ(scene().find("Music"), nullptr);
}

}  // namespace
}  // namespace shift::testing
