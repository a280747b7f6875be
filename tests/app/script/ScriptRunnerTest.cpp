/*
 * Exercises the script runner in process, against a small scene and a fake host, and again through
 * the built executable. In process, the fixture builds the scene, run() feeds script text to a new
 * ScriptRunner, and the tests read the exit code, the failure messages and what changed in the
 * engine and host. Exit code 0 means the script passed, 1 that a command or expectation failed,
 * and 2 that the text could not be parsed. Engine and host live for a whole test, so what one
 * script changes is seen by the next. Two more tests hold the README and the help output to the
 * runner's command table.
 */
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "app/script/ScriptRunner.h"
#include "platform/core/Log.h"
#include "platform/reflect/Reflect.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/setup/FrameOrder.h"
#include "platform/store/Store.h"
#include "support/RunProgram.h"

namespace shift::app {
namespace {
using namespace shift::platform;

// A counter with a method bound by a "button" and a static.
class Tally : public Behaviour {
  SHIFT_CLASS(Tally, Behaviour)

 public:
  // Shared by all instances and not reset by the fixture, so the value carries over between tests
  // of one process.
  static inline int total = 0;
  int count = 0;
  // This is the text that `expect text Canvas` finds, because the Tally sits on Canvas.
  std::string text = "ready";
  Ref<SceneObject> panel;
  List<Ref<SceneObject>> panels;
  List<std::string> names;
  void Add(int n) { count += n; }
  void Update() override { ++total; }
};

// Holds bindings like a button does.
class Clicker : public Component {
  SHIFT_CLASS(Clicker, Component)

