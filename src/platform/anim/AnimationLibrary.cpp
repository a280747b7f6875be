/*
 * Turns JSON text into AnimationClip and AnimatorController objects and keeps them by name for
 * lookup. Text, file and directory loading end in loadDocuments, which runs a Parser over the
 * documents in two passes: clips first, then controllers, because states resolve their clip names
 * through findClip. A clip or controller that produced a message is dropped whole, while its
 * neighbours still load. The maps own the objects, and replaced or reset ones move to the retired
 * lists, since states and players hold raw pointers to them. Property curves are resolved through
 * Registry, so component classes must be registered before loading.
 */
#include "platform/core/Files.h"
#include "platform/anim/AnimationLibrary.h"

#include <fmt/format.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <unordered_set>

namespace shift::platform {
namespace {

using nlohmann::json;

// Checks one file's JSON and builds clips and controllers from it. It holds references to the
// caller's file name and error list, so it must not outlive them. `ok` turns false on the first
// error and is not set back; loadDocuments folds it into its result after each pass.
struct Parser {
  const std::string& file;
  std::vector<std::string>& errors;
  bool ok = true;

  // Records a message and marks the parse as failed without stopping it: the caller decides
  // whether to return, skip the entry or go on. An empty pointer stands for the document root and
  // is printed as "/".
  void error(const std::string& pointer, const std::string& message) {
    errors.push_back(fmt::format("{}: {}: {}", file, pointer.empty() ? "/" : pointer, message));
    ok = false;
  }

  // Reads an optional member of the given kind; reports a wrong type.
  bool number(const json& o, const char* key, const std::string& at, float& out) {
    // A missing key returns true and leaves `out` alone, so the caller's initial value acts as the
    // default. boolean() works the same way.
    auto it = o.find(key);
    if (it == o.end()) return true;
    // The comma operator lets a single statement report the error and return false; the same form
    // recurs below.
    if (!it->is_number()) return error(at + "/" + key, "must be a number"), false;
    out = it->get<float>();
    return true;
  }
  bool boolean(const json& o, const char* key, const std::string& at, bool& out) {
    auto it = o.find(key);
    if (it == o.end()) return true;
    if (!it->is_boolean()) return error(at + "/" + key, "must be true or false"), false;
    out = it->get<bool>();
    return true;
  }
  // False means a wrong type or a missing required key, both already reported. A missing optional
  // key gives true with `out` unchanged. Callers that ignore the result rely on the error count to
  // discard the entry.
  bool string(const json& o, const char* key, const std::string& at, std::string& out, bool required) {
    auto it = o.find(key);
    if (it == o.end()) {
      if (required) error(at, fmt::format("missing \"{}\"", key));
      return !required;
    }
    if (!it->is_string()) return error(at + "/" + key, "must be a string"), false;
    out = it->get<std::string>();
    return true;
  }

  // Reads a key list such as [[0, 0], [0.5, 90], [1, 0]] and stops at the first bad key. Keys
  // gather in a local vector, so `out` changes only once the whole list has passed.
  bool keys(const json& list, const std::string& at, Curve& out) {
    if (!list.is_array()) return error(at, "must be a list of [time, value] pairs"), false;
    std::vector<Keyframe> ks;
    for (size_t i = 0; i < list.size(); ++i) {
      const json& k = list[i];
      const std::string p = fmt::format("{}/{}", at, i);
      if (!k.is_array() || k.size() != 2 || !k[0].is_number() || !k[1].is_number())
        return error(p, "a key must be [time, value]"), false;
      Keyframe kf{k[0].get<float>(), k[1].get<float>()};
      if (kf.time < 0) return error(p, "key time must not be negative"), false;
      // Equal times pass, so [[0.5, 0], [0.5, 1]] is accepted, while [[0.5, 0], [0.4, 1]] is
      // rejected at index 1.
      if (!ks.empty() && kf.time < ks.back().time) return error(p, "keys must be in time order"), false;
      ks.push_back(kf);
    }
    if (ks.empty()) return error(at, "needs at least one key"), false;
    out = Curve(std::move(ks));
    return true;
  }

