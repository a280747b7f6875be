// The hit-scan shot: the sweep that counts only hits strictly inside the path flown, what a hit
// does, and the trail that grows to trailLength and then keeps it.
#include "game/submarine/ShotController.h"

#include <gtest/gtest.h>

#include <memory>

#include "game/submarine/TorpedoTarget.h"
#include "platform/effects/LineRenderer.h"
#include "platform/physics/PrimitiveColliders.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Template.h"
#include "support/TestEngine.h"

namespace shift::testing {
namespace {
using namespace shift::platform;
using game::ShotController;

// Moves a shot by hand and checks what the next frame makes of it. On each frame the shot sweeps
// from its last position to its current one, damages and marks what it hits, and redraws its
// trail. A frame must therefore run at the starting point before the shot is moved, or there is no
// path to sweep. Walls, sparks and shots are removed after each case so that the counts start
// again from zero.
class ShotControllerTest : public EngineTest {
 protected:
  ShotControllerTest() {
    SceneObject& spark = templates.createObject("Spark");
    spark.setTag("Spark");
    sparkTemplate = std::make_unique<Template>("Spark", &spark);
  }
  ShotController& shot() {
    SceneObject& o = scene().createObject("Shot");
    // Inactive until complete: the controller needs the LineRenderer on the same object and its
    // own settings before it starts.
    o.setActive(false);
    o.addComponent<LineRenderer>();
    ShotController& s = o.addComponent<ShotController>();
    s.damageValue = 4;
    s.hitEffectPrefab = TemplateRef(sparkTemplate.get());
    s.trailLength = 3;
    o.setActive(true);
    return s;
  }
  // Must stay above sparkTemplate, since members are destroyed in reverse order and the template
  // depends on this scene's object.
  Scene templates{"Templates", -1, false};
  std::unique_ptr<Template> sparkTemplate;
};

TEST_F(ShotControllerTest, OnlyAHitStrictlyInsideThePathFlownCounts) {
  struct Case {
    const char* what;
    float wallFace;  // z of the wall's near face
    bool hits;
  };
  // The path is 10 long. A face at 4 is hit, while one at exactly 10 is left alone because the
  // comparison is strict.
  const Case cases[] = {{"well inside", 4, true}, {"exactly at the end of the path", 10, false}, {"beyond", 12, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SceneObject& wall = scene().createObject("Wall");
    // The box is 1 deep and centred, so half a unit is added to put its near face at wallFace: 4
    // gives a centre of 4.5.
    wall.transform().setPosition({0, 0, c.wallFace + 0.5f});
    wall.addComponent<BoxCollider>().size = {4, 4, 1};
    game::TorpedoTarget& target = wall.addComponent<game::TorpedoTarget>();
    target.startingHpValue = 100;
    frames(1);
    ShotController& s = shot();
    // Fixes the start of the path at 0 before the jump to 10.
    frames(1);
    s.transform().setPosition({0, 0, 10});
    frames(1);
    EXPECT_EQ(!s.object().activeSelf(), c.hits) << "a hit deactivates the shot";
    EXPECT_NEAR(target.hpValue, c.hits ? 96 : 100, 1e-4f);
    EXPECT_EQ(scene().findObjectsWithTag("Spark").size(), c.hits ? 1u : 0u);
    for (SceneObject* o : scene().findObjectsWithTag("Spark")) scene().destroy(*o);
    scene().destroy(wall);
    scene().destroy(s.object());
    frames(1);
  }
}

TEST_F(ShotControllerTest, TheTrailRunsBackToTheStartThenKeepsItsLength) {
  struct Case {
    float z;
    float tailZ;
  };
  ShotController& s = shot();
  frames(1);
  // One shot flies through all the cases, so z must keep growing. The tail is at z - 3 but not
  // behind the start: 2.9 gives 0, 5 gives 2.
  for (const Case c : {Case{1, 0}, Case{2.9f, 0}, Case{3, 0}, Case{5, 2}, Case{20, 17}}) {
    SCOPED_TRACE(c.z);
    s.transform().setPosition({0, 0, c.z});
    frames(1);
    const LineRenderer& line = *s.trailRenderer;
    // Stops here on failure, as both points are read next.
    ASSERT_EQ(line.positionCount(), 2);
    EXPECT_NEAR(line.getPosition(0).z, c.z, 1e-4f);
    EXPECT_NEAR(line.getPosition(1).z, c.tailZ, 1e-4f);
  }
}

}  // namespace
}  // namespace shift::testing
