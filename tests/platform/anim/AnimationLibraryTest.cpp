/*
 * Feeds small JSON texts to the animation library and checks what it reports and what it stores.
 * Faulty texts must fail with a message that names the file and the place; a good one must produce
 * a clip with a derived length and sorted events. The texts all go into the one global library, so
 * each uses its own clip and controller names to keep them apart. The last test loads the clip
 * files in the source tree the same way.
 */
#include <gtest/gtest.h>

#include "AnimTestTypes.h"
#include "platform/anim/AnimationLibrary.h"

namespace shift::testing {
namespace {
using namespace shift::platform;

// One faulty text and the first error it must produce.
struct BadCase {
  const char* json;
  const char* message;  // the whole expected line, "file: pointer: message"
};

TEST(AnimationLibrary, BadContentIsReportedWithFileAndPointer) {
  // The pointer counts from 0, so /x/1 in the first case is the second key, whose time 0 follows
  // time 1. A missing key is reported at the object that lacks it, as with the event without a
  // function. Text that cannot be parsed has no place to point to, so it gets the root and a byte
  // counted from 1: the stray brace is the twelfth character.
  const BadCase cases[] = {
      {R"({"clips": [{"name": "B.A", "curves": [{"property": "localPosition", "x": [[1, 0], [0, 1]]}]}]})",
       "bad.json: /clips/0/curves/0/x/1: keys must be in time order"},
      {R"({"clips": [{"name": "B.B", "curves": [{"property": "Nothing.color.a", "keys": [[0, 1]]}]}]})",
       "bad.json: /clips/0/curves/0/property: unknown component class \"Nothing\""},
      {R"({"clips": [{"name": "B.C", "curves": [{"property": "AnimFieldProbe.color.q", "keys": [[0, 1]]}]}]})",
       "bad.json: /clips/0/curves/0/property: \"q\" is not a component of colour"},
      {R"({"clips": [{"name": "B.D", "curves": [{"property": "AnimFieldProbe.color", "keys": [[0, 1]]}]}]})",
       "bad.json: /clips/0/curves/0/property: AnimFieldProbe.color is colour; name a component (e.g. .a or .x)"},
      {R"({"clips": [{"name": "B.E", "events": [{"time": 1}]}]})", "bad.json: /clips/0/events/0: missing \"function\""},
      {R"({"controllers": [{"name": "B.F", "states": [{"name": "S", "clip": "NoClip"}]}]})",
       "bad.json: /controllers/0/states/0/clip: no clip named \"NoClip\""},
      {R"({"controllers": [{"name": "B.G", "states": [{"name": "S"}], "transitions": [{"from": "S", "to": "S"}]}]})",
       "bad.json: /controllers/0/transitions/0: a transition needs conditions or an exit time"},
      {R"({"controllers": [{"name": "B.H", "parameters": [{"name": "P", "type": "float"}], "states": [{"name": "S"}],
           "transitions": [{"from": "S", "to": "S", "conditions": [{"parameter": "P", "mode": "If"}]}]}]})",
       "bad.json: /controllers/0/transitions/0/conditions/0/mode: If does not fit a number parameter"},
      {R"({"clips": [}")", "bad.json: /: not valid JSON at byte 12"},
      {R"({"clip": []})", "bad.json: /clip: unknown key"},
  };
  for (const BadCase& c : cases) {
    SCOPED_TRACE(c.json);
    std::vector<std::string> errors;
    EXPECT_FALSE(AnimationLibrary::global().loadText(c.json, "bad.json", errors));
    // Stops here when nothing was reported, because front() on an empty vector is undefined.
    ASSERT_FALSE(errors.empty());
    // Only the first error is compared; further ones from the same text are not checked.
    EXPECT_EQ(errors.front(), c.message);
  }
  EXPECT_EQ(AnimationLibrary::global().findClip("B.A"), nullptr) << "a faulty clip is not added";
}

// The clip gives no length of its own, and its events are written out of order on purpose.
TEST(AnimationLibrary, ClipLengthDefaultsToTheLastKeyOrEventAndEventsAreSorted) {
  std::vector<std::string> errors;
  ASSERT_TRUE(AnimationLibrary::global().loadText(
      R"({"clips": [{"name": "G.A", "curves": [{"property": "localScale", "y": [[0, 1], [0.75, 2]]}],
                     "events": [{"time": 0.9, "function": "B"}, {"time": 0.2, "function": "A", "arg": "x"}]}]})",
      "good.json", errors));
  const AnimationClip* c = AnimationLibrary::global().findClip("G.A");
  ASSERT_NE(c, nullptr);
  // The last key is at 0.75 and the last event at 0.9, so the event decides the length.
  EXPECT_FLOAT_EQ(c->length, 0.9f);
  // The event at 0.2 is written second but must come first after loading.
  EXPECT_EQ(c->events.front().function, "A");
  // std::get throws if the argument was stored as another type, so this checks the type as well as
  // the value.
  EXPECT_EQ(std::get<std::string>(c->events.front().arg), "x");
}

TEST(AnimationLibrary, TheShippedClipLibraryLoadsWithoutFaults) {
  std::vector<std::string> errors;
  // The path is built from a macro set at compile time, so the test does not depend on the
  // directory it runs in. Each reported error becomes a failure of its own, so one run lists them
  // all.
  AnimationLibrary::global().loadDirectory(std::string(SHIFT_SOURCE_DIR) + "/content/anim", errors);
  for (const auto& e : errors) ADD_FAILURE() << e;
}

}  // namespace
}  // namespace shift::testing