  // Resolves "Class.field" or "Class.field.component" to a registered class, field and component
  // index. "Image.color.a" splits into three parts and, for a Color field, gives component 3. On
  // failure `pc` may be partly filled, so the caller must drop it.
  bool propertyTarget(const std::string& text, const std::string& at, PropertyCurve& pc) {
    std::vector<std::string> parts;
    std::stringstream ss(text);
    for (std::string part; std::getline(ss, part, '.');) parts.push_back(part);
    if (parts.size() < 2 || parts.size() > 3)
      return error(at, fmt::format("property \"{}\" must be localPosition, localRotation, localScale "
                                   "or Class.field[.component]", text)), false;
    pc.className = parts[0];
    pc.fieldName = parts[1];
    pc.cls = Registry::find(pc.className);
    if (!pc.cls) return error(at, fmt::format("unknown component class \"{}\"", pc.className)), false;
    pc.field = pc.cls->findField(pc.fieldName);
    if (!pc.field) return error(at, fmt::format("class {} has no field \"{}\"", pc.className, pc.fieldName)), false;
    const FieldKind kind = pc.field->type.kind;
    // Without a component the field itself must be a Float, which -1 records. A vector or colour
    // has to name one component, because a key carries a single value.
    if (parts.size() == 2) {
      if (kind != FieldKind::Float)
        return error(at, fmt::format("{}.{} is {}; name a component (e.g. .a or .x)", pc.className,
                                     pc.fieldName, fieldTypeName(pc.field->type))), false;
      pc.component = -1;
      return true;
    }
    const std::string& c = parts[2];
    // The position in this string becomes the component index: "b" is 2 in a colour, "z" is 2 in a
    // vector.
    const std::string letters = kind == FieldKind::Color ? "rgba" : "xyzw";
    const int size = kind == FieldKind::Color || kind == FieldKind::Vector4 ? 4
                     : kind == FieldKind::Vector3                          ? 3
                     : kind == FieldKind::Vector2                          ? 2
                                                                           : 0;
    if (size == 0)
      return error(at, fmt::format("{}.{} is {}, which has no components", pc.className, pc.fieldName,
                                   fieldTypeName(pc.field->type))), false;
    const auto pos = letters.find(c);
    // The length test is needed because find() also matches longer runs: "xy" would be found at 0.
    // The size test rejects letters beyond the type, such as "z" at 2 on a Vector2 of size 2.
    if (c.size() != 1 || pos == std::string::npos || static_cast<int>(pos) >= size)
      return error(at, fmt::format("\"{}\" is not a component of {}", c, fieldTypeName(pc.field->type))), false;
    pc.component = static_cast<int>(pos);
    return true;
  }

