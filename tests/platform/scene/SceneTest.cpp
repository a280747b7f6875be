/*
 * Drives a scene through the engine fixture and checks the order of component calls, activation
 * through the hierarchy, destruction, lookups, cloning and fixed steps. Recorder components write
 * their calls to one shared journal and count their updates. A test builds objects, usually with
 * make(), runs frames and then compares the journal, the counters or the references it kept. Since
 * whole journals are compared, entries from the setup have to be cleared before the step under
 * test.
 */
#include <gtest/gtest.h>

#include "SceneTestTypes.h"
#include "platform/core/Log.h"
#include "platform/reflect/Reflect.h"
#include "platform/scene/Scene.h"
#include "support/TestEngine.h"

namespace shift::testing {
namespace {
using namespace shift::platform;

// Shapes of class the lookup by type meets: a subclass without hooks of its own, a registered class
// above an unregistered one, and an interface beside the component base.
class LoudRecorder : public Recorder {};
class Muffled : public Behaviour {};
class MuffledLeaf : public Muffled {
  // Names Behaviour as the base although the C++ base is Muffled, which has no SHIFT_CLASS of its
  // own. A lookup for Muffled must still find this class, even though the declared chain skips it.
  SHIFT_CLASS(MuffledLeaf, Behaviour)
};
class Listener {
 public:
  virtual ~Listener() = default;
};
// The Listener part lies at another address than the Recorder part, so a lookup by interface has
// to return an adjusted pointer.
class ListeningRecorder : public Recorder, public Listener {
  SHIFT_CLASS(ListeningRecorder, Recorder)
};
SHIFT_REGISTER(MuffledLeaf) {}
SHIFT_REGISTER(ListeningRecorder) {}

class SceneLifecycle : public EngineTest {
 protected:
  // The journal is a static that outlives each fixture, so entries of an earlier test in the same
  // process would otherwise show up in the comparisons.
  SceneLifecycle() { journal().clear(); }
  // An active object with a recorder labelled before it wakes.
  Recorder& make(const std::string& label, SceneObject* parent = nullptr) {
    SceneObject& o = scene().createObject(label, parent);
    // Switching the object off first holds Awake back until the label is set. Otherwise the first
    // entries would carry the default label "r".
    o.setActive(false);
    auto& r = o.addComponent<Recorder>();
    r.label = label;
    o.setActive(true);
    return r;
  }
};

TEST_F(SceneLifecycle, AwakeAndOnEnableRunAtOnceAndStartBeforeTheFirstUpdate) {
  Recorder& a = make("a");
  // No frame has run yet: both entries come from setActive(true) inside make().
  EXPECT_EQ(journal(), (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
  frames(1);
  EXPECT_EQ(journal().back(), "a.Start");
  EXPECT_EQ(a.updates, 1);
}

TEST_F(SceneLifecycle, DeactivatingAParentDisablesTheSubtreeAndStopsUpdates) {
  Recorder& parent = make("p");
  Recorder& child = make("c", &parent.object());
  frames(1);
  journal().clear();
  parent.object().setActive(false);
  // The parent is told before its child, and each exactly once.
  EXPECT_EQ(journal(), (std::vector<std::string>{"p.OnDisable", "c.OnDisable"}));
  EXPECT_FALSE(child.object().activeInHierarchy());
  // Only the parent's own flag changed. The child keeps its flag, which is why reactivating the
  // parent is enough to bring it back.
  EXPECT_TRUE(child.object().activeSelf());
  frames(3);
  EXPECT_EQ(child.updates, 1);
  parent.object().setActive(true);
  frames(1);
  // One update from before the pause and one after it; the three frames in between added none.
  EXPECT_EQ(child.updates, 2);
}

TEST_F(SceneLifecycle, ADisabledBehaviourAwakesButStartsOnlyWhenEnabled) {
  SceneObject& o = scene().createObject("o");
  o.setActive(false);
  auto& r = o.addComponent<Recorder>();
  r.label = "r";
  // Disabled while the object is still inactive, so waking the object gives Awake alone. OnEnable,
  // Start and Update also depend on the component's own flag.
  r.setEnabled(false);
  o.setActive(true);
  frames(2);
  EXPECT_EQ(r.updates, 0);
  EXPECT_EQ(journal(), (std::vector<std::string>{"r.Awake"}));
  r.setEnabled(true);
  frames(1);
  EXPECT_EQ(journal(), (std::vector<std::string>{"r.Awake", "r.OnEnable", "r.Start"}));
  EXPECT_EQ(r.updates, 1);
}

TEST_F(SceneLifecycle, DestroyHappensAtTheEndOfTheFrameAndReferencesBecomeEmpty) {
  Recorder& a = make("a");
  Recorder& b = make("b", &a.object());
  Ref<SceneObject> refB = &b.object();
  Ref<Recorder> refA = &a;
  frames(1);
  scene().destroy(a.object());
  EXPECT_TRUE(refB);  // still there until the frame ends
  // Runs the deferred destruction directly, without going through another frame.
  scene().flushDestroyed();
  EXPECT_FALSE(refA);
  EXPECT_FALSE(refB);
  // isSet() tells a reference whose target is gone from one that was never assigned, while the
  // bool test is false here and get() throws.
  EXPECT_TRUE(refB.isSet());
  EXPECT_THROW(refB.get(), MissingReference);
  EXPECT_EQ(scene().find("a"), nullptr);
  // Only a was passed to destroy(); its child b went with it.
  EXPECT_EQ(scene().objectCount(), 0u);
}

TEST_F(SceneLifecycle, DestroyWithDelayWaitsForScaledTime) {
  Recorder& a = make("a");
  Ref<SceneObject> ref = &a.object();
  scene().destroy(a.object(), 1.0f);
  frames(30);
  EXPECT_TRUE(ref);
  // Makes 61 frames in total, one more than a second at 60 per second, so rounding in the summed
  // time does not decide the result.
  frames(31);
  EXPECT_FALSE(ref);
}

TEST_F(SceneLifecycle, AnErrorInsideACallIsLoggedOnceAndTheLoopGoesOn) {
  Recorder& a = make("a");
  journal().clear();
  size_t before = Log::count();
  EXPECT_THROW(a.callMethod("TouchOther"), MissingReference);  // a direct call: the caller sees it
  // TouchOther writes "before", then throws on the unset reference, so "after" never appears.
  EXPECT_EQ(journal().back(), "a.before");
  EXPECT_EQ(Log::count(), before);
  journal().clear();
  // Due after about six frames, well within the ten below. This time no caller can catch the
  // exception, so the loop has to log it and go on.
  a.Invoke("TouchOther", 0.1f);
  frames(10);
  // Start shows up here because no frame had run since make().
  EXPECT_EQ(journal(), (std::vector<std::string>{"a.Start", "a.before"}));
  EXPECT_TRUE(Log::contains("Recorder.TouchOther on a: a reference is not set", before));
  EXPECT_EQ(Log::count(), before + 1);
  // All ten frames updated the component, including the one in which its delayed call failed.
  EXPECT_EQ(a.updates, 10);
}

TEST_F(SceneLifecycle, RequireFindsTheComponentOrThrowsTheMissingReferenceNamingObjectAndClass) {
  Recorder& a = make("a");
  EXPECT_EQ(&a.object().require<Recorder>(), &a);
  SceneObject& bare = scene().createObject("Bare");
  // A try block instead of EXPECT_THROW, because the message text is compared too. ADD_FAILURE
  // covers the case that nothing is thrown.
  try {
    bare.require<Recorder>();
    ADD_FAILURE() << "no Recorder on Bare";
  } catch (const MissingReference& e) {
    EXPECT_STREQ(e.what(), "Bare has no Recorder");
  }
}

TEST_F(SceneLifecycle, GetComponentFindsEachClassByItsBasesAndNothingElse) {
  SceneObject& o = scene().createObject("o");
  auto& loud = o.addComponent<LoudRecorder>();
  auto& leaf = o.addComponent<MuffledLeaf>();
  auto& listening = o.addComponent<ListeningRecorder>();
  // A single lookup returns the first match in the order of adding, so Recorder, Behaviour and
  // Component all give loud. Recorder counts 2, loud and listening, because leaf does not derive
  // from it.
  const struct {
    const char* asked;
    Component* found;
    Component* expected;
    size_t all;
    size_t expectedAll;
  } cases[] = {
      {"Recorder", o.getComponent<Recorder>(), &loud, o.getComponents<Recorder>().size(), 2},
      {"LoudRecorder", o.getComponent<LoudRecorder>(), &loud, o.getComponents<LoudRecorder>().size(), 1},
      {"Muffled", o.getComponent<Muffled>(), &leaf, o.getComponents<Muffled>().size(), 1},
      {"MuffledLeaf", o.getComponent<MuffledLeaf>(), &leaf, o.getComponents<MuffledLeaf>().size(), 1},
      {"ListeningRecorder", o.getComponent<ListeningRecorder>(), &listening,
       o.getComponents<ListeningRecorder>().size(), 1},
      {"Behaviour", o.getComponent<Behaviour>(), &loud, o.getComponents<Behaviour>().size(), 3},
      {"Component", o.getComponent<Component>(), &loud, o.getComponents<Component>().size(), 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.asked);
    EXPECT_EQ(c.found, c.expected);
    EXPECT_EQ(c.all, c.expectedAll);
  }
  // Checked apart from the table, whose pointers are Component*, a type Listener is not related
  // to.
  EXPECT_EQ(o.getComponent<Listener>(), static_cast<Listener*>(&listening));
  // An object holding just a MuffledLeaf shows that unrelated classes give null or an empty list.
  SceneObject& other = scene().createObject("other");
  other.addComponent<MuffledLeaf>();
  EXPECT_EQ(other.getComponent<Recorder>(), nullptr);
  EXPECT_EQ(other.getComponent<Listener>(), nullptr);
  EXPECT_TRUE(other.getComponents<LoudRecorder>().empty());
}

TEST_F(SceneLifecycle, ListIndexOutsideIsAnErrorNotACrash) {
  Recorder& a = make("a");
  EXPECT_THROW(a.PickItem(3), IndexOutOfRange);
  // The only item is a's own object, so PickItem(0) makes the recorder switch off its own object.
  a.items.push_back(&a.object());
  a.PickItem(0);
  EXPECT_FALSE(a.object().activeSelf());
}

TEST_F(SceneLifecycle, FindByTagAndNameSeeOnlyActiveObjects) {
  Recorder& a = make("a");
  Recorder& b = make("b");
  a.object().setTag("Enemy");
  b.object().setTag("Enemy");
  // Both objects carry the tag; a was created first and wins until it is deactivated.
  EXPECT_EQ(scene().findWithTag("Enemy"), &a.object());
  EXPECT_EQ(scene().countWithTag("Enemy"), 2);
  a.object().setActive(false);
  EXPECT_EQ(scene().findWithTag("Enemy"), &b.object());
  EXPECT_EQ(scene().find("a"), nullptr);
  // Unlike find(), findPath() also returns inactive objects.
  EXPECT_EQ(scene().findPath("a"), &a.object());
  b.object().setTag("Player");
  // b has changed its tag, and a still has "Enemy" but is inactive, so nothing is left to find.
  EXPECT_EQ(scene().findWithTag("Enemy"), nullptr);
  EXPECT_EQ(scene().findObjectsWithTag("Player").size(), 1u);
}

TEST_F(SceneLifecycle, ChildrenKeepTheirOrderAndWorldPoseFollowsTheParent) {
  Recorder& root = make("root");
  make("c0", &root.object());
  make("c1", &root.object());
  Recorder& c2 = make("c2", &root.object());
  Transform& t = root.transform();
  EXPECT_EQ(t.getChild(1).object().name(), "c1");
  // Three children give the valid indexes 0 to 2.
  EXPECT_THROW(t.getChild(3), IndexOutOfRange);
  t.setPosition({10, 0, 0});
  t.setRotation(math::euler(0, 90, 0));
  c2.transform().setLocalPosition({0, 0, 1});
  // The turn of 90 degrees about y carries the local offset (0, 0, 1) to (1, 0, 0); added to the
  // parent's (10, 0, 0) this gives x = 11 and z = 0.
  Vec3 p = c2.transform().position();
  EXPECT_NEAR(p.x, 11, 1e-4f);
  EXPECT_NEAR(p.z, 0, 1e-4f);
  c2.transform().setParent(nullptr);
  // Leaving the parent keeps the world position; the local one has to change to make up for it.
  EXPECT_NEAR(c2.transform().position().x, 11, 1e-4f);
  EXPECT_EQ(t.childCount(), 2);
  EXPECT_EQ(scene().findPath("root/c1")->name(), "c1");
  EXPECT_FALSE(t.setParent(&t.getChild(0)));  // no cycles
}

TEST_F(SceneLifecycle, MessagesReachEveryBehaviourThatHasTheMethodAndNeedNoReceiver) {
  SceneObject& o = scene().createObject("o");
  auto& r1 = o.addComponent<Recorder>();
  auto& r2 = o.addComponent<Recorder>();
  r1.label = "one";
  r2.label = "two";
  journal().clear();
  // The return value counts the behaviours that had the method. A name nobody has gives 0 and no
  // exception, whereas Invoke() refuses an unknown name.
  EXPECT_EQ(o.sendMessage("HitWith", 7), 2);
  EXPECT_EQ(r1.lastInt, 7);
  EXPECT_EQ(r2.lastInt, 7);
  EXPECT_EQ(o.sendMessage("NobodyHasThis"), 0);
}

TEST_F(SceneLifecycle, InstantiateCopiesTheTreeAndRemapsInnerReferences) {
  Recorder& root = make("Car");
  Recorder& wheel = make("Wheel", &root.object());
  // References into the tree and out of it are mixed, in single fields and in the list. In the
  // copy the inner ones must point to the copied wheel and the outer ones still to Outside.
  root.other = &wheel.object();
  root.peer = &wheel;
  Recorder& outside = make("Outside");
  wheel.other = &outside.object();
  root.items = {&wheel.object(), &outside.object()};

  SceneObject& copy = scene().instantiate(root.object(), {5, 0, 0}, Quat{1, 0, 0, 0});
  EXPECT_EQ(copy.name(), "Car(Clone)");
  auto* copyRoot = copy.getComponent<Recorder>();
  SceneObject& copyWheel = copy.transform().getChild(0).object();
  EXPECT_EQ(copyRoot->other.getOrNull(), &copyWheel);
  EXPECT_EQ(copyRoot->peer.getOrNull(), copyWheel.getComponent<Recorder>());
  EXPECT_EQ(copyWheel.getComponent<Recorder>()->other.getOrNull(), &outside.object());
  EXPECT_EQ(copyRoot->items[0].getOrNull(), &copyWheel);
  EXPECT_EQ(copyRoot->items[1].getOrNull(), &outside.object());
  EXPECT_NEAR(copy.transform().position().x, 5, 1e-5f);
  // Only the object's name gets the "(Clone)" suffix; the label field is copied as it was.
  EXPECT_EQ(copyRoot->label, "Car");
}

TEST_F(SceneLifecycle, FixedStepsFollowTheAccumulatorAndStopWithTimeScaleZero) {
  Recorder& a = make("a");
  frames(1, 0.05);  // 2 steps, 0.01 left
  EXPECT_EQ(a.fixedUpdates, 2);
  frames(1, 0.01);  // 0.02 now
  EXPECT_EQ(a.fixedUpdates, 3);
  Time::setTimeScale(0);
  frames(10);
  EXPECT_EQ(a.fixedUpdates, 3);
  // Update still runs at time scale zero: 1 + 1 + 10 frames make 12, while the fixed steps stay at
  // 3.
  EXPECT_EQ(a.updates, 12);
}

TEST_F(SceneLifecycle, ALongFrameRunsAtMostEightStepsAndSaysSoOnce) {
  Recorder& a = make("a");
  size_t before = Log::count();
  frames(1, 0.3);
  frames(1, 0.3);
  // A frame of 0.3 s holds 15 steps of 0.02 s, but each of the two frames runs 8. The second one
  // adds no further log line.
  EXPECT_EQ(a.fixedUpdates, 16);
  EXPECT_TRUE(Log::contains("dropped", before));
  EXPECT_EQ(Log::count(), before + 1);
}

TEST_F(SceneLifecycle, RealFrameTimeIsCappedAtAThirdOfASecond) {
  make("a");
  frames(1, 5.0);
  EXPECT_NEAR(Time::time(), 1.0f / 3.0f, 1e-5f);
}

}  // namespace
}  // namespace shift::testing