 public:
  // Each binding holds a target object, a method name and an argument. Scripts find a control
  // through these, as in `click @Tally.Add(1)`.
  List<MethodBinding> onClick;
};

// These strings are the names scripts write after `@Tally.`; renaming one breaks the scripts below
// even when the C++ member keeps its name.
SHIFT_REGISTER(Tally) {
  r.field<&Tally::count>("count");
  r.field<&Tally::text>("text");
  r.field<&Tally::panel>("panel");
  r.field<&Tally::panels>("panels");
  r.field<&Tally::names>("names");
  r.staticField<&Tally::total>("total");
  r.method<&Tally::Add>("Add");
}
SHIFT_REGISTER(Clicker) { r.field<&Clicker::onClick>("onClick"); }

// Runs real engine frames and counts them, but answers the other requests with fixed values, so
// the tests need no window, renderer or sound.
class FakeHost : public ScriptHost {
 public:
  explicit FakeHost(Engine& e) : engine(e) {}
  void runFrame() override {
    ++frames;
    // The fixed step makes script time countable: `seconds 0.5` comes to 30 frames.
    engine.frame(1.0 / 60);
  }
  bool screenshot(const std::string&, std::string& outError) override {
    // The runner appends this text to its own message, which the screenshot case below checks word
    // for word.
    outError = "no renderer here";
    return false;
  }
  void setAdsPolicy(const std::string& p) override { policy = p; }
  bool audioPaused() override { return false; }
  Vec2 screenSize() override { return {1280, 720}; }
  // Reports any object as visible at the middle of the 1280x720 screen, so pointer commands work
  // without a layout.
  bool screenCentre(SceneObject&, Vec2& out) override {
    out = {640, 360};
    return true;
  }
  Engine& engine;
  int frames = 0;
  std::string policy;
};

class ScriptRunning : public ::testing::Test {
 protected:
  ScriptRunning() : host(engine) {
    // The log outlives a single test; without this, `expect log` could match a line written by an
    // earlier one.
    Log::clear();
    FrameOrder::compose(engine);
    engine.scenes().setActiveScene(std::make_unique<Scene>("Menu", 0));
    Scene& s = engine.activeScene();
    SceneObject& canvas = s.createObject("Canvas");
    SceneObject& panel = s.createObject("Panel", &canvas);
    tally = &canvas.addComponent<Tally>();
    tally->panel = &panel;
    // The order matters: index 0 is Panel and index 1 its parent Canvas. The list test switches
    // Panel off and expects Canvas still active; the other way round, the parent would take the
    // child down with it.
    tally->panels.push_back(&panel);
    tally->panels.push_back(&canvas);
    // Too long for the usual small-string buffer, so its characters are freed together with the
    // list that holds them and a dangling read can show up.
    tally->names.push_back("first of the list, long enough to live on the heap");
    tally->names.push_back("second");
    // Two controls call the same method with different arguments, so a script has to tell them
    // apart by argument, `Add(5)`, or by number, `Add#2`.
    for (int arg : {1, 5}) {
      SceneObject& b = s.createObject(arg == 1 ? "One" : "Five", &canvas);
      b.addComponent<Clicker>().onClick.push_back(MethodBinding{&canvas, "Add", arg});
    }
  }
  // The runner is new on each call, but host.frames keeps adding up across calls within a test.
  int run(const std::string& text) { return ScriptRunner(engine, host).run("t.txt", text); }
  // Declared before host, which keeps a reference to it: members are built in this order and
  // destroyed in reverse.
  Engine engine;
  FakeHost host;
  // Not owned here; the component belongs to the Canvas object in the engine's active scene.
  Tally* tally;
};

TEST_F(ScriptRunning, APassingScriptAdvancesOnlyTheFramesItSaysAndExitsZero) {
  EXPECT_EQ(run("# a comment\n"
                "frames 3\n"
                "store PlayerCash 250\n"
                "expect store PlayerCash == 250\n"
                "set @Tally.count 4\n"
                "call @Tally.Add 2\n"
                "expect value @Tally.count == 6\n"
                "expect value @Tally.text == \"ready\"\n"
                "expect active Canvas/Panel true\n"
                "expect active @Tally.panel true\n"
                "expect active @Tally.Add(5) true\n"
                "expect active @Tally.Add#2 true\n"
                "expect text Canvas \"ready\"\n"
                "expect scene Menu\n"
                "expect scene 0\n"
                "expect timescale == 1\n"
                "ads skip\n"
                "seconds 0.5\n"),
            0);
  // Three frames from `frames 3` and 30 from `seconds 0.5`; any other command that advanced the
  // engine would break the sum.
  EXPECT_EQ(host.frames, 3 + 30);
  EXPECT_EQ(host.policy, "skip");
  EXPECT_EQ(engine.store().getInt("PlayerCash"), 250);
}

// The element of a list field is read out of a copy of the list; it must outlive that copy.
TEST_F(ScriptRunning, ListElementTargetsReadTheElementItself) {
  tally->panels.at(0)->setActive(false);
  EXPECT_EQ(run("expect active @Tally.panels[0] false\n"
                "expect active @Tally.panels[1] true\n"
                "expect value @Tally.names[0] == \"first of the list, long enough to live on the heap\"\n"
                "expect value @Tally.names[1] == \"second\"\n"),
            0);
}

// Expectations just read state, so the cases can share one scene. A store key that was never set
// and an Enemy that does not exist both read as 0 and fail as ordinary comparisons, not as errors.
TEST_F(ScriptRunning, EachFailingExpectationSaysFileLineExpectedAndGot) {
  struct Case {
    const char* line;
    const char* message;
  } cases[] = {
      {"expect store Locks == 3", "t.txt:1: expected store Locks == 3 got 0"},
      {"expect value @Tally.count > 0", "t.txt:1: expected @Tally.count > 0 got 0"},
      {"expect value @Tally.text == \"done\"", "t.txt:1: expected @Tally.text == \"done\" got \"ready\""},
      {"expect active Canvas/Panel false", "t.txt:1: expected active Canvas/Panel false got true"},
      {"expect text Canvas \"x\"", "t.txt:1: expected text Canvas \"x\" got \"ready\""},
      {"expect scene Garage", "t.txt:1: expected scene Garage got Menu (index 0)"},
      {"expect timescale < 1", "t.txt:1: expected timescale < 1 got 1"},
      {"expect log \"never said\"", "t.txt:1: expected log \"never said\" got no such line"},
      {"expect count Enemy >= 1", "t.txt:1: expected count Enemy >= 1 got 0"},
      {"expect audio-paused true", "t.txt:1: expected audio-paused true got false"},
  };
  for (const Case& c : cases) {
    ScriptRunner runner(engine, host);
    EXPECT_EQ(runner.run("t.txt", c.line), 1) << c.line;
    // Fatal on purpose: the next line indexes the list.
    ASSERT_EQ(runner.failures().size(), 1u) << c.line;
    EXPECT_EQ(runner.failures()[0], c.message);
  }
}

TEST_F(ScriptRunning, BadCommandsAndMissingTargetsStopTheRunWithTheirLine) {
  struct Case {
    const char* script;
    const char* message;
  } cases[] = {
      {"frames 1\nfly away\n", "t.txt:2: unknown command fly"},
      {"frames x\n", "t.txt:1: frames takes a whole number from 0 to 1000000, not x"},
      {"click Canvas/Nothing\n", "t.txt:1: no object Canvas/Nothing in scene Menu"},
      {"click @Tally.Add(7)\n", "t.txt:1: no active control calls Tally.Add(7)"},
      {"click @Nobody.Go\n", "t.txt:1: no class Nobody"},
      {"key Hyper tap\n", "t.txt:1: no key named Hyper"},
      {"screenshot a.png\n", "t.txt:1: screenshot a.png: no renderer here"},
      {"call @Tally.Add\n", "t.txt:1: Tally.Add takes int"},
  };
  for (const Case& c : cases) {
    ScriptRunner runner(engine, host);
    EXPECT_EQ(runner.run("t.txt", c.script), 1) << c.script;
    ASSERT_FALSE(runner.failures().empty()) << c.script;
    EXPECT_EQ(runner.failures()[0], c.message);
  }
}

TEST_F(ScriptRunning, ClickAndKeyTapAdvanceTwoFramesAndOtherInputNone) {
  EXPECT_EQ(run("click @Tally.Add(1)\nkey H tap\npress Canvas\nrelease Canvas\naxis Horizontal 1\n"), 0);
  // Two frames for the click and two for the key tap; press, release and axis add none.
  EXPECT_EQ(host.frames, 4);
  EXPECT_EQ(run("drag Canvas 10 0 5\npointer up\n"), 0);
  // The host still holds the 4 frames from before. The five-frame drag and the pointer release
  // take 6 together.
  EXPECT_EQ(host.frames, 4 + 6);
}

TEST_F(ScriptRunning, AnUnclosedQuoteIsAParseError) {
  ScriptRunner runner(engine, host);
  // Returns 2 rather than 1, so callers can tell a malformed script from a failed one.
  EXPECT_EQ(runner.run("t.txt", "expect text Canvas \"open\n"), 2);
  EXPECT_EQ(runner.failures()[0], "t.txt:1: unclosed quote");
}


// ---- The command table, the README and --help ----

std::string readFile(const std::string& path) {
  // A file that cannot be opened gives an empty string, which the marker checks in the README test
  // then report.
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(ScriptCommands, TheReadmeListsExactlyTheCommandsOfTheTable) {
  const std::string readme = readFile(SHIFT_SOURCE_DIR "/README.md");
  const std::string begin = "<!-- script commands: begin -->\n", end = "<!-- script commands: end -->";
  const size_t from = readme.find(begin), to = readme.find(end);
  ASSERT_NE(from, std::string::npos) << "README.md lost the line " << begin;
  ASSERT_NE(to, std::string::npos) << "README.md lost the line " << end;
  // Compares what lies between the markers byte for byte. The begin marker includes its newline,
  // so the table starts on the next line, and the table's own last newline must stand before the
  // end marker.
  EXPECT_EQ(readme.substr(from + begin.size(), to - from - begin.size()), ScriptRunner::commandTable())
      << "paste the table above between the two marker lines of README.md";
}

TEST(ScriptCommands, HelpListsEveryCommandOfTheTable) {
  const auto run = shift::testing::runProgram({SHIFT_EXE, "--help"});
  EXPECT_EQ(run.exitCode, 0) << run.output;
  for (const ScriptCommand& command : ScriptRunner::commands())
    EXPECT_NE(run.output.find(command.usage), std::string::npos) << command.usage;
}

// ---- Through the real executable ----

// A folder of its own for each run, removed afterwards.
class ScriptRun : public ::testing::Test {
 protected:
  ScriptRun() {
    std::string pattern = (std::filesystem::temp_directory_path() / "shift-script-XXXXXX").string();
    // mkdtemp overwrites the X characters in the string's own buffer, so pattern holds the real
    // path afterwards.
    if (mkdtemp(pattern.data()) != nullptr) dir_ = pattern;
  }
  ~ScriptRun() override {
    // With an error code a failed removal is ignored; an exception leaving a destructor would end
    // the test process.
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }
  // Runs `text` as a script in the UiDemo scene with a fresh store.
  shift::testing::ProgramRun play(const std::string& text) {
    // The temporary stream is closed at the end of this statement, so the script is completely
    // written before the program starts.
    std::ofstream(dir_ / "s.txt") << text;
    // The data folder lies inside dir_, so several plays within one test share it.
    return shift::testing::runProgram({SHIFT_EXE, "--headless", "--scene", "UiDemo", "--content",
                                       SHIFT_SOURCE_DIR "/content", "--data-dir", (dir_ / "data").string(),
                                       "--script", (dir_ / "s.txt").string()});
  }
  std::string script() const { return (dir_ / "s.txt").string(); }
  std::filesystem::path dir_;
};

// Covers values just past a limit (2147483648 is one above the largest 32-bit int), values too
// large for a double (1e400), and inf and nan, which parse as numbers but must still be refused.
TEST_F(ScriptRun, BadNumbersAreRefusedWithTheLineAndTheRange) {
  struct Case {
    const char* line;
    const char* message;
  } cases[] = {
      {"store PlayerCash 99999999999", "store VALUE takes a whole number from -2147483648 to 2147483647, not 99999999999"},
      {"store PlayerCash 2147483648", "store VALUE takes a whole number from -2147483648 to 2147483647, not 2147483648"},
      {"seconds inf", "seconds takes a number from 0 to 3600, not inf"},
      {"seconds nan", "seconds takes a number from 0 to 3600, not nan"},
      {"seconds 1e400", "seconds takes a number from 0 to 3600, not 1e400"},
      {"frames 99999999999999999999", "frames takes a whole number from 0 to 1000000, not 99999999999999999999"},
      {"frames -1", "frames takes a whole number from 0 to 1000000, not -1"},
      {"tilt inf", "tilt takes a number from -10 to 10, not inf"},
      {"axis Horizontal 2", "axis VALUE takes a number from -1 to 1, not 2"},
      {"drag Canvas 1 1 0", "drag FRAMES takes a whole number from 1 to 600, not 0"},
      {"set @LevelSelectionManager.levelnumber 99999999999",
       "set @LevelSelectionManager.levelnumber: 99999999999 is outside the whole numbers -2147483648 to 2147483647"},
      {"set @LevelSelectionManager.levelnumber inf",
       "set @LevelSelectionManager.levelnumber: inf is not a finite number, true, false or a quoted text"},
      {"expect store PlayerCash == nan", "usage: expect store OP NUMBER (a finite number)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const auto run = play(std::string(c.line) + "\n");
    EXPECT_EQ(run.exitCode, 1) << run.output;
    // The program reports the path it was given, so the full script path comes before the line
    // number.
    EXPECT_NE(run.output.find(script() + ":1: " + c.message), std::string::npos) << run.output;
  }
}

}  // namespace
}  // namespace shift::app
