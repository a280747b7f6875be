/*
 * Checks a component that plays named clips from the shared library, alone or mixed by weight. The
 * fixture loads the clips, builds a rider with a child called Body, starts T.Left and runs one
 * frame, so each case begins with a posed child. Cases then change playback, advance time with
 * frames() and read weights, clip times or the child's x. Because the two poses are constant
 * curves at -1 and +1, x shows the mix directly.
 */
#include <gtest/gtest.h>

#include "AnimTestTypes.h"
#include "platform/anim/Animation.h"
#include "platform/anim/AnimationLibrary.h"
#include "platform/core/Log.h"
#include "platform/scene/Scene.h"
#include "support/TestEngine.h"

namespace shift::testing {
namespace {
using namespace shift::platform;

// Two riding poses: the rider's "Body" leans to x = -1 or +1. Every case starts with an empty
// library, so each adds them.
void loadRiderClips() {
  for (float side : {-1.0f, 1.0f}) {
    AnimationClip c;
    c.name = side < 0 ? "T.Left" : "T.Right";
    c.length = 1;
    c.loop = true;
    TransformCurve tc;
    tc.path = "Body";
    tc.x = Curve({{0, side}, {1, side}});
    c.transformCurves.push_back(tc);
    AnimationLibrary::global().addClip(std::move(c));
  }
  AnimationClip once;
  once.name = "T.Once";
  once.length = 0.5f;
  AnimationLibrary::global().addClip(std::move(once));
}

class ClipPlayer : public EngineTest {
 protected:
  void SetUp() override {
    loadRiderClips();
    rider = &scene().createObject("Rider");
    // The child's name must equal the curves' path, since the clips find their target below the
    // rider by it.
    body = &scene().createObject("Body", rider);
    anim = &rider->addComponent<Animation>();
    anim->clip = "T.Left";
    anim->clips = {"T.Left", "T.Right", "T.Once"};
    frames(1);
  }
  SceneObject* rider = nullptr;
  SceneObject* body = nullptr;
  Animation* anim = nullptr;
};

TEST_F(ClipPlayer, PlaysTheDefaultClipWhenEnabled) {
  EXPECT_TRUE(anim->IsPlaying("T.Left"));
  EXPECT_FLOAT_EQ(body->transform().localPosition().x, -1.0f);
}

struct FadeCase {
  // Counts add up, because the cases share one fade: 15, 21 and 30 frames are 0.25, 0.35 and 0.5
  // s, so the right clip weighs 0.5, 0.7 and 1.
  int frameCount;  // of 1/60 s after CrossFade("T.Right", 0.5)
  float left, right;
  bool leftPlaying;
};

TEST_F(ClipPlayer, CrossFadeMovesWeightsOverTheFadeTimeAndStopsTheFadedClip) {
  const FadeCase cases[] = {{15, 0.5f, 0.5f, true}, {6, 0.3f, 0.7f, true}, {9, 0.0f, 1.0f, false}};
  anim->CrossFade("T.Right", 0.5f);
  for (const FadeCase& c : cases) {
    frames(c.frameCount);
    SCOPED_TRACE(c.frameCount);
    EXPECT_NEAR(anim->weight("T.Left"), c.left, 0.01f);
    EXPECT_NEAR(anim->weight("T.Right"), c.right, 0.01f);
    EXPECT_EQ(anim->IsPlaying("T.Left"), c.leftPlaying);
    EXPECT_NEAR(body->transform().localPosition().x, c.right - c.left, 0.03f) << "the pose is the weighted mix";
  }
}

TEST_F(ClipPlayer, CrossFadingToThePlayingClipAgainDoesNotRestartIt) {
  // Lets the clip run for about a third of a second, so that a restart would show as a smaller
  // time one frame later.
  frames(20);
  const float t = anim->state("T.Left")->time;
  anim->CrossFade("T.Left", 0.5f);
  frames(1);
  EXPECT_GT(anim->state("T.Left")->time, t);
  EXPECT_FLOAT_EQ(anim->weight("T.Left"), 1.0f);
}

TEST_F(ClipPlayer, PlayStopsTheOthersAndANonLoopingClipStopsAtItsEnd) {
  anim->Play("T.Once");
  EXPECT_FALSE(anim->IsPlaying("T.Left"));
  // 0.33 s of a 0.5 s clip; the 15 frames below bring it to 0.58 s, past the end.
  frames(20);
  EXPECT_TRUE(anim->isPlaying());
  frames(15);
  EXPECT_FALSE(anim->isPlaying());
}

TEST_F(ClipPlayer, DisablingFreezesPlaybackAndEnablingResumesIt) {
  anim->setEnabled(false);
  const float t = anim->state("T.Left")->time;
  frames(10);
  EXPECT_FLOAT_EQ(anim->state("T.Left")->time, t);
  anim->setEnabled(true);
  frames(10);
  EXPECT_GT(anim->state("T.Left")->time, t);
  EXPECT_TRUE(anim->IsPlaying("T.Left"));
}

TEST_F(ClipPlayer, AnUnknownClipIsLoggedAndChangesNothing) {
  anim->CrossFade("T.Missing", 0.5f);
  EXPECT_TRUE(Log::contains("the clip \"T.Missing\" is not among its clips"));
  EXPECT_TRUE(anim->IsPlaying("T.Left"));
}

}  // namespace
}  // namespace shift::testing