  // Builds one clip, or returns null if anything in it was reported. A bad curve or event does not
  // end the parse, so one load can list several mistakes. `at` is the clip's JSON pointer and
  // prefixes its messages.
  std::unique_ptr<AnimationClip> clip(const json& j, const std::string& at) {
    if (!j.is_object()) return error(at, "a clip must be an object"), nullptr;
    auto c = std::make_unique<AnimationClip>();
    // The list may already hold messages from other entries or files, so success is judged by
    // growth since this point and not by emptiness.
    const size_t errorsBefore = errors.size();
    // Stays -1 when the file gives no length, which makes the clip end at its last key or event.
    float length = -1;
    string(j, "name", at, c->name, true);
    number(j, "length", at, length);
    boolean(j, "loop", at, c->loop);
    // Latest key or event time met so far. It supplies the default length and the lower bound for
    // an authored one.
    float end = 0;
    if (auto it = j.find("curves"); it != j.end()) {
      if (!it->is_array()) error(at + "/curves", "must be a list");
      else
        for (size_t i = 0; i < it->size(); ++i) {
          const json& cj = (*it)[i];
          const std::string p = fmt::format("{}/curves/{}", at, i);
          if (!cj.is_object()) { error(p, "a curve must be an object"); continue; }
          std::string path, property;
          // A missing path stays empty. A path of the wrong type is reported, but the curve is
          // still read so that its other mistakes show up too.
          string(cj, "path", p, path, false);
          if (!string(cj, "property", p, property, true)) continue;
          if (property == "localPosition" || property == "localRotation" || property == "localScale") {
            TransformCurve tc;
            tc.path = path;
            tc.channel = property == "localPosition"   ? TransformChannel::Position
                         : property == "localRotation" ? TransformChannel::Rotation
                                                       : TransformChannel::Scale;
            bool any = false;
            for (auto [key, curve] : {std::pair{"x", &tc.x}, std::pair{"y", &tc.y}, std::pair{"z", &tc.z}})
              if (auto k = cj.find(key); k != cj.end()) {
                // Set on presence, not on success, so a malformed "x" list gets its own message
                // without a second one about missing keys.
                any = true;
                if (keys(*k, p + "/" + key, *curve)) end = std::max(end, curve->endTime());
              }
            if (!any) error(p, "a transform curve needs keys for at least one of x, y, z");
            // Pushed even if a key list failed; the error count then discards the whole clip, so
            // an incomplete curve does not get out.
            c->transformCurves.push_back(std::move(tc));
          } else {
            PropertyCurve pc;
            pc.path = path;
            if (!propertyTarget(property, p + "/property", pc)) continue;
            auto k = cj.find("keys");
            if (k == cj.end()) { error(p, "missing \"keys\""); continue; }
            if (keys(*k, p + "/keys", pc.curve)) end = std::max(end, pc.curve.endTime());
            c->propertyCurves.push_back(std::move(pc));
          }
        }
    }
    if (auto it = j.find("events"); it != j.end()) {
      if (!it->is_array()) error(at + "/events", "must be a list");
      else
        for (size_t i = 0; i < it->size(); ++i) {
          const json& ej = (*it)[i];
          const std::string p = fmt::format("{}/events/{}", at, i);
          if (!ej.is_object()) { error(p, "an event must be an object"); continue; }
          AnimationEvent e;
          auto t = ej.find("time");
          if (t == ej.end() || !t->is_number()) { error(p, "an event needs a number \"time\""); continue; }
          e.time = t->get<float>();
          if (e.time < 0) { error(p + "/time", "must not be negative"); continue; }
          if (!string(ej, "function", p, e.function, true)) continue;
          if (auto a = ej.find("arg"); a != ej.end()) {
            // Order matters: is_number() is also true for integers, so the integer test must come
            // before it. 2 becomes an int argument and 2.0 a float.
            if (a->is_boolean()) e.arg = a->get<bool>();
            else if (a->is_number_integer()) e.arg = a->get<int>();
            else if (a->is_number()) e.arg = a->get<float>();
            else if (a->is_string()) e.arg = a->get<std::string>();
            else { error(p + "/arg", "must be an int, float, bool or string"); continue; }
          }
          end = std::max(end, e.time);
          c->events.push_back(std::move(e));
        }
    }
    // Files may list events in any order. The stable sort keeps file order among events that share
    // a time.
    std::stable_sort(c->events.begin(), c->events.end(),
                     [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    // With keys up to 1 and an event at 0.9, `end` is 1: a length of 0.5 is an error, 2 is
    // accepted, and no length gives 1.
    if (length >= 0 && length < end) error(at + "/length", fmt::format("{} is shorter than the last key or event at {}", length, end));
    c->length = length >= 0 ? length : end;
    // Wrapping needs a positive span, so a looping clip whose keys all sit at time 0 must give a
    // length itself. A non-looping clip may have length 0.
    if (c->loop && c->length <= 0) error(at, "a looping clip needs a length above 0");
    if (errors.size() != errorsBefore) return nullptr;
    return c;
  }

  // Builds one controller, or returns null if anything was reported. Sections are read in
  // dependency order: parameters, then states, which may name a speed parameter, then the default
  // state and the transitions, which refer to earlier entries by index. Clip names are resolved in
  // `lib` at this moment, so the clips must already be there. A state keeps the raw pointer, even
  // if the clip is later replaced by name.
  std::unique_ptr<AnimatorController> controller(const json& j, const std::string& at,
                                                 const AnimationLibrary& lib) {
    if (!j.is_object()) return error(at, "a controller must be an object"), nullptr;
    auto c = std::make_unique<AnimatorController>();
    const size_t errorsBefore = errors.size();
    string(j, "name", at, c->name, true);
    if (auto it = j.find("parameters"); it != j.end() && it->is_array()) {
      for (size_t i = 0; i < it->size(); ++i) {
        const json& pj = (*it)[i];
        const std::string p = fmt::format("{}/parameters/{}", at, i);
        if (!pj.is_object()) { error(p, "a parameter must be an object"); continue; }
        AnimatorParameter par;
        std::string type = "bool";
        string(pj, "name", p, par.name, true);
        string(pj, "type", p, type, false);
        if (type == "bool") par.type = ParameterType::Bool;
        else if (type == "float") par.type = ParameterType::Float;
        else if (type == "int") par.type = ParameterType::Int;
        else if (type == "trigger") par.type = ParameterType::Trigger;
        else { error(p + "/type", fmt::format("\"{}\" is not bool, float, int or trigger", type)); continue; }
        if (auto d = pj.find("default"); d != pj.end()) {
          // Defaults are kept as floats whatever the parameter type: true becomes 1 and false 0.
          // Animator copies them into values_ when it adopts the controller.
          if (d->is_boolean()) par.defaultValue = d->get<bool>() ? 1.0f : 0.0f;
          else if (d->is_number()) par.defaultValue = d->get<float>();
          else error(p + "/default", "must be a number or a bool");
        }
        // Checked before the push, since afterwards the parameter would find itself. The state
        // names below follow the same order.
        if (c->findParameter(par.name) >= 0) error(p + "/name", fmt::format("parameter \"{}\" appears twice", par.name));
        c->parameters.push_back(std::move(par));
      }
    } else if (it != j.end()) {
      error(at + "/parameters", "must be a list");
    }
    auto states = j.find("states");
    // Returns at once, unlike the checks above, because neither the default state nor a transition
    // can be resolved without states.
    if (states == j.end() || !states->is_array() || states->empty()) {
      error(at + "/states", "a controller needs a list of at least one state");
      return nullptr;
    }
    for (size_t i = 0; i < states->size(); ++i) {
      const json& sj = (*states)[i];
      const std::string p = fmt::format("{}/states/{}", at, i);
      if (!sj.is_object()) { error(p, "a state must be an object"); continue; }
      AnimatorState s;
      std::string clipName, speedParam;
      string(sj, "name", p, s.name, true);
      string(sj, "clip", p, clipName, false);
      number(sj, "speed", p, s.speed);
      // A state may have no clip, but an unknown clip name is an error. The whole library is
      // searched, so the clip may also come from an earlier load.
      if (!clipName.empty()) {
        s.clip = lib.findClip(clipName);
        if (!s.clip) error(p + "/clip", fmt::format("no clip named \"{}\"", clipName));
      }
      // The clip's flag must be copied first: boolean() leaves s.loop untouched when the state has
      // no "loop" key and overrides it when there is one.
      s.loop = s.clip ? s.clip->loop : false;
      boolean(sj, "loop", p, s.loop);
      if (string(sj, "speedParameter", p, speedParam, false) && !speedParam.empty()) {
        s.speedParameter = c->findParameter(speedParam);
        // The sign test runs first and keeps -1 from being used as an index. An Int parameter is
        // refused here, although Animator::param() lets Int and Float stand in for each other.
        if (s.speedParameter < 0 || c->parameters[static_cast<size_t>(s.speedParameter)].type != ParameterType::Float)
          error(p + "/speedParameter", fmt::format("no float parameter named \"{}\"", speedParam));
      }
      if (c->findState(s.name) >= 0) error(p + "/name", fmt::format("state \"{}\" appears twice", s.name));
      c->states.push_back(std::move(s));
    }
    std::string def;
    if (string(j, "defaultState", at, def, false) && !def.empty()) {
      // Without this key the controller keeps the defaultState it was constructed with.
      c->defaultState = c->findState(def);
      if (c->defaultState < 0) error(at + "/defaultState", fmt::format("no state named \"{}\"", def));
    }
    if (auto it = j.find("transitions"); it != j.end()) {
      if (!it->is_array()) error(at + "/transitions", "must be a list");
      else
        for (size_t i = 0; i < it->size(); ++i) {
          const json& tj = (*it)[i];
          const std::string p = fmt::format("{}/transitions/{}", at, i);
          if (!tj.is_object()) { error(p, "a transition must be an object"); continue; }
          AnimatorTransition t;
          std::string from, to;
          string(tj, "from", p, from, true);
          string(tj, "to", p, to, true);
          // "Any" is tested before the lookup, so a state with that name cannot be chosen as a
          // source. Animator::evaluate reads a negative `from` as any state.
          t.from = from == "Any" ? -1 : c->findState(from);
          if (from != "Any" && t.from < 0) error(p + "/from", fmt::format("no state named \"{}\"", from));
          t.to = c->findState(to);
          if (t.to < 0) error(p + "/to", fmt::format("no state named \"{}\"", to));
          number(tj, "duration", p, t.duration);
          if (tj.contains("exitTime")) {
            // The key's presence turns the exit time on, so an explicit 0 counts as given.
            t.hasExitTime = true;
            number(tj, "exitTime", p, t.exitTime);
          }
          if (auto cl = tj.find("conditions"); cl != tj.end()) {
            if (!cl->is_array()) { error(p + "/conditions", "must be a list"); continue; }
            for (size_t k = 0; k < cl->size(); ++k) {
              const json& cj = (*cl)[k];
              const std::string cp = fmt::format("{}/conditions/{}", p, k);
              if (!cj.is_object()) { error(cp, "a condition must be an object"); continue; }
              AnimatorCondition cond;
              // An omitted mode means If, which fits bools and triggers. A condition on a number
              // must therefore name its mode, or it fails the check below.
              std::string param, mode = "If";
              string(cj, "parameter", cp, param, true);
              string(cj, "mode", cp, mode, false);
              number(cj, "threshold", cp, cond.threshold);
              cond.parameter = c->findParameter(param);
              if (cond.parameter < 0) { error(cp + "/parameter", fmt::format("no parameter named \"{}\"", param)); continue; }
              static const std::pair<const char*, ConditionMode> kModes[] = {
                  {"If", ConditionMode::If}, {"IfNot", ConditionMode::IfNot}, {"Greater", ConditionMode::Greater},
                  {"Less", ConditionMode::Less}, {"Equals", ConditionMode::Equals}, {"NotEqual", ConditionMode::NotEqual}};
              bool found = false;
              for (auto& [n, m] : kModes)
                if (mode == n) { cond.mode = m; found = true; }
              if (!found) { error(cp + "/mode", fmt::format("\"{}\" is not If, IfNot, Greater, Less, Equals or NotEqual", mode)); continue; }
              const ParameterType pt = c->parameters[static_cast<size_t>(cond.parameter)].type;
              const bool boolish = pt == ParameterType::Bool || pt == ParameterType::Trigger;
              const bool boolMode = cond.mode == ConditionMode::If || cond.mode == ConditionMode::IfNot;
              // Bools and triggers take If and IfNot, numbers take the four comparisons. Greater
              // on a bool and If on a float are both errors.
              if (boolish != boolMode)
                error(cp + "/mode", fmt::format("{} does not fit a {} parameter", mode,
                                                boolish ? "bool or trigger" : "number"));
              t.conditions.push_back(cond);
            }
          }
          // With neither, Animator::conditionsHold() would be true at once, and the source state
          // would be left as soon as it was evaluated.
          if (t.conditions.empty() && !t.hasExitTime)
            error(p, "a transition needs conditions or an exit time");
          c->transitions.push_back(std::move(t));
        }
    }
    // Any-state transitions are checked before the current state's own ones.
    std::stable_partition(c->transitions.begin(), c->transitions.end(),
                          [](const AnimatorTransition& t) { return t.from < 0; });
    if (errors.size() != errorsBefore) return nullptr;
    return c;
  }
};

// Registered during static initialisation, so that the library is emptied when Registry runs its
// reset hooks. The variable exists just to make the call happen.
[[maybe_unused]] const bool kReset = Registry::addResetHook([] { AnimationLibrary::global().reset(); });

}  // namespace

AnimationLibrary& AnimationLibrary::global() {
  static AnimationLibrary lib;
  return lib;
}

// Ownership moves to the retired lists before the maps are cleared, because clear() alone would
// destroy objects that states and animators still point at. Retired objects stay until the library
// itself is destroyed, so each reset or replacement adds to memory.
void AnimationLibrary::reset() {
  for (auto& [name, clip] : clips_) retiredClips_.push_back(std::move(clip));
  for (auto& [name, controller] : controllers_) retiredControllers_.push_back(std::move(controller));
  clips_.clear();
  controllers_.clear();
}

// The clip's name is the key, so it must be set before the call. The clip lives on the heap behind
// a unique_ptr, which keeps the returned reference valid when the map rehashes.
const AnimationClip& AnimationLibrary::addClip(AnimationClip clip) {
  auto owned = std::make_unique<AnimationClip>(std::move(clip));
  // operator[] makes an empty slot for a new name, so a non-null slot means the name was taken and
  // its old clip must be retired before the overwrite.
  auto& slot = clips_[owned->name];
  if (slot) retiredClips_.push_back(std::move(slot));
  slot = std::move(owned);
  return *slot;
}

// Works like addClip. An Animator already holding the replaced controller goes on using it until
// it resolves its name again.
const AnimatorController& AnimationLibrary::addController(AnimatorController controller) {
  auto owned = std::make_unique<AnimatorController>(std::move(controller));
  auto& slot = controllers_[owned->name];
  if (slot) retiredControllers_.push_back(std::move(slot));
  slot = std::move(owned);
  return *slot;
}

// The map's transparent hash and comparison allow a search by string_view without building a
// string. The library keeps ownership of the result.
const AnimationClip* AnimationLibrary::findClip(std::string_view name) const {
  auto it = clips_.find(name);
  return it == clips_.end() ? nullptr : it->second.get();
}

const AnimatorController* AnimationLibrary::findController(std::string_view name) const {
  auto it = controllers_.find(name);
  return it == controllers_.end() ? nullptr : it->second.get();
}

// Uses two passes so that a controller in the first file can name a clip in the last. Valid
// entries are added even when the result is false. Names must be unique within one call, whereas a
// name from an earlier call is replaced.
bool AnimationLibrary::loadDocuments(const std::vector<std::pair<std::string, nlohmann::json>>& docs,
                                     std::vector<std::string>& errors) {
  bool ok = true;
  std::unordered_set<std::string> seenClips, seenControllers;
  for (const auto& [file, doc] : docs) {
    Parser p{file, errors};
    if (!doc.is_object()) { p.error("", "an animation file must be an object with \"clips\" and \"controllers\""); ok = false; continue; }
    for (auto it = doc.begin(); it != doc.end(); ++it)
      if (it.key() != "clips" && it.key() != "controllers") p.error("/" + it.key(), "unknown key");
    if (auto clips = doc.find("clips"); clips != doc.end()) {
      if (!clips->is_array()) p.error("/clips", "must be a list");
      else
        for (size_t i = 0; i < clips->size(); ++i) {
          const std::string at = fmt::format("/clips/{}", i);
          auto c = p.clip((*clips)[i], at);
          if (!c) continue;
          // The first definition wins: insert() reports false in .second for a name already seen.
          // A clip that failed to parse does not reach the set, so a later valid one with its name
          // is accepted.
          if (!seenClips.insert(c->name).second) { p.error(at + "/name", fmt::format("clip \"{}\" is defined twice", c->name)); continue; }
          addClip(std::move(*c));
        }
    }
    ok = ok && p.ok;
  }
  for (const auto& [file, doc] : docs) {
    // The first pass has already reported this document.
    if (!doc.is_object()) continue;
    Parser p{file, errors};
    if (auto ctrls = doc.find("controllers"); ctrls != doc.end()) {
      if (!ctrls->is_array()) p.error("/controllers", "must be a list");
      else
        for (size_t i = 0; i < ctrls->size(); ++i) {
          const std::string at = fmt::format("/controllers/{}", i);
          auto c = p.controller((*ctrls)[i], at, *this);
          if (!c) continue;
          if (!seenControllers.insert(c->name).second) { p.error(at + "/name", fmt::format("controller \"{}\" is defined twice", c->name)); continue; }
          addController(std::move(*c));
        }
    }
    ok = ok && p.ok;
  }
  return ok;
}

// Parses with exceptions off, so broken text gives a discarded value and nothing is added to the
// library.
bool AnimationLibrary::loadText(std::string_view text, const std::string& file, std::vector<std::string>& errors) {
  nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded()) {
    // Parse again with exceptions on, only to get the position of the fault.
    try {
      [[maybe_unused]] auto again = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
      errors.push_back(fmt::format("{}: /: not valid JSON at byte {}", file, e.byte));
    }
    return false;
  }
  return loadDocuments({{file, std::move(doc)}}, errors);
}

// Binary mode keeps the bytes unchanged, so the offset in a JSON error matches the file. An empty
// file opens normally and is then reported by loadText as invalid JSON.
bool AnimationLibrary::loadFile(const std::string& path, std::vector<std::string>& errors) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    errors.push_back(fmt::format("{}: cannot be read", path));
    return false;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  return loadText(ss.str(), path, errors);
}

// Parses the files first and hands them over in one call, which lets controllers use clips of
// other files and makes a name defined in two files an error. A file with broken JSON is reported
// and left out; the others still load.
bool AnimationLibrary::loadDirectory(const std::string& dir, std::vector<std::string>& errors) {
  std::vector<std::string> files;
  if (!listFiles(dir, ".json", false, files, errors)) return false;
  std::vector<std::pair<std::string, nlohmann::json>> docs;
  bool ok = true;
  for (const std::string& f : files) {
    std::ifstream in(f, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    nlohmann::json doc = nlohmann::json::parse(ss.str(), nullptr, false);
    // A file that could not be opened gives empty text and so ends up here too.
    if (doc.is_discarded()) {
      errors.push_back(fmt::format("{}: /: not valid JSON", f));
      ok = false;
      continue;
    }
    docs.emplace_back(f, std::move(doc));
  }
  // loadDocuments stands first so that it runs even after a broken file; with `ok` on the left, &&
  // would skip it.
  return loadDocuments(docs, errors) && ok;
}

}  // namespace shift::platform
