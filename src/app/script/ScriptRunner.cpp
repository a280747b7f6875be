/*
 * Runs a text script against the engine: it feeds input, advances frames, changes or calls game
 * objects and checks what comes of it. run splits the whole text into lines of words first, then
 * hands them one at a time to execute, which finds the handler in the table from rows. Handlers
 * turn words into values, objects or screen points through shared helpers, and report trouble
 * through fail, whose false result ends the script. The last pointer position and the registered
 * axes carry over from line to line, so a later line can lift or move what an earlier one started.
 * The results are 0 when all lines passed, 1 when one failed and 2 when the script could not be
 * read or split.
 */
#include "app/script/ScriptRunner.h"

#include <fmt/format.h>

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <climits>
#include <cmath>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string_view>
#include <utility>

#include "app/devices/VirtualPad.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/reflect/ValueText.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/store/Store.h"
#include "platform/typeinfo/ClassInfo.h"

namespace shift::app {
using namespace shift::platform;

namespace {

// A finite number; "inf", "nan" and numbers beyond a double are refused.
bool parseNumber(const std::string& s, double& out) {
  // An empty word has no first character to test for a sign below, so it is refused first.
  if (s.empty()) return false;
  const char* b = s.data();
  const char* e = s.data() + s.size();
  if (*b == '+') ++b;
  auto [end, ec] = std::from_chars(b, e, out);
  // end == e refuses trailing text such as "5px", which from_chars would otherwise read as 5. The
  // isfinite test is needed because from_chars accepts "inf" and "nan".
  return ec == std::errc() && end == e && std::isfinite(out);
}

// A whole number that fits a long; a larger one is refused, not cut.
bool parseInt(const std::string& s, long& out) {
  const char* b = s.data();
  const char* e = s.data() + s.size();
  auto [end, ec] = std::from_chars(b, e, out);
  // On a refusal out may keep its earlier value or hold the number read before trailing text, so
  // callers must go by the result.
  return !s.empty() && ec == std::errc() && end == e;
}

// Tells by shape alone whether a word is meant as a whole number, so that parseValue can report
// one that is too large as out of range instead of reading it as a float.
bool isWholeNumber(const std::string& s) {
  size_t i = !s.empty() && (s[0] == '-' || s[0] == '+') ? 1 : 0;
  return i < s.size() && s.find_first_not_of("0123456789", i) == std::string::npos;
}

// A command's value word as a registry value: a number, true/false, or a quoted string. Whole
// numbers must fit an int and other numbers a float; `outError` says why a word is refused.
bool parseValue(const std::string& text, bool quoted, Value& out, std::string& outError) {
  // Quoting decides the type: "5" and "true" in quotes stay strings, and coerce will not turn them
  // into a number or a bool.
  if (quoted) {
    out = Value(text);
    return true;
  }
  if (text == "true" || text == "false") {
    out = Value(text == "true");
    return true;
  }
  long i = 0;
  if (isWholeNumber(text)) {
    // Where long has 64 bits, 3000000000 gets through parseInt and is stopped by the INT_MIN and
    // INT_MAX tests; where it has 32, parseInt refuses it. Either way the cast below loses
    // nothing.
    if (!parseInt(text, i) || i < INT_MIN || i > INT_MAX) {
      outError = fmt::format("{} is outside the whole numbers {} to {}", text, INT_MIN, INT_MAX);
      return false;
    }
    out = Value(static_cast<int>(i));
    return true;
  }
  // Whatever has a point or an exponent ends up a float, even when its value is whole: 3 is an
  // int, but 3.0 and 1e3 are floats, and coerce refuses those for an int field.
  double d = 0;
  if (parseNumber(text, d)) {
    // Checked before the cast, because converting a double beyond the range of float is undefined.
    if (std::fabs(d) > FLT_MAX) {
      outError = fmt::format("{} is outside the numbers -{:g} to {:g}", text, FLT_MAX, FLT_MAX);
      return false;
    }
    out = Value(static_cast<float>(d));
    return true;
  }
  outError = fmt::format("{} is not a finite number, true, false or a quoted text", text);
  return false;
}

// For callers that treat a word they cannot read as no match and have no use for the reason.
bool parseValue(const std::string& text, bool quoted, Value& out) {
  std::string ignored;
  return parseValue(text, quoted, out, ignored);
}

// Converts a parsed value to the kind a field or argument holds; false when it cannot.
bool coerce(const Value& in, FieldKind kind, Value& out) {
  switch (kind) {
    case FieldKind::Int:
    case FieldKind::Enum:
      // A float is refused here rather than rounded, so 2.5 cannot silently become 2. An enum is
      // given by its number, not by a name.
      if (in.is<int>()) { out = in; return true; }
      if (in.is<bool>()) { out = Value(in.as<bool>() ? 1 : 0); return true; }
      return false;
    case FieldKind::Float:
      if (in.is<float>()) { out = in; return true; }
      // A float holds whole numbers exactly up to 16777216; 16777217 would arrive as 16777216.
      if (in.is<int>()) { out = Value(static_cast<float>(in.as<int>())); return true; }
      return false;
    case FieldKind::Bool:
      if (in.is<bool>()) { out = in; return true; }
      if (in.is<int>()) { out = Value(in.as<int>() != 0); return true; }
      return false;
    case FieldKind::String:
      if (in.is<std::string>()) { out = in; return true; }
      return false;
    default:
      // Lists, bindings, object links and other kinds cannot be written as one script word, so
      // they end up here and the caller reports the mismatch.
      return false;
  }
}

// A parsed script value as a method argument (numbers, bools and strings only).
Arg toArg(const Value& v) {
  if (v.is<int>()) return v.as<int>();
  if (v.is<float>()) return v.as<float>();
  if (v.is<bool>()) return v.as<bool>();
  if (v.is<std::string>()) return v.as<std::string>();
  // A value of another kind becomes the empty argument.
  return std::monostate{};
}

// Reads ints, floats and bools as one number type so that they can be compared with each other: a
// true field equals both true and 1 in a script. out is left alone when the result is false.
bool asNumber(const Value& v, double& out) {
  if (v.is<int>()) out = v.as<int>();
  else if (v.is<float>()) out = v.as<float>();
  else if (v.is<bool>()) out = v.as<bool>() ? 1 : 0;
  else return false;
  return true;
}

// With exact off, the tests that include equality get a tolerance of 1e-4, while < and > stay
// strict. So 1.00005 passes both "== 1" and "> 1", and 0.99995 passes ">= 1".
bool compare(double a, const std::string& op, double b, bool exact) {
  const double eps = exact ? 0.0 : 1e-4;
  if (op == "==") return std::fabs(a - b) <= eps;
  if (op == "!=") return std::fabs(a - b) > eps;
  if (op == "<") return a < b;
  if (op == "<=") return a <= b + eps;
  if (op == ">") return a > b;
  if (op == ">=") return a >= b - eps;
  return false;
}

// Callers test the operator with this first, because compare answers false for an unknown one and
// a typing mistake would then look like an expectation that was not met.
bool isOperator(const std::string& op) {
  return op == "==" || op == "!=" || op == "<" || op == "<=" || op == ">" || op == ">=";
}

// Script key names ("Return", "LeftShift", "Left"...) to key codes.
KeyCode scriptKey(const std::string& name) {
  // These names are tried before keyCodeFromName, so "Left" here means the arrow key whatever that
  // function makes of the word.
  static const std::pair<const char*, KeyCode> table[] = {
      {"Return", KeyCode::Return},       {"Space", KeyCode::Space},          {"Left", KeyCode::LeftArrow},
      {"Right", KeyCode::RightArrow},    {"Up", KeyCode::UpArrow},           {"Down", KeyCode::DownArrow},
      {"LeftShift", KeyCode::LeftShift}, {"LeftCtrl", KeyCode::LeftControl}, {"Escape", KeyCode::Escape},
      {"Tab", KeyCode::Tab},             {"Backspace", KeyCode::Backspace}};
  for (auto& [n, k] : table)
    if (name == n) return k;
  return keyCodeFromName(name);
}

// "@Class.member#N(ARG)[i]" split into its parts.
struct AtTarget {
  std::string cls, member, arg;
  // nth counts from 1 and picks among the controls that call a method. index counts from 0 into a
  // list field, with -1 for no index given.
  int nth = 1;
  long index = -1;
  // Tells "(…)" with nothing in it from no parentheses at all, which arg being empty cannot do.
  bool hasArg = false;
};

// Takes the suffixes off from the right, then splits class from member. "@Shop.buy#2(5)" gives arg
// "5" and leaves "Shop.buy#2", then nth 2 and leaves "Shop.buy", then cls "Shop" and member "buy".
// The caller must have checked that t starts with @, since the first character is dropped unread
// and an empty t would throw.
bool parseAt(const std::string& t, AtTarget& out, std::string& error) {
  std::string rest = t.substr(1);
  if (auto open = rest.find('['); open != std::string::npos) {
    auto close = rest.find(']', open);
    if (close == std::string::npos || !parseInt(rest.substr(open + 1, close - open - 1), out.index) ||
        out.index < 0) {
      error = fmt::format("bad list index in {}", t);
      return false;
    }
    rest = rest.substr(0, open) + rest.substr(close + 1);
  }
  // Removed before # and the dot are looked for, so an argument such as 1.5 or one containing a #
  // does not split the name.
  if (auto open = rest.find('('); open != std::string::npos) {
    // The last closing parenthesis ends the argument, so the argument may itself hold a pair.
    auto close = rest.rfind(')');
    if (close == std::string::npos || close < open) {
      error = fmt::format("missing ) in {}", t);
      return false;
    }
    out.arg = rest.substr(open + 1, close - open - 1);
    out.hasArg = true;
    rest = rest.substr(0, open) + rest.substr(close + 1);
  }
  if (auto hash = rest.find('#'); hash != std::string::npos) {
    long n = 0;
    if (!parseInt(rest.substr(hash + 1), n) || n < 1 || n > INT_MAX) {
      error = fmt::format("bad #N in {} (N counts from 1 to {})", t, INT_MAX);
      return false;
    }
    out.nth = static_cast<int>(n);
    rest = rest.substr(0, hash);
  }
  auto dot = rest.find('.');
  // Without a dot, substr takes the whole rest as the class and member stays empty, which means
  // the object carrying the class itself.
  out.cls = rest.substr(0, dot);
  if (dot != std::string::npos) out.member = rest.substr(dot + 1);
  return true;
}

// The component of cls to read or call: the first active instance, else the first one.
Component* instanceOf(Scene& scene, const ClassInfo& cls) {
  if (Component* c = scene.findComponent(cls, true)) return c;
  return scene.findComponent(cls, false);
}

// Every binding value held by a component's fields.
void bindingsOf(const Component& c, std::vector<BindingValue>& out) {
  for (const FieldInfo* f : c.classInfo().allFields()) {
    // A field may hold one binding or a list of them, and both forms are gathered. Results are
    // appended, so the caller decides whether out starts empty.
    bool single = f->type.kind == FieldKind::Binding;
    bool list = f->type.kind == FieldKind::List && f->type.element == FieldKind::Binding;
    if (!single && !list) continue;
    Value v = f->get(c);
    if (single && v.is<BindingValue>()) out.push_back(v.as<BindingValue>());
    if (list && v.is<ValueList>())
      for (const Value& e : v.as<ValueList>())
        if (e.is<BindingValue>()) out.push_back(e.as<BindingValue>());
  }
}

// The method name alone is not enough, since two classes can have methods of the same name: the
// binding's target object must also carry a component of cls.
bool bindingCalls(const BindingValue& b, const ClassInfo& cls, const std::string& method) {
  if (b.method != method || !b.target.object) return false;
  Component* receiver = b.target.object->getComponent(cls);
  return receiver != nullptr;
}

}  // namespace

// Reads the file whole and leaves the rest to run, using the path as the script's name in
// messages. An unreadable file gives 2, the same as a script that cannot be split into words.
int ScriptRunner::runFile(const std::string& path) {
  std::ifstream in(path);
  if (!in) {
    std::cerr << path << ": cannot read the script\n";
    return 2;
  }
  std::stringstream text;
  text << in.rdbuf();
  return run(path, text.str());
}

int ScriptRunner::run(const std::string& name, const std::string& text) {
  file_ = name;
  // Remembers where the log stands now, so that expectLog does not accept a line written before
  // this script began.
  logStart_ = Log::count();
  std::vector<Line> lines;
  std::istringstream in(text);
  std::string raw;
  int number = 0;
  while (std::getline(in, raw)) {
    ++number;
    Line line{number, {}};
    size_t i = 0;
    bool bad = false;
    while (i < raw.size()) {
      char c = raw[i];
      // Skipping the carriage return lets scripts with Windows line endings split the same way as
      // others.
      if (c == ' ' || c == '\t' || c == '\r') {
        ++i;
        continue;
      }
      // A # starts a comment at the start of a line or after a blank. Inside a word it is ordinary
      // text, which "@Class.method#2" relies on.
      if (c == '#' && (i == 0 || raw[i - 1] == ' ' || raw[i - 1] == '\t')) break;
      Word w;
      if (c == '"') {
        w.quoted = true;
        ++i;
        bool closed = false;
        while (i < raw.size()) {
          if (raw[i] == '\\' && i + 1 < raw.size()) {
            w.text += raw[i + 1];
            i += 2;
            continue;
          }
          if (raw[i] == '"') {
            closed = true;
            ++i;
            break;
          }
          w.text += raw[i++];
        }
        if (!closed) {
          std::string msg = fmt::format("{}:{}: unclosed quote", name, number);
          std::cerr << msg << "\n";
          failures_.push_back(msg);
          bad = true;
          break;
        }
      } else {
        while (i < raw.size() && raw[i] != ' ' && raw[i] != '\t' && raw[i] != '\r') w.text += raw[i++];
      }
      // A pair of quotes with nothing between them still adds a word. That is how a script expects
      // an empty text: the word count tells it from a missing one.
      line.words.push_back(std::move(w));
    }
    // Nothing has been executed yet at this point, so a script with an unclosed quote on its last
    // line has no effect on the game.
    if (bad) return 2;
    // Blank lines and lines holding just a comment are dropped here, so execute can read the first
    // word without a check.
    if (!line.words.empty()) lines.push_back(std::move(line));
  }
  for (const Line& line : lines)
    if (!execute(line)) return 1;
  for (VirtualAxis* axis : axes_) Input::unregisterVirtualAxis(axis);
  axes_.clear();
  Log::info("{}: every expectation met", name);
  return 0;
}

// Reports a failed line with its script name and number to standard error, the log and failures_.
// It returns false in every case, so a handler can report and stop the script with one return
// statement.
bool ScriptRunner::fail(const Line& line, const std::string& message) {
  std::string msg = fmt::format("{}:{}: {}", file_, line.number, message);
  std::cerr << msg << "\n";
  Log::write(msg);
  failures_.push_back(msg);
  return false;
}

// Stops early once the game has asked to quit. The frames command still counts as passed then, and
// the next line of the script runs.
void ScriptRunner::frames(long n) {
  for (long i = 0; i < n && !engine_.quitRequested(); ++i) host_.runFrame();
}

// Finds the object a script word means. A word without @ is a scene path; @Class is the object
// carrying that component; @Class.method is the active control whose binding calls the method;
// @Class.field is the object the field links to. On failure the reason has been reported and out
// is null.
bool ScriptRunner::resolveTarget(const Line& line, const std::string& target, SceneObject*& out) {
  Scene& scene = engine_.activeScene();
  out = nullptr;
  if (target.empty()) return fail(line, "missing target");
  if (target[0] != '@') {
    out = scene.findPath(target);
    if (!out) return fail(line, fmt::format("no object {} in scene {}", target, scene.name()));
    return true;
  }
  AtTarget at;
  std::string error;
  if (!parseAt(target, at, error)) return fail(line, error);
  const ClassInfo* cls = Registry::find(at.cls);
  if (!cls) return fail(line, fmt::format("no class {}", at.cls));
  if (at.member.empty()) {
    Component* c = instanceOf(scene, *cls);
    if (!c) return fail(line, fmt::format("no {} in scene {}", at.cls, scene.name()));
    out = &c->object();
    return true;
  }
  // Methods are tried before fields, so a name that is both means the control that calls the
  // method.
  if (cls->findMethod(at.member)) {
    // The active controls whose bindings call this method, in scene order.
    std::vector<SceneObject*> found;
    for (SceneObject* o : scene.allObjects()) {
      if (!o->activeInHierarchy()) continue;
      for (auto& c : o->components()) {
        std::vector<BindingValue> bindings;
        bindingsOf(*c, bindings);
        for (const BindingValue& b : bindings) {
          if (!bindingCalls(b, *cls, at.member)) continue;
          if (at.hasArg) {
            Value want;
            // Quotes around the argument are taken off and passed on as a flag, so ("5") asks for
            // the string 5 and (5) for the number.
            bool quoted = at.arg.size() >= 2 && at.arg.front() == '"' && at.arg.back() == '"';
            std::string text = quoted ? at.arg.substr(1, at.arg.size() - 2) : at.arg;
            // An argument that does not read as a value matches no binding; the search then ends
            // in the "no active control" message below.
            if (!parseValue(text, quoted, want)) continue;
            // Both sides are turned to text before they are compared.
            if (argToString(b.arg) != argToString(toArg(want))) continue;
          }
          // One object counts once even if several of its bindings call the method. Its bindings
          // are visited one after another, so comparing with the last entry is enough to spot a
          // repeat, and #N numbers objects rather than bindings.
          if (found.empty() || found.back() != o) found.push_back(o);
        }
      }
    }
    // The test makes the nth - 1 lookup below valid. With #3 and two controls found, 2 < 3 fails
    // the line and the message says how many there were.
    if (static_cast<int>(found.size()) < at.nth)
      return fail(line, fmt::format("no active control calls {}.{}{}{}", at.cls, at.member,
                                    at.hasArg ? "(" + at.arg + ")" : "",
                                    at.nth > 1 ? fmt::format(" #{} (found {})", at.nth, found.size()) : ""));
    out = found[static_cast<size_t>(at.nth - 1)];
    return true;
  }
  Component* c = instanceOf(scene, *cls);
  // The field is checked before the instance, so a misspelt name is reported as such even in a
  // scene that has no component of the class.
  const FieldInfo* f = cls->findField(at.member);
  if (!f) return fail(line, fmt::format("{} has no field or method {}", at.cls, at.member));
  if (!c) return fail(line, fmt::format("no {} in scene {}", at.cls, scene.name()));
  Value v = f->get(*c);
  if (at.index >= 0) {
    if (!v.is<ValueList>()) return fail(line, fmt::format("{}.{} is not a list", at.cls, at.member));
    const ValueList& list = v.as<ValueList>();
    if (static_cast<size_t>(at.index) >= list.size())
      return fail(line, fmt::format("{}.{}[{}] is outside the list of {}", at.cls, at.member, at.index, list.size()));
    // Copied out before the assignment: assigning into v destroys the list the element lives in.
    Value element = list[static_cast<size_t>(at.index)];
    v = std::move(element);
  }
  // Covers a field of another kind, a list given without an index and a link that points at
  // nothing.
  if (!v.is<ObjectLink>() || !v.as<ObjectLink>().object)
    return fail(line, fmt::format("{}.{} refers to no object", at.cls, at.member));
  out = v.as<ObjectLink>().object;
  return true;
}

// Gives the centre of the target in window pixels, y down. The target must resolve, be active and
// have a rectangle on the screen, in that order, so the message names the first thing in the way.
bool ScriptRunner::pointAt(const Line& line, const std::string& target, Vec2& outPixels) {
  SceneObject* o = nullptr;
  if (!resolveTarget(line, target, o)) return false;
  if (!o->activeInHierarchy()) return fail(line, fmt::format("{} is not active", target));
  if (!host_.screenCentre(*o, outPixels)) return fail(line, fmt::format("{} has no rectangle on the screen", target));
  // A player cannot touch what lies beyond the window's edge.
  Vec2 size = host_.screenSize();
  // The far edges are outside: in a window 1280 wide, x may be 0 but not 1280.
  if (outPixels.x < 0 || outPixels.y < 0 || outPixels.x >= size.x || outPixels.y >= size.y)
    return fail(line, fmt::format("{} is off the screen at ({:.0f}, {:.0f}) of {:.0f} x {:.0f}", target, outPixels.x,
                                  outPixels.y, size.x, size.y));
  return true;
}

// ---- The command table ----

struct ScriptRunner::Row {
  const char* key;  // the first word, or "expect WHAT"
  // The usage, frame count and description shown to script writers. Dispatch does not read them,
  // so a change in a handler's behaviour needs a matching change here.
  ScriptCommand command;
  // Returns true to go on with the next line, or false once the trouble has been reported.
  Handler run;
};

namespace {

// Ranges that keep a typo from running for hours or never returning.
constexpr long kMaxFrames = 1'000'000;
// At 60 frames a second this is 216,000 frames.
constexpr double kMaxSeconds = 3600;
constexpr long kMaxDragFrames = 600;
// Limits DX and DY separately and in both directions.
constexpr double kMaxDragPixels = 10'000;
constexpr double kMaxTilt = 10;  // in g; a phone shaken hard stays well inside

// Pixels of the script (origin top-left, y down) to the input's (origin bottom-left, y up).
Vec2 feedPoint(ScriptHost& host, const Vec2& p) { return Vec2{p.x, host.screenSize().y - p.y}; }

// Word i of a script line, empty past its end.
template <typename Line>
const std::string& arg(const Line& line, size_t i) {
  // The result is a reference, so a missing word needs an empty string that outlives the call.
  // Handlers that must tell a missing word from an empty quoted one look at the word count
  // instead.
  static const std::string empty;
  return i < line.words.size() ? line.words[i].text : empty;
}

}  // namespace

const std::vector<ScriptRunner::Row>& ScriptRunner::rows() {
  // Built on the first call and shared after that. The order is the order of the help and the
  // Markdown table. Rows that share a key, like the three for pad, must name the same handler,
  // because execute stops at the first match and the others serve as documentation.
  static const std::vector<Row> table = {
      {"frames", {"frames N", "N", "runs N frames (0 to 1000000)"}, &ScriptRunner::runFrames},
      {"seconds", {"seconds S", "60 a second", "runs frames until S seconds of unscaled time have passed (0 to 3600)"},
       &ScriptRunner::runSeconds},
      {"click", {"click T", "2", "pointer down and up at the centre of T, reaching whatever is on top there"},
       &ScriptRunner::runPointer},
      {"press", {"press T", "0", "pointer down only, at the centre of T"}, &ScriptRunner::runPointer},
      {"release", {"release T", "0", "pointer up only, at the centre of T"}, &ScriptRunner::runPointer},
      {"drag",
       {"drag T DX DY [FRAMES]", "FRAMES + 1",
        "down at T, then moves by DX, DY pixels of the 1280 x 720 window (y down) over FRAMES frames (10; 1 to 600) "
        "and stays down"},
       &ScriptRunner::runDrag},
      {"pointer", {"pointer up", "0", "lifts the pointer where it is; a new press needs a frame after it"},
       &ScriptRunner::runPointerUp},
      {"key", {"key NAME down|up|tap", "2 for tap, else 0", "a key: H, Return, Space, Left, LeftShift, F11..."},
       &ScriptRunner::runKey},
      {"axis", {"axis NAME VALUE", "0", "sets the virtual axis NAME to VALUE (-1 to 1)"}, &ScriptRunner::runAxis},
      {"pad", {"pad plug|unplug", "0", "plugs the virtual gamepad in or out; the game sees it as a pad on a cable"},
       &ScriptRunner::runPad},
      {"pad",
       {"pad BUTTON down|up|tap", "2 for tap, else 0",
        "a button of the virtual gamepad by SDL's name: a, b, x, y, back, start, leftshoulder, rightshoulder, "
        "leftstick, rightstick, dpup, dpdown, dpleft, dpright"},
       &ScriptRunner::runPad},
      {"pad",
       {"pad AXIS VALUE", "0",
        "a stick of the virtual gamepad (leftx, lefty, rightx, righty: -1 to 1, y positive down) or a trigger "
        "(lefttrigger, righttrigger: 0 to 1)"},
       &ScriptRunner::runPad},
      {"tilt", {"tilt X", "0", "tilts the device sideways by X g (-10 to 10)"}, &ScriptRunner::runTilt},
      {"ads",
       {"ads watch|skip|unavailable", "0", "the advertising policy from now on (a rewarded video's countdown is 5 s)"},
       &ScriptRunner::runAds},
      {"store", {"store KEY VALUE", "0", "writes VALUE (a 32-bit whole number) to the saved store under KEY"},
       &ScriptRunner::runStore},
      {"set", {"set @Class.field VALUE", "0", "sets a field of the first active instance, or a static"},
       &ScriptRunner::runSet},
      {"call", {"call @Class.method [ARG]", "0", "calls a method of the first active instance"},
       &ScriptRunner::runCall},
      {"screenshot", {"screenshot FILE", "0", "writes a PNG of the frame, relative to the working directory"},
       &ScriptRunner::runScreenshot},
      {"print", {"print T", "0", "writes where T stands and its heading to standard output, for writing scripts"},
       &ScriptRunner::runPrint},
      {"expect store", {"expect store KEY OP N", "0", "the saved value under KEY"}, &ScriptRunner::expectStore},
      {"expect value",
       {"expect value @Class.field OP V", "0",
        "a field or static; V a number, true/false or a quoted text (floats within 1e-4)"},
       &ScriptRunner::expectValue},
      {"expect scene", {"expect scene NAME|INDEX", "0", "the active scene"}, &ScriptRunner::expectScene},
      {"expect active", {"expect active T true|false", "0", "T is active in the hierarchy"},
       &ScriptRunner::expectActive},
      {"expect text", {"expect text T \"TEXT\"", "0", "the text T shows"}, &ScriptRunner::expectText},
      {"expect timescale", {"expect timescale OP V", "0", "the time scale"}, &ScriptRunner::expectTimescale},
      {"expect audio-paused", {"expect audio-paused true|false", "0", "the global audio pause"},
       &ScriptRunner::expectAudioPaused},
      {"expect log", {"expect log \"TEXT\"", "0", "a line containing TEXT was logged since the script began"},
       &ScriptRunner::expectLog},
      {"expect count", {"expect count TAG OP N", "0", "the number of objects carrying TAG"},
       &ScriptRunner::expectCount},
      {"expect near", {"expect near T X Z R", "0", "T stands within R of X, Z on the ground"},
       &ScriptRunner::expectNear},
  };
  return table;
}

std::vector<ScriptCommand> ScriptRunner::commands() {
  std::vector<ScriptCommand> out;
  for (const Row& row : rows()) out.push_back(row.command);
  return out;
}

// Makes a Markdown table straight from the rows, so the documentation follows the commands that
// are really dispatched.
std::string ScriptRunner::commandTable() {
  std::string out = "| command | frames it advances | what it does |\n|---|---|---|\n";
  // A bare | would end the table's cell, even inside a code span.
  auto cell = [](std::string_view text) {
    std::string escaped;
    // "pad plug|unplug" comes out as "pad plug\|unplug".
    for (char c : text) escaped += c == '|' ? std::string("\\|") : std::string(1, c);
    return escaped;
  };
  for (const Row& row : rows())
    out += fmt::format("| `{}` | {} | {} |\n", cell(row.command.usage), cell(row.command.frames),
                       cell(row.command.does));
  return out;
}

// Goes over the rows twice: once to find the longest usage text, then to print each line with its
// usage padded to that width, so the descriptions line up. The width argument must directly follow
// the usage in the format call, because the nested braces take the next argument.
std::string ScriptRunner::commandHelp() {
  size_t width = 0;
  for (const Row& row : rows()) width = std::max(width, std::string_view(row.command.usage).size());
  std::string out;
  for (const Row& row : rows())
    out += fmt::format("  {:<{}}  {} (frames: {})\n", row.command.usage, width, row.command.does, row.command.frames);
  return out;
}

bool ScriptRunner::execute(const Line& line) {
  const std::string& cmd = line.words[0].text;
  const bool isExpect = cmd == "expect";
  // Joins the first two words of an expectation into one key, such as "expect store". A bare
  // "expect" matches no row and is reported as an unknown expectation.
  const std::string key = isExpect && line.words.size() > 1 ? "expect " + line.words[1].text : cmd;
  for (const Row& row : rows())
    if (key == row.key) return (this->*row.run)(line);
  if (isExpect) return fail(line, fmt::format("unknown expectation {}", line.words.size() > 1 ? line.words[1].text : ""));
  return fail(line, fmt::format("unknown command {}", cmd));
}

// Reads a word as a whole number with both limits included, and reports the allowed range when it
// is not one. A missing word arrives as empty text and is reported as "nothing". On failure out
// may already hold the number that was out of range.
bool ScriptRunner::wholeNumber(const Line& line, const std::string& text, const char* what, long lo, long hi,
                               long& out) {
  if (parseInt(text, out) && out >= lo && out <= hi) return true;
  return fail(line, fmt::format("{} takes a whole number from {} to {}, not {}", what, lo, hi,
                                text.empty() ? "nothing" : text));
}

// The same for numbers with a fraction; parseNumber has already refused infinities and NaN, so the
// range test compares finite values.
bool ScriptRunner::realNumber(const Line& line, const std::string& text, const char* what, double lo, double hi,
                              double& out) {
  if (parseNumber(text, out) && out >= lo && out <= hi) return true;
  return fail(line, fmt::format("{} takes a number from {} to {}, not {}", what, lo, hi, text.empty() ? "nothing" : text));
}

// ---- Commands ----

bool ScriptRunner::runFrames(const Line& line) {
  long n = 0;
  if (!wholeNumber(line, arg(line, 1), "frames", 0, kMaxFrames, n)) return false;
  frames(n);
  return true;
}

bool ScriptRunner::runSeconds(const Line& line) {
  double s = 0;
  if (!realNumber(line, arg(line, 1), "seconds", 0, kMaxSeconds, s)) return false;
  // The small slack absorbs rounding in a clock built by adding up frame times. Without it, a sum
  // landing a hair below the end would cost one more frame. With 0 seconds the end lies just
  // behind the clock and no frame runs.
  double end = engine_.time().unscaledTime + s - 1e-9;
  while (engine_.time().unscaledTime < end && !engine_.quitRequested()) host_.runFrame();
  return true;
}

// One handler for click, press and release. A press feeds the pointer down, a release feeds it up,
// and neither runs a frame; a click does both with a frame after each. Even a release needs a
// target that is active and on the screen, unlike "pointer up".
bool ScriptRunner::runPointer(const Line& line) {
  const std::string& cmd = arg(line, 0);
  if (line.words.size() < 2) return fail(line, fmt::format("usage: {} T", cmd));
  Vec2 p;
  if (!pointAt(line, arg(line, 1), p)) return false;
  // The input's y runs the other way: in a window 720 high, y 100 in the script becomes 620.
  Vec2 f = feedPoint(host_, p);
  // Kept in script pixels, not in the input's, because runPointerUp converts it again.
  pointer_ = p;
  if (cmd != "release") {
    InputFeed::pointerMove(0, f.x, f.y);
    InputFeed::pointerDown(0, f.x, f.y);
    pointerDown_ = true;
  }
  // Gives the game one frame with the pointer held before it is lifted, and the frame after the
  // lift lets it act on the release.
  if (cmd == "click") host_.runFrame();
  if (cmd != "press") {
    InputFeed::pointerUp(0, f.x, f.y);
    pointerDown_ = false;
  }
  if (cmd == "click") host_.runFrame();
  return true;
}

bool ScriptRunner::runDrag(const Line& line) {
  if (line.words.size() < 4) return fail(line, "usage: drag T DX DY [FRAMES]");
  double dx = 0, dy = 0;
  long n = 10;
  // All numbers are checked before the pointer goes down, so a mistyped drag leaves no input
  // behind.
  if (!realNumber(line, arg(line, 2), "drag DX", -kMaxDragPixels, kMaxDragPixels, dx) ||
      !realNumber(line, arg(line, 3), "drag DY", -kMaxDragPixels, kMaxDragPixels, dy) ||
      (line.words.size() > 4 && !wholeNumber(line, arg(line, 4), "drag FRAMES", 1, kMaxDragFrames, n)))
    return false;
  Vec2 p;
  if (!pointAt(line, arg(line, 1), p)) return false;
  Vec2 f = feedPoint(host_, p);
  InputFeed::pointerMove(0, f.x, f.y);
  InputFeed::pointerDown(0, f.x, f.y);
  pointerDown_ = true;
  // The press gets a frame of its own before any movement, which is the extra one in FRAMES + 1.
  host_.runFrame();
  for (long i = 1; i <= n; ++i) {
    // Each point is worked out from the start instead of being added to the last one, so rounding
    // does not pile up and the final step is the full distance. DX 100 over 10 frames gives 10, 20
    // and so on to 100. The start must be on the screen, but later points may leave it.
    pointer_ = p + Vec2{static_cast<float>(dx), static_cast<float>(dy)} * (static_cast<float>(i) / static_cast<float>(n));
    Vec2 q = feedPoint(host_, pointer_);
    InputFeed::pointerMove(0, q.x, q.y);
    host_.runFrame();
  }
  return true;
}

// Lifts the pointer at the last place a click, press, release or drag left it, so a drag can end
// wherever it stopped without a target there.
bool ScriptRunner::runPointerUp(const Line& line) {
  if (arg(line, 1) != "up") return fail(line, "usage: pointer up");
  Vec2 f = feedPoint(host_, pointer_);
  InputFeed::pointerUp(0, f.x, f.y);
  pointerDown_ = false;
  return true;
}

bool ScriptRunner::runKey(const Line& line) {
  if (line.words.size() < 3) return fail(line, "usage: key NAME down|up|tap");
  KeyCode k = scriptKey(arg(line, 1));
  if (k == KeyCode::None) return fail(line, fmt::format("no key named {}", arg(line, 1)));
  const std::string& how = arg(line, 2);
  // Down and up feed the key and run no frame, so several keys can change before the next frame
  // command. A key put down stays so until a later line feeds its release.
  if (how == "down") InputFeed::key(k, true);
  else if (how == "up") InputFeed::key(k, false);
  else if (how == "tap") {
    // The frame in between lets the game see the key held; the one after lets it see the release.
    InputFeed::key(k, true);
    host_.runFrame();
    InputFeed::key(k, false);
    host_.runFrame();
  } else return fail(line, "usage: key NAME down|up|tap");
  return true;
}

bool ScriptRunner::runAxis(const Line& line) {
  double v = 0;
  if (line.words.size() < 3) return fail(line, "usage: axis NAME VALUE");
  if (!realNumber(line, arg(line, 2), "axis VALUE", -1, 1, v)) return false;
  VirtualAxis* axis = nullptr;
  // An axis this runner registered earlier is used again, so a name is registered on its first use
  // and further lines just move the same axis.
  for (VirtualAxis* a : axes_)
    if (a->name() == arg(line, 1)) axis = a;
  if (!axis) {
    axis = &Input::registerVirtualAxis(arg(line, 1));
    axes_.push_back(axis);
  }
  axis->update(static_cast<float>(v));
  return true;
}

// Handles the three pad forms. The word after pad is tried as plug or unplug, then as a button
// name, then as an axis name, and the first that fits decides what the remaining word must be.
bool ScriptRunner::runPad(const Line& line) {
  const char* usage = "usage: pad plug|unplug, pad BUTTON down|up|tap or pad AXIS VALUE";
  const std::string& what = arg(line, 1);
  if (what.empty()) return fail(line, usage);
  std::string error;
  // Asked for before the words are fully checked, so where no virtual pad can be had, that is the
  // message even for a misspelt button.
  VirtualPad* pad = host_.virtualPad(error);
  if (!pad) return fail(line, "no pad: " + error);
  if (what == "plug" || what == "unplug") {
    if (line.words.size() != 2) return fail(line, usage);
    if (what == "unplug") pad->unplug();
    else if (!pad->plug(error)) return fail(line, "the pad cannot be plugged in: " + error);
    return true;
  }
  if (line.words.size() != 3) return fail(line, usage);
  const SDL_GameControllerButton button = VirtualPad::buttonNamed(what);
  if (button != SDL_CONTROLLER_BUTTON_INVALID) {
    const std::string& how = arg(line, 2);
    if (how != "down" && how != "up" && how != "tap") return fail(line, usage);
    // True for both down and tap; the release that completes a tap follows below, after a frame.
    if (!pad->setButton(button, how != "up", error)) return fail(line, error);
    if (how == "tap") {
      host_.runFrame();
      if (!pad->setButton(button, false, error)) return fail(line, error);
      host_.runFrame();
    }
    return true;
  }
  const SDL_GameControllerAxis axis = VirtualPad::axisNamed(what);
  if (axis == SDL_CONTROLLER_AXIS_INVALID) return fail(line, fmt::format("the pad has no button or axis named {}", what));
  double v = 0;
  // A trigger rests at 0 and goes to 1, while a stick goes both ways, so -1 is accepted for leftx
  // but refused for lefttrigger.
  const bool trigger = VirtualPad::isTrigger(axis);
  if (!realNumber(line, arg(line, 2), trigger ? "a pad trigger" : "a pad stick", trigger ? 0 : -1, 1, v)) return false;
  if (!pad->setAxis(axis, static_cast<float>(v), error)) return fail(line, error);
  return true;
}

bool ScriptRunner::runTilt(const Line& line) {
  double x = 0;
  if (!realNumber(line, arg(line, 1), "tilt", -kMaxTilt, kMaxTilt, x)) return false;
  // The other two parts stay fixed and the vector is not scaled back to length 1: tilt 0.5 feeds
  // (0.5, 0, -1), about 1.12 long.
  InputFeed::setAcceleration({static_cast<float>(x), 0, -1});
  return true;
}

bool ScriptRunner::runAds(const Line& line) {
  const std::string& policy = arg(line, 1);
  // Checked here so that the host is handed one of these three words and nothing else.
  if (policy != "watch" && policy != "skip" && policy != "unavailable")
    return fail(line, "usage: ads watch|skip|unavailable");
  host_.setAdsPolicy(policy);
  return true;
}

bool ScriptRunner::runStore(const Line& line) {
  long v = 0;
  if (line.words.size() < 3) return fail(line, "usage: store KEY VALUE");
  // The limits are those of an int, so the cast below cannot change the value: 2147483648 is
  // refused rather than wrapped.
  if (!wholeNumber(line, arg(line, 2), "store VALUE", INT_MIN, INT_MAX, v)) return false;
  engine_.store().setInt(arg(line, 1), static_cast<int>(v));
  return true;
}

bool ScriptRunner::runSet(const Line& line) {
  AtTarget at;
  std::string error;
  if (line.words.size() < 3) return fail(line, "usage: set @Class.field VALUE");
  // parseAt fills error when the target is malformed. If error is still empty here, the @ or the
  // member was missing, and the general message is used.
  if (arg(line, 1).empty() || arg(line, 1)[0] != '@' || !parseAt(arg(line, 1), at, error) || at.member.empty())
    return fail(line, error.empty() ? "set takes @Class.member" : error);
  const ClassInfo* cls = Registry::find(at.cls);
  if (!cls) return fail(line, fmt::format("no class {}", at.cls));
  Value parsed;
  if (!parseValue(arg(line, 2), line.words[2].quoted, parsed, error))
    return fail(line, fmt::format("set {}: {}", arg(line, 1), error));
  // Statics are looked up before fields and need no instance, so they can be set in a scene that
  // has no component of the class.
  if (const StaticInfo* s = cls->findStatic(at.member)) {
    Value v;
    if (!coerce(parsed, s->type.kind, v))
      return fail(line, fmt::format("{}.{} is a {}", at.cls, at.member, fieldTypeName(s->type)));
    // A static's setter may throw; that becomes an ordinary failure of this line instead of ending
    // the program.
    try {
      s->set(v);
    } catch (const std::exception& e) {
      return fail(line, e.what());
    }
    return true;
  }
  Scene& scene = engine_.activeScene();
  const FieldInfo* f = cls->findField(at.member);
  if (!f) return fail(line, fmt::format("{} has no field {}", at.cls, at.member));
  Component* c = instanceOf(scene, *cls);
  if (!c) return fail(line, fmt::format("no {} in scene {}", at.cls, scene.name()));
  Value v;
  // The value must suit the field's kind: 1 is accepted for a bool or a float field, while 1.0 is
  // refused for an int one.
  if (!coerce(parsed, f->type.kind, v))
    return fail(line, fmt::format("{}.{} is a {}", at.cls, at.member, fieldTypeName(f->type)));
  f->set(*c, v);
  return true;
}

bool ScriptRunner::runCall(const Line& line) {
  AtTarget at;
  std::string error;
  if (line.words.size() < 2) return fail(line, "usage: call @Class.method [ARG]");
  if (arg(line, 1).empty() || arg(line, 1)[0] != '@' || !parseAt(arg(line, 1), at, error) || at.member.empty())
    return fail(line, error.empty() ? "call takes @Class.member" : error);
  const ClassInfo* cls = Registry::find(at.cls);
  if (!cls) return fail(line, fmt::format("no class {}", at.cls));
  const MethodInfo* m = cls->findMethod(at.member);
  if (!m) return fail(line, fmt::format("{} has no method {}", at.cls, at.member));
  Scene& scene = engine_.activeScene();
  Component* c = instanceOf(scene, *cls);
  if (!c) return fail(line, fmt::format("no {} in scene {}", at.cls, scene.name()));
  Arg a;
  if (m->arg != ArgType::None) {
    Value parsed, v;
    // Picks the field kind that coerce should aim for, so an argument converts by the same rules
    // as a value given to set. Whatever is not an int, a float or a bool is taken as a string.
    FieldKind kind = m->arg == ArgType::Int     ? FieldKind::Int
                     : m->arg == ArgType::Float ? FieldKind::Float
                     : m->arg == ArgType::Bool  ? FieldKind::Bool
                                                : FieldKind::String;
    // A word that cannot be read at all is reported with the reason. A missing word, or one of the
    // wrong kind, falls to the next test, which names the type wanted.
    if (line.words.size() >= 3 && !parseValue(arg(line, 2), line.words[2].quoted, parsed, error))
      return fail(line, fmt::format("{}.{} takes {}: {}", at.cls, at.member, argTypeName(m->arg), error));
    if (line.words.size() < 3 || !coerce(parsed, kind, v))
      return fail(line, fmt::format("{}.{} takes {}", at.cls, at.member, argTypeName(m->arg)));
    a = toArg(v);
  }
  // The call happens at once, with no frame run before or after it. A script checks its effect
  // with an expect line, adding frames first if the effect takes time.
  Scene::guarded(*c, m->name.c_str(), [&] { m->invoke(*c, a); });
  return true;
}

bool ScriptRunner::runScreenshot(const Line& line) {
  if (line.words.size() < 2) return fail(line, "usage: screenshot FILE");
  std::string error;
  if (!host_.screenshot(arg(line, 1), error)) return fail(line, fmt::format("screenshot {}: {}", arg(line, 1), error));
  return true;
}

bool ScriptRunner::runPrint(const Line& line) {
  if (line.words.size() < 2) return fail(line, "usage: print T");
  SceneObject* o = nullptr;
  if (!resolveTarget(line, arg(line, 1), o)) return false;
  Vec3 p = o->transform().position();
  // The y angle, the turn about the vertical axis, is what gets printed as the heading.
  Vec3 e = o->transform().eulerAngles();
  fmt::print("{}:{}: {} at ({:.2f}, {:.2f}, {:.2f}) heading {:.1f} active {}\n", file_, line.number, arg(line, 1), p.x,
             p.y, p.z, e.y, o->activeInHierarchy());
  return true;
}

// ---- Expectations ----

bool ScriptRunner::expectNumber(const Line& line, const std::string& subject, double got, size_t opAt, bool exact) {
  // opAt is the place of the operator in the line, and the number is the word after it. Missing
  // words read as empty, which is no operator, so a line that is too short gets the usage message.
  const std::string& op = arg(line, opAt);
  double want = 0;
  if (!isOperator(op) || !parseNumber(arg(line, opAt + 1), want))
    return fail(line, fmt::format("usage: expect {} OP NUMBER (a finite number)", arg(line, 1)));
  if (compare(got, op, want, exact)) return true;
  return fail(line, fmt::format("expected {} {} {} got {}", subject, op, arg(line, opAt + 1), got));
}

// Word at must be exactly true or false; 1 and 0 are not accepted here, unlike in "expect value".
bool ScriptRunner::expectBool(const Line& line, const std::string& subject, bool got, size_t at) {
  const std::string& want = arg(line, at);
  if (want != "true" && want != "false") return fail(line, fmt::format("usage: expect {} ... true|false", arg(line, 1)));
  if (got == (want == "true")) return true;
  return fail(line, fmt::format("expected {} {} got {}", subject, want, got ? "true" : "false"));
}

bool ScriptRunner::expectStore(const Line& line) {
  if (line.words.size() < 5) return fail(line, "usage: expect store KEY OP N");
  // Compared exactly: a stored 32-bit number converts to a double without loss.
  return expectNumber(line, fmt::format("store {}", arg(line, 2)), engine_.store().getInt(arg(line, 2)), 3, true);
}

bool ScriptRunner::expectTimescale(const Line& line) {
  // Compared with the tolerance, so a scale that rounding left slightly off the written number
  // still matches.
  return expectNumber(line, "timescale", engine_.time().timeScale, 2, false);
}

bool ScriptRunner::expectCount(const Line& line) {
  if (line.words.size() < 5) return fail(line, "usage: expect count TAG OP N");
  return expectNumber(line, fmt::format("count {}", arg(line, 2)),
                      static_cast<double>(engine_.activeScene().countWithTag(arg(line, 2))), 3, true);
}

bool ScriptRunner::expectAudioPaused(const Line& line) {
  return expectBool(line, "audio-paused", host_.audioPaused(), 2);
}

bool ScriptRunner::expectScene(const Line& line) {
  Scene& scene = engine_.activeScene();
  const std::string& want = arg(line, 2);
  long index = 0;
  // A word that reads as a whole number is taken as a build index, so a scene whose name is all
  // digits can be named by its index but not by that name.
  bool byIndex = parseInt(want, index);
  bool ok = byIndex ? scene.buildIndex() == index : scene.name() == want;
  if (ok) return true;
  return fail(line, fmt::format("expected scene {} got {} (index {})", want, scene.name(), scene.buildIndex()));
}

bool ScriptRunner::expectLog(const Line& line) {
  if (line.words.size() < 3) return fail(line, "usage: expect log \"TEXT\"");
  // Starts at the log position noted when the script began.
  if (Log::contains(arg(line, 2), logStart_)) return true;
  return fail(line, fmt::format("expected log \"{}\" got no such line", arg(line, 2)));
}

bool ScriptRunner::expectActive(const Line& line) {
  SceneObject* o = nullptr;
  // The target has to be found even when false is expected. @Class.method looks among active
  // controls, so an object that should be inactive is better named by its path, its class or a
  // field that links to it.
  if (!resolveTarget(line, arg(line, 2), o)) return false;
  return expectBool(line, fmt::format("active {}", arg(line, 2)), o->activeInHierarchy(), 3);
}

bool ScriptRunner::expectNear(const Line& line) {
  SceneObject* o = nullptr;
  if (!resolveTarget(line, arg(line, 2), o)) return false;
  double x = 0, z = 0, r = 0;
  // Missing words read as empty and are refused, so this also covers a line that is too short.
  if (!parseNumber(arg(line, 3), x) || !parseNumber(arg(line, 4), z) || !parseNumber(arg(line, 5), r))
    return fail(line, "usage: expect near T X Z R (finite numbers)");
  Vec3 p = o->transform().position();
  // Height is left out: an object at (3, 7, 4) is 5 away from 0, 0 and passes with R 5, since the
  // edge counts as near.
  double d = std::hypot(p.x - x, p.z - z);
  if (d <= r) return true;
  return fail(line, fmt::format("expected {} within {} of ({}, {}) got ({:.2f}, {:.2f}), {:.2f} away", arg(line, 2),
                                arg(line, 5), arg(line, 3), arg(line, 4), p.x, p.z, d));
}

bool ScriptRunner::expectText(const Line& line) {
  SceneObject* o = nullptr;
  if (!resolveTarget(line, arg(line, 2), o)) return false;
  if (line.words.size() < 4) return fail(line, "usage: expect text T \"TEXT\"");
  // The first component with a string field called text decides the result. If its text differs
  // the line fails, and components further on are not looked at.
  for (auto& c : o->components()) {
    const FieldInfo* f = c->classInfo().findField("text");
    if (!f || f->type.kind != FieldKind::String) continue;
    std::string got = f->get(*c).as<std::string>();
    if (got == arg(line, 3)) return true;
    return fail(line, fmt::format("expected text {} \"{}\" got \"{}\"", arg(line, 2), arg(line, 3), got));
  }
  return fail(line, fmt::format("{} shows no text", arg(line, 2)));
}

// Checks a static or a field, or one element of a list, against a written value. The static is
// looked up first, as in runSet, so both commands mean the same thing by a name that is both.
bool ScriptRunner::expectValue(const Line& line) {
  AtTarget at;
  std::string error;
  const std::string& target = arg(line, 2);
  if (line.words.size() < 5 || target.empty() || target[0] != '@' || !parseAt(target, at, error) || at.member.empty())
    return fail(line, error.empty() ? "usage: expect value @Class.field OP V" : error);
  const ClassInfo* cls = Registry::find(at.cls);
  if (!cls) return fail(line, fmt::format("no class {}", at.cls));
  Scene& scene = engine_.activeScene();
  Value got;
  if (const StaticInfo* s = cls->findStatic(at.member)) {
    got = s->get();
  } else if (const FieldInfo* f = cls->findField(at.member)) {
    Component* c = instanceOf(scene, *cls);
    if (!c) return fail(line, fmt::format("no {} in scene {}", at.cls, scene.name()));
    got = f->get(*c);
  } else {
    return fail(line, fmt::format("{} has no field {}", at.cls, at.member));
  }
  if (at.index >= 0) {
    // Covers both a value that is not a list and an index past its end; parseAt has already
    // refused negative ones.
    if (!got.is<ValueList>() || static_cast<size_t>(at.index) >= got.as<ValueList>().size())
      return fail(line, fmt::format("{}.{}[{}] does not exist", at.cls, at.member, at.index));
    Value element = got.as<ValueList>()[static_cast<size_t>(at.index)];  // see resolveTarget
    got = std::move(element);
  }
  const std::string& op = arg(line, 3);
  Value want;
  if (!isOperator(op)) return fail(line, "usage: expect value @Class.field OP V");
  if (!parseValue(arg(line, 4), line.words[4].quoted, want, error))
    return fail(line, fmt::format("expect value {}: {}", target, error));
  double a = 0, b = 0;
  bool ok;
  // Bools count as 0 and 1 here. A quoted word is a string and does not compare with a number, so
  // a mismatch of kinds ends in the "cannot compare" message instead of passing or failing
  // quietly.
  if (asNumber(got, a) && asNumber(want, b)) {
    // The tolerance is dropped when both sides are ints. Written as 3, the number is compared
    // exactly with an int field; written as 3.0, it is a float and compared within 1e-4.
    ok = compare(a, op, b, got.is<int>() && want.is<int>());
  } else if (got.is<std::string>() && want.is<std::string>() && (op == "==" || op == "!=")) {
    // Whether the texts are equal must agree with whether equality was asked for: "a" against "b"
    // with != gives false == false, which passes. Ordering operators on strings are not offered.
    ok = (got.as<std::string>() == want.as<std::string>()) == (op == "==");
  } else {
    return fail(line, fmt::format("expected {} {} {} got {} (cannot compare)", target, op, arg(line, 4),
                                  valueToString(got)));
  }
  if (ok) return true;
  return fail(line, fmt::format("expected {} {} {} got {}", target, op, valueToString(want), valueToString(got)));
}

}  // namespace shift::app
