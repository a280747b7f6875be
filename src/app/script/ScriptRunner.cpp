#include "app/script/ScriptRunner.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <fstream>
#include <iostream>
#include <sstream>
#include <utility>

#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/reflect/ClassInfo.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/store/Store.h"

namespace shift::app {
using namespace shift::platform;

namespace {

bool parseNumber(const std::string& s, double& out) {
  if (s.empty()) return false;
  const char* b = s.data();
  const char* e = s.data() + s.size();
  if (*b == '+') ++b;
  auto [end, ec] = std::from_chars(b, e, out);
  return ec == std::errc() && end == e;
}

bool parseInt(const std::string& s, long& out) {
  const char* b = s.data();
  const char* e = s.data() + s.size();
  auto [end, ec] = std::from_chars(b, e, out);
  return !s.empty() && ec == std::errc() && end == e;
}

// A command's value word as a registry value: a number, true/false, or a quoted string.
bool parseValue(const std::string& text, bool quoted, Value& out) {
  if (quoted) {
    out = Value(text);
    return true;
  }
  if (text == "true" || text == "false") {
    out = Value(text == "true");
    return true;
  }
  long i = 0;
  if (parseInt(text, i)) {
    out = Value(static_cast<int>(i));
    return true;
  }
  double d = 0;
  if (parseNumber(text, d)) {
    out = Value(static_cast<float>(d));
    return true;
  }
  return false;
}

// Converts a parsed value to the kind a field or argument holds; false when it cannot.
bool coerce(const Value& in, FieldKind kind, Value& out) {
  switch (kind) {
    case FieldKind::Int:
    case FieldKind::Enum:
      if (in.is<int>()) { out = in; return true; }
      if (in.is<bool>()) { out = Value(in.as<bool>() ? 1 : 0); return true; }
      return false;
    case FieldKind::Float:
      if (in.is<float>()) { out = in; return true; }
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
      return false;
  }
}

// A parsed script value as a method argument (numbers, bools and strings only).
Arg toArg(const Value& v) {
  if (v.is<int>()) return v.as<int>();
  if (v.is<float>()) return v.as<float>();
  if (v.is<bool>()) return v.as<bool>();
  if (v.is<std::string>()) return v.as<std::string>();
  return std::monostate{};
}

bool asNumber(const Value& v, double& out) {
  if (v.is<int>()) out = v.as<int>();
  else if (v.is<float>()) out = v.as<float>();
  else if (v.is<bool>()) out = v.as<bool>() ? 1 : 0;
  else return false;
  return true;
}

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

bool isOperator(const std::string& op) {
  return op == "==" || op == "!=" || op == "<" || op == "<=" || op == ">" || op == ">=";
}

// Script key names ("Return", "LeftShift", "Left"...) to key codes.
KeyCode scriptKey(const std::string& name) {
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
  int nth = 1;
  long index = -1;
  bool hasArg = false;
};

bool parseAt(const std::string& t, AtTarget& out, std::string& error) {
  std::string rest = t.substr(1);
  if (auto open = rest.find('['); open != std::string::npos) {
    auto close = rest.find(']', open);
    if (close == std::string::npos || !parseInt(rest.substr(open + 1, close - open - 1), out.index)) {
      error = fmt::format("bad list index in {}", t);
      return false;
    }
    rest = rest.substr(0, open) + rest.substr(close + 1);
  }
  if (auto open = rest.find('('); open != std::string::npos) {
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
    if (!parseInt(rest.substr(hash + 1), n) || n < 1) {
      error = fmt::format("bad #N in {} (N counts from 1)", t);
      return false;
    }
    out.nth = static_cast<int>(n);
    rest = rest.substr(0, hash);
  }
  auto dot = rest.find('.');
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

bool bindingCalls(const BindingValue& b, const ClassInfo& cls, const std::string& method) {
  if (b.method != method || !b.target.object) return false;
  Component* receiver = b.target.object->getComponent(cls);
  return receiver != nullptr;
}

}  // namespace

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
      if (c == ' ' || c == '\t' || c == '\r') {
        ++i;
        continue;
      }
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
      line.words.push_back(std::move(w));
    }
    if (bad) return 2;
    if (!line.words.empty()) lines.push_back(std::move(line));
  }
  for (const Line& line : lines)
    if (!execute(line)) return 1;
  for (VirtualAxis* axis : axes_) Input::unregisterVirtualAxis(axis);
  axes_.clear();
  Log::info("{}: every expectation met", name);
  return 0;
}

