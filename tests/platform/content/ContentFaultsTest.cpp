// Broken scene data: every fault is found before the scene starts and reported as
// "file: json-pointer: message", all at once.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "ContentTestSupport.h"
#include "platform/content/ContentSource.h"
#include "platform/core/Log.h"
#include "platform/scene/Scene.h"
#include "support/TestEngine.h"

namespace shift::testing {
namespace {
using namespace shift::platform;

// One object "A" (id 1) carrying the given components.
std::string oneObject(const std::string& components) {
  return R"({"objects": [{"id": 1, "name": "A", "components": [)" + components + "]}]}";
}
// Takes the text between the braces of "fields", so several can be given with commas. Faults in
// them lie under /objects/0/components/0/fields/.
std::string probeWith(const std::string& fields) {
  return oneObject(R"({"type": "ContentProbe", "fields": {)" + fields + "}}");
}

// Fills in the content folder, known only once a test has made it, in messages written down
// beforehand. The search goes on after the inserted text, so a folder name that itself held {dir}
// would not be replaced without end.
std::string expand(std::string text, const std::string& dir) {
  for (size_t at = text.find("{dir}"); at != std::string::npos; at = text.find("{dir}", at + dir.size()))
    text.replace(at, 5, dir);
  return text;
}

// Prepares a scene without starting it and returns its faults in the order they were reported. It
// also checks the rule callers rely on: a prepared scene comes back exactly when there are no
// errors.
std::vector<std::string> faultsOf(const TempContent& content, const std::string& scene) {
  ContentSource source(content.dir());
  std::vector<std::string> errors;
  auto prepared = source.prepare(scene, errors);
  EXPECT_EQ(prepared == nullptr, !errors.empty());
  return errors;
}

// One scene text, optionally with a template it places; the expected messages may contain {dir}.
// An empty expected list means that the scene has to be accepted.
struct FaultCase {
  const char* what;
  std::string scene;  // text of scenes/Broken.json; absent when null
  std::vector<std::string> expected;
  std::string templateText = {};  // text of templates/Bad.json when set
};

// Ends in the separator before the pointer. A fault of the whole file has an empty pointer, which
// is why such messages read "Broken.json: : the file is empty".
const std::string kFile = "{dir}/scenes/Broken.json: ";

// Compares whole lists, so a row fails on a missing fault, on an extra one that follows from the
// first, and on a change of wording or place.
TEST(ContentFaults, EachBrokenFileGetsItsExactMessage) {
  const std::vector<FaultCase> cases = {
      {"malformed JSON", "{\"objects\": [\n  {\"id\": 1,,}\n]}",
       {kFile + ": malformed JSON: parse error at line 2, column 12: syntax error while parsing object key - "
                "unexpected ','; expected string literal"}},
      {"empty file", " \n\t\n", {kFile + ": the file is empty"}},
      {"unknown class", oneObject(R"({"type": "NoSuchClass"})"),
       {kFile + "/objects/0/components/0/type: unknown class \"NoSuchClass\""}},
      {"unknown field", probeWith(R"("sped": 3)"),
       {kFile + "/objects/0/components/0/fields/sped: unknown field \"sped\" of class ContentProbe"}},
      {"read-only field", probeWith(R"("hidden": 3)"),
       {kFile + "/objects/0/components/0/fields/hidden: field \"hidden\" of class ContentProbe is read-only "
                "to scene data"}},
      {"wrong type", probeWith(R"("ratio": "fast")"),
       {kFile + "/objects/0/components/0/fields/ratio: wrong type: expected float, got string"}},
      {"float for an int", probeWith(R"("count": 2.5)"),
       {kFile + "/objects/0/components/0/fields/count: wrong type: expected int, got float"}},
      {"short vector", probeWith(R"("offset": [1])"),
       {kFile + "/objects/0/components/0/fields/offset: wrong type: expected vector2 [x, y], got list"}},
      {"bad colour text", probeWith(R"("colour": "#12")"),
       {kFile + "/objects/0/components/0/fields/colour: colour \"#12\" is not \"#rrggbb\" or \"#rrggbbaa\""}},
      {"wrong element in a list", probeWith(R"("weights": [1, "x"])"),
       {kFile + "/objects/0/components/0/fields/weights/1: wrong type: expected float, got string"}},
      {"bad enum name", probeWith(R"("level": "Medium")"),
       {kFile + "/objects/0/components/0/fields/level: unknown enum name \"Medium\" (allowed: Easy, Hard)"}},
      {"dangling id", probeWith(R"("target": {"ref": 99})"),
       {kFile + "/objects/0/components/0/fields/target: dangling reference: no object with id 99 in this file"}},
      {"dangling id in a list", probeWith(R"("targets": [{"ref": 1}, {"ref": 7}])"),
       {kFile + "/objects/0/components/0/fields/targets/1: dangling reference: no object with id 7 in this file"}},
      {"component reference to an object without it", probeWith(R"("counter": {"ref": 1})"),
       {kFile + "/objects/0/components/0/fields/counter: object 1 (\"A\") has no ExampleCounter component"}},
      {"named component of the wrong class", probeWith(R"("counter": {"ref": 1, "component": "ContentProbe"})"),
       {kFile + "/objects/0/components/0/fields/counter/component: ContentProbe is not a ExampleCounter"}},
      {"duplicate id", R"({"objects": [{"id": 1, "name": "A"}, {"id": 2, "name": "B", "children": [{"id": 1, "name": "C"}]}]})",
       {kFile + "/objects/1/children/0/id: duplicate id 1 (also at /objects/0)"}},
      {"unknown method in a binding", probeWith(R"("onClick": {"target": 1, "method": "Pong"})"),
       {kFile + "/objects/0/components/0/fields/onClick/method: unknown method \"Pong\": no component of "
                "object 1 (\"A\") has it"}},
      {"binding argument of the wrong type", probeWith(R"("onClick": {"target": 1, "method": "SetLabel", "arg": 3})"),
       {kFile + "/objects/0/components/0/fields/onClick/method: ContentProbe.SetLabel takes string, not int"}},
      {"binding to a missing object", probeWith(R"("onClick": {"target": 5, "method": "Ping"})"),
       {kFile + "/objects/0/components/0/fields/onClick/target: dangling reference: no object with id 5 in this file"}},
      {"unknown method of a delayed call",
       oneObject(R"({"type": "ContentProbe", "invoke": [{"method": "Pong", "delay": 1}]})"),
       {kFile + "/objects/0/components/0/invoke/0/method: unknown method \"Pong\" of class ContentProbe"}},
      {"unknown template in a field", probeWith(R"("prefab": {"template": "Nope"})"),
       {kFile + "/objects/0/components/0/fields/prefab/template: unknown template \"Nope\" (no file "
                "{dir}/templates/Nope.json)"}},
      {"unknown template placed", R"({"objects": [{"template": "Nope", "id": 1}]})",
       {kFile + "/objects/0/template: unknown template \"Nope\" (no file {dir}/templates/Nope.json)"}},
      {"fault inside a template", R"({"objects": [{"template": "Bad", "id": 1}]})",
       {"{dir}/templates/Bad.json: /object/components/0/type: unknown class \"Nope\""},
       R"({"object": {"id": 1, "name": "B", "components": [{"type": "Nope"}]}})"},
      {"template placing itself", R"({"objects": [{"template": "Bad", "id": 1}]})",
       {"{dir}/templates/Bad.json: /object/children/0/template: template \"Bad\" cannot contain an instance of itself"},
       R"({"object": {"id": 1, "name": "B", "children": [{"template": "Bad", "id": 2}]}})"},
      {"layer out of range", R"({"objects": [{"id": 1, "name": "A", "layer": 40}]})",
       {kFile + "/objects/0/layer: layer 40 is outside 0..31"}},
      {"misspelt key", R"({"objects": [{"id": 1, "name": "A", "chidlren": []}]})",
       {kFile + "/objects/0/chidlren: unknown key \"chidlren\" (allowed: id, name, tag, layer, active, "
                "transform, components, children)"}},
      {"object without an id", R"({"objects": [{"name": "A"}]})", {kFile + "/objects/0: missing key \"id\""}},
      {"no object list", R"({"settings": {}})", {kFile + ": missing key \"objects\""}},
  };
  for (const FaultCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Made anew for each row, so that a template written for one row is not there for the next.
    TempContent content;
    content.scene("Broken", c.scene);
    if (!c.templateText.empty()) content.templ("Bad", c.templateText);
    std::vector<std::string> expected;
    for (const std::string& e : c.expected) expected.push_back(expand(e, content.dir()));
    EXPECT_EQ(faultsOf(content, "Broken"), expected);
  }
}

// Files made to hurt: each is refused with one fault at the place that breaks the limit, and
// the process neither aborts, nor runs out of stack, nor takes the machine's memory.
std::string repeat(const std::string& s, size_t n) {
  std::string out;
  out.reserve(s.size() * n);
  for (size_t i = 0; i < n; ++i) out += s;
  return out;
}
// n copies of element in a list, "{i}" in each replaced by first + its index (unique ids).
std::string listOf(const std::string& element, size_t n, size_t first = 1) {
  // Replaces the first {i} in an element and copies elements without it as they are. With n = 3
  // and first = 2 the ids are 2, 3 and 4.
  std::string out = "[";
  for (size_t i = 0; i < n; ++i) {
    std::string e = element;
    if (size_t at = e.find("{i}"); at != std::string::npos) e.replace(at, 3, std::to_string(first + i));
    out += (i ? ", " : "") + e;
  }
  return out + "]";
}
// oneObject() brings its own brackets, so a list made by listOf() has to lose them first. The text
// must be at least two characters long, or size() - 2 wraps round.
std::string withoutBrackets(const std::string& list) { return list.substr(1, list.size() - 2); }
// Objects in each other's children, `levels` deep: deeper than any stack would hold.
std::string nestedChildren(size_t levels) {
  // Each level opens an object and its children list, and the innermost list stays empty. With the
  // outer object and its objects list that makes 2 * levels + 2 nested containers; the closing
  // text is appended in the same pairs.
  std::string out = R"({"objects": [)";
  for (size_t i = 1; i <= levels; ++i) out += R"({"id": )" + std::to_string(i) + R"(, "name": "A", "children": [)";
  return out + repeat("]}", levels) + "]}";
}

// Inputs built from ContentLimits follow a changed limit, but numbers written out in the expected
// messages, such as 10001 elements or 65 components, do not and have to be changed with it.
TEST(ContentFaults, HostileFilesAreRefusedAtThePlaceThatBreaksTheLimit) {
  const std::string fields = "/objects/0/components/0/fields/";
  // The container that would be the 129th level: lists and objects alternate down the children.
  const std::string tooDeep = "/objects/0" + repeat("/children/0", (ContentLimits::kDepth + 1 - 3) / 2);
  // Both pointers name level 129. An object at /objects/0 is level 3 and each /children/0 adds
  // two, so 63 steps give 3 + 126. Here /settings is level 2 and each /a adds one, so it takes 127
  // steps.
  const std::string settingsTooDeep = "/settings" + repeat("/a", ContentLimits::kDepth + 1 - 2);
  const std::string limit = fmt::format("lists and objects are nested more than {} deep", ContentLimits::kDepth);
  // Rows with an empty list sit exactly on a limit and must pass: 63 levels of children make 2 *
  // 63 + 2 = 128 containers. 1e400 does not fit a double; 1e39 does, but exceeds the largest float
  // of about 3.4e38, hence two different messages. The oversized file is valid JSON of 15
  // characters plus spaces, so its size alone is wrong. The template holds 100 objects, its root
  // and 99 children: 1000 placements reach 100000, and the one at index 1000 goes over.
  const std::vector<FaultCase> cases = {
      {"a number beyond a double", probeWith(R"("ratio": 1e400)"),
       {kFile + fields + "ratio: the number 1e400 is out of range"}},
      {"a number beyond a double in a list", probeWith(R"("weights": [1, -1e400])"),
       {kFile + fields + "weights/1: the number -1e400 is out of range"}},
      {"a number beyond a double in the settings", R"({"objects": [], "settings": {"a": {"b": 1e400}}})",
       {kFile + "/settings/a/b: the number 1e400 is out of range"}},
      {"a number beyond a float", probeWith(R"("ratio": 1e39, "offset": [0, -1e39])"),
       {kFile + fields + "offset/1: -1e+39 is out of range for a float", kFile + fields + "ratio: 1e+39 is out of range for a float"}},
      {"children 40,000 deep", nestedChildren(40000), {kFile + tooDeep + ": " + limit}},
      {"settings a million deep",
       R"({"objects": [], "settings": )" + repeat(R"({"a": )", 1000000) + "1" + repeat("}", 1000000) + "}",
       {kFile + settingsTooDeep + ": " + limit}},
      {"children as deep as allowed", nestedChildren((ContentLimits::kDepth - 2) / 2), {}},
      {"a file over the size limit", R"({"objects": []})" + std::string(ContentLimits::kFileBytes, ' '),
       {kFile + fmt::format(": the file holds {} bytes; a content file may hold at most 8388608 (8 MiB)",
                            ContentLimits::kFileBytes + 15)}},
      {"a shard count of 1e8", oneObject(R"({"type": "BreakableGlass", "fields": {"shardSetCount": 100000000}})"),
       {kFile + fields + "shardSetCount: 100000000 is more than BreakableGlass.shardSetCount allows (at most 64)"}},
      {"as many particles as allowed", oneObject(R"({"type": "ParticleSystem", "fields": {"maxParticles": 10000}})"), {}},
      {"a list over the limit", probeWith(R"("weights": )" + listOf("0", ContentLimits::kListElements + 1)),
       {kFile + fields + "weights: a list of 10001 elements; a list may hold at most 10000"}},
      {"too many components", oneObject(withoutBrackets(listOf(R"({"type": "ContentProbe"})", ContentLimits::kComponents + 1))),
       {kFile + "/objects/0/components: 65 components; an object may have at most 64"}},
      {"a template of 100 objects placed 1,001 times",
       R"({"objects": )" + listOf(R"({"template": "Bad", "id": {i}})", 1001) + "}",
       {kFile + "/objects/1000: more than 100000 objects in this file (a placed template counts all its objects)"},
       R"({"object": {"id": 1, "name": "B", "children": )" + listOf(R"({"id": {i}, "name": "C"})", 99, 2) + "}}"},
  };
  for (const FaultCase& c : cases) {
    SCOPED_TRACE(c.what);
    TempContent content;
    content.scene("Broken", c.scene);
    if (!c.templateText.empty()) content.templ("Bad", c.templateText);
    std::vector<std::string> expected;
    for (const std::string& e : c.expected) expected.push_back(expand(e, content.dir()));
    EXPECT_EQ(faultsOf(content, "Broken"), expected);
  }
}

TEST(ContentFaults, OnlyPlainNamesReachTheScenesFolder) {
  TempContent content;
  content.scene("Good", R"({"objects": []})");
  // The names climb out of the folder, go below it, or are empty; a dot is refused even in
  // Good.json, as a scene is named without its extension. The message carries the scenes folder
  // and an empty pointer, not the path of a scene file.
  for (const char* name : {"../Good", "../../etc/passwd", "sub/Good", "", ".", "Good.json"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(faultsOf(content, name),
              std::vector<std::string>{content.dir() + fmt::format("/scenes: : scene name \"{}\" is not a plain "
                                                                   "name (letters, digits, '_' and '-')", name)});
  }
  // The file is there and in order, so the refusals above were due to the names.
  EXPECT_TRUE(faultsOf(content, "Good").empty());
}

TEST(ContentFaults, AMissingFileIsReportedAtTheWholeDocument) {
  TempContent content;
  EXPECT_EQ(faultsOf(content, "Nowhere"),
            std::vector<std::string>{content.dir() + "/scenes/Nowhere.json: : no such file"});
}

TEST(ContentFaults, EveryFaultOfAFileIsReportedAtOnce) {
  TempContent content;
  // Mixes faults that can be seen on the spot with ones that need the whole file: the binding in
  // the first object targets id 2, which is declared after it, so its unknown method can only be
  // judged later. The unknown class must not keep its neighbours from being checked.
  content.scene("Broken", R"({"objects": [
    {"id": 1, "name": "A", "components": [
      {"type": "ContentProbe", "fields": {"ratio": true, "sped": 1, "level": "Medium",
                                          "onClick": {"target": 2, "method": "Pong"}}},
      {"type": "Missing"}
    ]},
    {"id": 2, "name": "B", "children": [{"id": 1, "name": "C"}],
     "components": [{"type": "ContentProbe", "fields": {"target": {"ref": 42}}}]}
  ]})");
  const std::string f = content.dir() + "/scenes/Broken.json: ";
  const std::string p = "/objects/0/components/0/fields/";
  // Fields are checked in key order (the parser keeps objects sorted); references once every id is known.
  EXPECT_EQ(faultsOf(content, "Broken"),
            (std::vector<std::string>{
                f + p + "level: unknown enum name \"Medium\" (allowed: Easy, Hard)",
                f + p + "ratio: wrong type: expected float, got bool",
                f + p + "sped: unknown field \"sped\" of class ContentProbe",
                f + "/objects/0/components/1/type: unknown class \"Missing\"",
                f + "/objects/1/children/0/id: duplicate id 1 (also at /objects/0)",
                f + p + "onClick/method: unknown method \"Pong\": no component of object 2 (\"B\") has it",
                f + "/objects/1/components/0/fields/target: dangling reference: no object with id 42 in this file",
            }));
}

TEST(ContentFaults, EmptyReferencesAreAllowed) {
  TempContent content;
  // The list has a null element beside a reference to the object itself, so null is accepted
  // inside lists as well as for a whole field.
  content.scene("Nulls", probeWith(R"("target": null, "counter": null, "prefab": null, "onClick": null,
                                     "targets": [null, {"ref": 1}])"));
  EXPECT_TRUE(faultsOf(content, "Nulls").empty());
}

// Needs a running engine, since it is about the change from one scene to another; the tests above
// do without one.
class ContentFaultsInPlay : public EngineTest {};

TEST_F(ContentFaultsInPlay, ASceneWithFaultsDoesNotStartAndEachFaultIsLogged) {
  TempContent content;
  content.buildList(R"({"scenes": ["Good", "Broken"]})");
  content.scene("Good", R"({"objects": [{"id": 1, "name": "Keeper"}]})");
  content.scene("Broken", probeWith(R"("ratio": "fast", "target": {"ref": 9})"));
  ContentSource source(content.dir());
  std::vector<std::string> errors;
  // The order matters: open() reads the build list, attach() connects the source to the engine's
  // scenes, and only then can a scene be loaded from it by name.
  ASSERT_TRUE(source.open(errors));
  source.attach(engine.scenes());
  ASSERT_TRUE(engine.scenes().loadNow("Good"));

  engine.scenes().loadScene("Broken");
  // Gives a switch time to happen, so still being in Good afterwards means that the load was
  // refused and not merely pending.
  frames(2);

  EXPECT_EQ(scene().name(), "Good");
  // The old scene's object has to survive, so nothing of it may be torn down before the new file
  // has proved to be free of faults.
  ASSERT_NE(scene().find("Keeper"), nullptr);
  const std::string f = content.dir() + "/scenes/Broken.json: /objects/0/components/0/fields/";
  EXPECT_TRUE(Log::contains(f + "ratio: wrong type: expected float, got string"));
  EXPECT_TRUE(Log::contains(f + "target: dangling reference: no object with id 9 in this file"));
}

TEST(ContentBuildList, BrokenBuildListsAreReportedAndLeaveTheListEmpty) {
  struct Case {
    const char* what;
    std::string text;
    std::string expected;
  };
  // Expected texts start at the pointer, and the loop adds the folder and file. Several rows begin
  // with the valid MainMenu, so the check for an empty build list also shows that good names
  // before a fault are dropped.
  const std::vector<Case> cases = {
      {"no scenes", R"({"levels": []})", "/levels: unknown key \"levels\" (allowed: scenes)"},
      {"not a name", R"({"scenes": ["MainMenu", 3]})", "/scenes/1: wrong type: expected scene name, got int"},
      {"twice the same scene", R"({"scenes": ["MainMenu", "Gameplay", "MainMenu"]})",
       "/scenes/2: duplicate scene \"MainMenu\" (also at /scenes/0)"},
      {"empty file", "", ": the file is empty"},
      {"a path for a name", R"({"scenes": ["MainMenu", "../../outside"]})",
       "/scenes/1: scene name \"../../outside\" is not a plain name (letters, digits, '_' and '-')"},
      {"a number beyond a double", R"({"scenes": ["MainMenu", 1e400]})", "/scenes/1: the number 1e400 is out of range"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempContent content;
    content.buildList(c.text);
    ContentSource source(content.dir());
    std::vector<std::string> errors;
    EXPECT_FALSE(source.open(errors));
    ASSERT_FALSE(errors.empty());
    // Compares the first error only; further ones that a row may cause are not looked at.
    EXPECT_EQ(errors.front(), content.dir() + "/build.json: " + c.expected);
    EXPECT_TRUE(source.buildList().empty());
  }
}

}  // namespace
}  // namespace shift::testing