bool ScriptRunner::fail(const Line& line, const std::string& message) {
  std::string msg = fmt::format("{}:{}: {}", file_, line.number, message);
  std::cerr << msg << "\n";
  Log::write(msg);
  failures_.push_back(msg);
  return false;
}

void ScriptRunner::frames(long n) {
  for (long i = 0; i < n && !engine_.quitRequested(); ++i) host_.runFrame();
}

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
            bool quoted = at.arg.size() >= 2 && at.arg.front() == '"' && at.arg.back() == '"';
            std::string text = quoted ? at.arg.substr(1, at.arg.size() - 2) : at.arg;
            if (!parseValue(text, quoted, want)) continue;
            if (argToString(b.arg) != argToString(toArg(want))) continue;
          }
          if (found.empty() || found.back() != o) found.push_back(o);
        }
      }
    }
    if (static_cast<int>(found.size()) < at.nth)
      return fail(line, fmt::format("no active control calls {}.{}{}{}", at.cls, at.member,
                                    at.hasArg ? "(" + at.arg + ")" : "",
                                    at.nth > 1 ? fmt::format(" #{} (found {})", at.nth, found.size()) : ""));
    out = found[static_cast<size_t>(at.nth - 1)];
    return true;
  }
  Component* c = instanceOf(scene, *cls);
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
  if (!v.is<ObjectLink>() || !v.as<ObjectLink>().object)
    return fail(line, fmt::format("{}.{} refers to no object", at.cls, at.member));
  out = v.as<ObjectLink>().object;
  return true;
}

bool ScriptRunner::pointAt(const Line& line, const std::string& target, Vec2& outPixels) {
  SceneObject* o = nullptr;
  if (!resolveTarget(line, target, o)) return false;
  if (!o->activeInHierarchy()) return fail(line, fmt::format("{} is not active", target));
  if (!host_.screenCentre(*o, outPixels)) return fail(line, fmt::format("{} has no rectangle on the screen", target));
  // A player cannot touch what lies beyond the window's edge.
  Vec2 size = host_.screenSize();
  if (outPixels.x < 0 || outPixels.y < 0 || outPixels.x >= size.x || outPixels.y >= size.y)
    return fail(line, fmt::format("{} is off the screen at ({:.0f}, {:.0f}) of {:.0f} x {:.0f}", target, outPixels.x,
                                  outPixels.y, size.x, size.y));
  return true;
}

bool ScriptRunner::execute(const Line& line) {
  const auto& w = line.words;
  const std::string& cmd = w[0].text;
  auto arg = [&](size_t i) -> const std::string& {
    static const std::string empty;
    return i < w.size() ? w[i].text : empty;
  };
  auto need = [&](size_t n, const char* usage) {
    if (w.size() < n) return fail(line, fmt::format("usage: {}", usage));
    return true;
  };
  // Pixels of the script (origin top-left, y down) to the input's (origin bottom-left, y up).
  auto feedPoint = [&](const Vec2& p) { return Vec2{p.x, host_.screenSize().y - p.y}; };

  if (cmd == "frames") {
    long n = 0;
    if (!need(2, "frames N") || !parseInt(arg(1), n) || n < 0) return fail(line, "frames takes a whole number");
    frames(n);
    return true;
  }
  if (cmd == "seconds") {
    double s = 0;
    if (!need(2, "seconds S") || !parseNumber(arg(1), s) || s < 0) return fail(line, "seconds takes a number");
    double end = engine_.time().unscaledTime + s - 1e-9;
    while (engine_.time().unscaledTime < end && !engine_.quitRequested()) host_.runFrame();
    return true;
  }
  if (cmd == "click" || cmd == "press" || cmd == "release") {
    if (!need(2, "click T")) return false;
    Vec2 p;
    if (!pointAt(line, arg(1), p)) return false;
    Vec2 f = feedPoint(p);
    pointer_ = p;
    if (cmd != "release") {
      InputFeed::pointerMove(0, f.x, f.y);
      InputFeed::pointerDown(0, f.x, f.y);
      pointerDown_ = true;
    }
    if (cmd == "click") host_.runFrame();
    if (cmd != "press") {
      InputFeed::pointerUp(0, f.x, f.y);
      pointerDown_ = false;
    }
    if (cmd == "click") host_.runFrame();
    return true;
  }
  if (cmd == "drag") {
    if (!need(4, "drag T DX DY [FRAMES]")) return false;
    double dx = 0, dy = 0;
    long n = 10;
    if (!parseNumber(arg(2), dx) || !parseNumber(arg(3), dy) || (w.size() > 4 && (!parseInt(arg(4), n) || n < 1)))
      return fail(line, "usage: drag T DX DY [FRAMES]");
    Vec2 p;
    if (!pointAt(line, arg(1), p)) return false;
    Vec2 f = feedPoint(p);
    InputFeed::pointerMove(0, f.x, f.y);
    InputFeed::pointerDown(0, f.x, f.y);
    pointerDown_ = true;
    host_.runFrame();
    for (long i = 1; i <= n; ++i) {
      pointer_ = p + Vec2{static_cast<float>(dx), static_cast<float>(dy)} * (static_cast<float>(i) / static_cast<float>(n));
      Vec2 q = feedPoint(pointer_);
      InputFeed::pointerMove(0, q.x, q.y);
      host_.runFrame();
    }
    return true;
  }
  if (cmd == "pointer") {
    if (arg(1) != "up") return fail(line, "usage: pointer up");
    Vec2 f = feedPoint(pointer_);
    InputFeed::pointerUp(0, f.x, f.y);
    pointerDown_ = false;
    return true;
  }
  if (cmd == "key") {
    if (!need(3, "key NAME down|up|tap")) return false;
    KeyCode k = scriptKey(arg(1));
    if (k == KeyCode::None) return fail(line, fmt::format("no key named {}", arg(1)));
    const std::string& how = arg(2);
    if (how == "down") InputFeed::key(k, true);
    else if (how == "up") InputFeed::key(k, false);
    else if (how == "tap") {
      InputFeed::key(k, true);
      host_.runFrame();
      InputFeed::key(k, false);
      host_.runFrame();
    } else return fail(line, "usage: key NAME down|up|tap");
    return true;
  }
  if (cmd == "axis") {
    double v = 0;
    if (!need(3, "axis NAME VALUE") || !parseNumber(arg(2), v)) return fail(line, "usage: axis NAME VALUE");
    VirtualAxis* axis = nullptr;
    for (VirtualAxis* a : axes_)
      if (a->name() == arg(1)) axis = a;
    if (!axis) {
      axis = &Input::registerVirtualAxis(arg(1));
      axes_.push_back(axis);
    }
    axis->update(static_cast<float>(v));
    return true;
  }
  if (cmd == "tilt") {
    double x = 0;
    if (!need(2, "tilt X") || !parseNumber(arg(1), x)) return fail(line, "usage: tilt X");
    InputFeed::setAcceleration({static_cast<float>(x), 0, -1});
    return true;
  }
  if (cmd == "ads") {
    if (arg(1) != "watch" && arg(1) != "skip" && arg(1) != "unavailable")
      return fail(line, "usage: ads watch|skip|unavailable");
    host_.setAdsPolicy(arg(1));
    return true;
  }
  if (cmd == "store") {
    long v = 0;
    if (!need(3, "store KEY VALUE") || !parseInt(arg(2), v)) return fail(line, "usage: store KEY VALUE");
    engine_.store().setInt(arg(1), static_cast<int>(v));
    return true;
  }
  if (cmd == "set" || cmd == "call") {
    if (!need(2, cmd == "set" ? "set @Class.field VALUE" : "call @Class.method [ARG]")) return false;
    AtTarget at;
    std::string error;
    if (arg(1).empty() || arg(1)[0] != '@' || !parseAt(arg(1), at, error) || at.member.empty())
      return fail(line, error.empty() ? fmt::format("{} takes @Class.member", cmd) : error);
    const ClassInfo* cls = Registry::find(at.cls);
    if (!cls) return fail(line, fmt::format("no class {}", at.cls));
    Scene& scene = engine_.activeScene();
    if (cmd == "set") {
      Value parsed;
      if (!need(3, "set @Class.field VALUE") || !parseValue(arg(2), w[2].quoted, parsed))
        return fail(line, "usage: set @Class.field VALUE");
      if (const StaticInfo* s = cls->findStatic(at.member)) {
        Value v;
        if (!coerce(parsed, s->type.kind, v)) return fail(line, fmt::format("{}.{} is a {}", at.cls, at.member, fieldTypeName(s->type)));
        try {
          s->set(v);
        } catch (const std::exception& e) {
          return fail(line, e.what());
        }
        return true;
      }
      const FieldInfo* f = cls->findField(at.member);
      if (!f) return fail(line, fmt::format("{} has no field {}", at.cls, at.member));
      Component* c = instanceOf(scene, *cls);
      if (!c) return fail(line, fmt::format("no {} in scene {}", at.cls, scene.name()));
      Value v;
      if (!coerce(parsed, f->type.kind, v)) return fail(line, fmt::format("{}.{} is a {}", at.cls, at.member, fieldTypeName(f->type)));
      f->set(*c, v);
      return true;
    }
    const MethodInfo* m = cls->findMethod(at.member);
    if (!m) return fail(line, fmt::format("{} has no method {}", at.cls, at.member));
    Component* c = instanceOf(scene, *cls);
    if (!c) return fail(line, fmt::format("no {} in scene {}", at.cls, scene.name()));
    Arg a;
    if (m->arg != ArgType::None) {
      Value parsed, v;
      FieldKind kind = m->arg == ArgType::Int ? FieldKind::Int
                       : m->arg == ArgType::Float ? FieldKind::Float
                       : m->arg == ArgType::Bool ? FieldKind::Bool
                                                 : FieldKind::String;
      if (w.size() < 3 || !parseValue(arg(2), w[2].quoted, parsed) || !coerce(parsed, kind, v))
        return fail(line, fmt::format("{}.{} takes {}", at.cls, at.member, argTypeName(m->arg)));
      a = toArg(v);
    }
    Scene::guarded(*c, m->name.c_str(), [&] { m->invoke(*c, a); });
    return true;
  }
  if (cmd == "screenshot") {
    if (!need(2, "screenshot FILE")) return false;
    std::string error;
    if (!host_.screenshot(arg(1), error)) return fail(line, fmt::format("screenshot {}: {}", arg(1), error));
    return true;
  }
  if (cmd == "print") {
    // For writing scripts: where the target stands and which way it faces, on standard output.
    if (!need(2, "print T")) return false;
    SceneObject* o = nullptr;
    if (!resolveTarget(line, arg(1), o)) return false;
    Vec3 p = o->transform().position();
    Vec3 e = o->transform().eulerAngles();
    fmt::print("{}:{}: {} at ({:.2f}, {:.2f}, {:.2f}) heading {:.1f} active {}\n", file_, line.number, arg(1), p.x,
               p.y, p.z, e.y, o->activeInHierarchy());
    return true;
  }
  if (cmd == "expect") return expect(line);
  return fail(line, fmt::format("unknown command {}", cmd));
}

bool ScriptRunner::expect(const Line& line) {
  const auto& w = line.words;
  auto arg = [&](size_t i) -> const std::string& {
    static const std::string empty;
    return i < w.size() ? w[i].text : empty;
  };
  const std::string& what = arg(1);
  Scene& scene = engine_.activeScene();
  auto numeric = [&](const std::string& subject, double got, size_t opAt, bool exact) {
    const std::string& op = arg(opAt);
    double want = 0;
    if (!isOperator(op) || !parseNumber(arg(opAt + 1), want))
      return fail(line, fmt::format("usage: expect {} OP NUMBER", what));
    if (compare(got, op, want, exact)) return true;
    return fail(line, fmt::format("expected {} {} {} got {}", subject, op, arg(opAt + 1), got));
  };
  auto boolean = [&](const std::string& subject, bool got, size_t at) {
    const std::string& want = arg(at);
    if (want != "true" && want != "false") return fail(line, fmt::format("usage: expect {} ... true|false", what));
    if (got == (want == "true")) return true;
    return fail(line, fmt::format("expected {} {} got {}", subject, want, got ? "true" : "false"));
  };

  if (what == "store") {
    if (w.size() < 5) return fail(line, "usage: expect store KEY OP N");
    return numeric(fmt::format("store {}", arg(2)), engine_.store().getInt(arg(2)), 3, true);
  }
  if (what == "timescale") return numeric("timescale", engine_.time().timeScale, 2, false);
  if (what == "count") {
    if (w.size() < 5) return fail(line, "usage: expect count TAG OP N");
    return numeric(fmt::format("count {}", arg(2)), scene.countWithTag(arg(2)), 3, true);
  }
  if (what == "audio-paused") return boolean("audio-paused", host_.audioPaused(), 2);
  if (what == "scene") {
    const std::string& want = arg(2);
    long index = 0;
    bool byIndex = parseInt(want, index);
    bool ok = byIndex ? scene.buildIndex() == index : scene.name() == want;
    if (ok) return true;
    return fail(line, fmt::format("expected scene {} got {} (index {})", want, scene.name(), scene.buildIndex()));
  }
  if (what == "log") {
    if (w.size() < 3) return fail(line, "usage: expect log \"TEXT\"");
    if (Log::contains(arg(2), logStart_)) return true;
    return fail(line, fmt::format("expected log \"{}\" got no such line", arg(2)));
  }
  if (what == "active") {
    SceneObject* o = nullptr;
    if (!resolveTarget(line, arg(2), o)) return false;
    return boolean(fmt::format("active {}", arg(2)), o->activeInHierarchy(), 3);
  }
  if (what == "near") {
    // expect near T X Z R: the target stands within R of (X, Z) on the ground plane.
    SceneObject* o = nullptr;
    if (!resolveTarget(line, arg(2), o)) return false;
    double x = 0, z = 0, r = 0;
    if (!parseNumber(arg(3), x) || !parseNumber(arg(4), z) || !parseNumber(arg(5), r))
      return fail(line, "usage: expect near T X Z R");
    Vec3 p = o->transform().position();
    double d = std::hypot(p.x - x, p.z - z);
    if (d <= r) return true;
    return fail(line, fmt::format("expected {} within {} of ({}, {}) got ({:.2f}, {:.2f}), {:.2f} away", arg(2), arg(5),
                                  arg(3), arg(4), p.x, p.z, d));
  }
  if (what == "text") {
    SceneObject* o = nullptr;
    if (!resolveTarget(line, arg(2), o)) return false;
    if (w.size() < 4) return fail(line, "usage: expect text T \"TEXT\"");
    for (auto& c : o->components()) {
      const FieldInfo* f = c->classInfo().findField("text");
      if (!f || f->type.kind != FieldKind::String) continue;
      std::string got = f->get(*c).as<std::string>();
      if (got == arg(3)) return true;
      return fail(line, fmt::format("expected text {} \"{}\" got \"{}\"", arg(2), arg(3), got));
    }
    return fail(line, fmt::format("{} shows no text", arg(2)));
  }
  if (what == "value") {
    AtTarget at;
    std::string error;
    if (w.size() < 5 || arg(2).empty() || arg(2)[0] != '@' || !parseAt(arg(2), at, error) || at.member.empty())
      return fail(line, error.empty() ? "usage: expect value @Class.field OP V" : error);
    const ClassInfo* cls = Registry::find(at.cls);
    if (!cls) return fail(line, fmt::format("no class {}", at.cls));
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
      if (!got.is<ValueList>() || static_cast<size_t>(at.index) >= got.as<ValueList>().size())
        return fail(line, fmt::format("{}.{}[{}] does not exist", at.cls, at.member, at.index));
      Value element = got.as<ValueList>()[static_cast<size_t>(at.index)];  // see resolveTarget
      got = std::move(element);
    }
    const std::string& op = arg(3);
    Value want;
    if (!isOperator(op) || !parseValue(arg(4), w[4].quoted, want))
      return fail(line, "usage: expect value @Class.field OP V");
    double a = 0, b = 0;
    bool ok;
    if (asNumber(got, a) && asNumber(want, b)) {
      ok = compare(a, op, b, got.is<int>() && want.is<int>());
    } else if (got.is<std::string>() && want.is<std::string>() && (op == "==" || op == "!=")) {
      ok = (got.as<std::string>() == want.as<std::string>()) == (op == "==");
    } else {
      return fail(line, fmt::format("expected {} {} {} got {} (cannot compare)", arg(2), op, arg(4), valueToString(got)));
    }
    if (ok) return true;
    return fail(line, fmt::format("expected {} {} {} got {}", arg(2), op, valueToString(want), valueToString(got)));
  }
  return fail(line, fmt::format("unknown expectation {}", what));
}

}  // namespace shift::app
