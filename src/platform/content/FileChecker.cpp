/*
 * Walks a parsed scene or template document and reports its faults by JSON pointer without
 * creating an object. The walk stores each usable id with its object's name and component classes
 * in nodes_, while values_ calls back through the Resolver methods to queue references in refs_.
 * resolve() must come last, because a reference may point to an object further down the document.
 * A fault rarely ends the walk: the faulty part is skipped and its siblings are still checked, so
 * one run can report many faults. Nothing is reset between calls, so a checker serves one
 * document.
 */
#include "platform/content/FileChecker.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include "platform/content/ContentSource.h"

namespace shift::platform::content {

using nlohmann::json;

// A root that is not an object ends the check at once; nothing has been queued by then, so
// resolve() is not needed. A missing or mistyped "objects" does not stop the look at "settings".
void FileChecker::checkScene(const json& doc) {
  if (!doc.is_object()) {
    f_.wrongType("", "scene {\"objects\": [...]}", doc);
    return;
  }
  onlyKeys(doc, {"objects", "settings"}, "", f_);
  if (!doc.contains("objects")) f_.add("", "missing key \"objects\"");
  else if (!doc["objects"].is_array()) f_.wrongType("/objects", "list of objects", doc["objects"]);
  else
    for (size_t i = 0; i < doc["objects"].size(); ++i) checkObject(doc["objects"][i], at("/objects", i), false);
  if (doc.contains("settings") && !doc["settings"].is_object())
    f_.wrongType("/settings", "object of settings", doc["settings"]);
  resolve();
}

void FileChecker::checkTemplate(const json& doc) {
  // Must be set before the walk, since checkComponent() reads it to leave "invoke" out of the keys
  // a component may have.
  templateFile_ = true;
  if (!doc.is_object()) {
    f_.wrongType("", "template {\"object\": {...}}", doc);
    return;
  }
  onlyKeys(doc, {"object"}, "", f_);
  if (!doc.contains("object")) f_.add("", "missing key \"object\"");
  else checkObject(doc["object"], "/object", true);
  resolve();
}

// The result is null even for a known template, because nothing is built during the check. A
// template still in state Checking is accepted here, unlike in checkInstance(): a field that
// refers to its own template does not nest it.
const Template* FileChecker::templ(const std::string& name, const std::string& ptr) {
  const TemplateEntry& e = templates_.need(name);
  if (e.state == TemplateEntry::State::Missing)
    f_.add(ptr, fmt::format("unknown template \"{}\" (no file {})", name, e.path));
  return nullptr;
}

// Null means the id is missing, of the wrong type or already taken. Callers go on checking the
// rest of the object and merely have no node to fill.
FileChecker::Node* FileChecker::checkId(const json& o, const std::string& ptr) {
  if (!o.contains("id")) {
    f_.add(ptr, "missing key \"id\"");
    return nullptr;
  }
  auto id = readId(o["id"]);
  if (!id) {
    f_.wrongType(at(ptr, "id"), "object id (int)", o["id"]);
    return nullptr;
  }
  // try_emplace leaves an existing entry alone, so the first object keeps the id. If two objects
  // have id 7, the second is reported with the first one's pointer, and references to 7 are still
  // judged against the first.
  auto [it, fresh] = nodes_.try_emplace(*id);
  if (!fresh) {
    f_.add(at(ptr, "id"), fmt::format("duplicate id {} (also at {})", *id, it->second.ptr));
    return nullptr;
  }
  it->second.ptr = ptr;
  return &it->second;
}

// Reads the values only for the faults this brings up; v is overwritten by the next read and then
// dropped. Each of the three parts is optional and checked independently of the others.
void FileChecker::checkTransform(const json& o, const std::string& ptr) {
  if (!o.contains("transform")) return;
  const json& t = o["transform"];
  const std::string tp = at(ptr, "transform");
  if (!t.is_object()) {
    f_.wrongType(tp, "transform {\"position\", \"rotation\", \"scale\"}", t);
    return;
  }
  onlyKeys(t, {"position", "rotation", "scale"}, tp, f_);
  Value v;
  FieldType vec3{FieldKind::Vector3, FieldKind::Int, {}, {}};
  if (t.contains("position")) values_.read(t["position"], vec3, FieldKind::Vector3, at(tp, "position"), v);
  if (t.contains("scale")) values_.read(t["scale"], vec3, FieldKind::Vector3, at(tp, "scale"), v);
  if (t.contains("rotation"))
    values_.read(t["rotation"], vec3, FieldKind::Quaternion, at(tp, "rotation"), v);
}

// Exactly kObjects is still allowed. The flag limits the report to one, placed at the object that
// crossed the limit, while objects_ goes on growing so that objects() gives the full sum.
void FileChecker::countObjects(long long n, const std::string& ptr) {
  objects_ += n;
  if (objects_ <= ContentLimits::kObjects || tooManyObjects_) return;
  tooManyObjects_ = true;
  f_.add(ptr, fmt::format("more than {} objects in this file (a placed template counts all its objects)",
                          ContentLimits::kObjects));
}

void FileChecker::checkObject(const json& o, const std::string& ptr, bool isTemplateRoot) {
  if (!o.is_object()) {
    f_.wrongType(ptr, "object", o);
    return;
  }
  // This comes before the key check because an instance has a smaller set of keys: "components" or
  // "children" beside "template" are reported as unknown by checkInstance().
  if (o.contains("template")) {
    checkInstance(o, ptr, isTemplateRoot);
    return;
  }
  onlyKeys(o, {"id", "name", "tag", "layer", "active", "transform", "components", "children"}, ptr, f_);
  // Counted before the id is looked at, so objects with a faulty id weigh on the limit too.
  countObjects(1, ptr);
  Node* node = checkId(o, ptr);
  if (!o.contains("name")) f_.add(ptr, "missing key \"name\"");
  else if (!o["name"].is_string()) f_.wrongType(at(ptr, "name"), "string", o["name"]);
  else if (node) node->name = o["name"].get<std::string>();
  if (o.contains("tag") && !o["tag"].is_string()) f_.wrongType(at(ptr, "tag"), "string", o["tag"]);
  if (o.contains("layer")) {
    const json& l = o["layer"];
    // The type is tested before the range: 3.0 is a wrong type because it is not stored as an
    // integer, 31 passes, and 32 is reported as out of range.
    if (!l.is_number_integer()) f_.wrongType(at(ptr, "layer"), "int 0..31", l);
    else if (l.get<long long>() < 0 || l.get<long long>() > 31)
      f_.add(at(ptr, "layer"), fmt::format("layer {} is outside 0..31", l.get<long long>()));
  }
  if (o.contains("active") && !o["active"].is_boolean()) f_.wrongType(at(ptr, "active"), "bool", o["active"]);
  checkTransform(o, ptr);

  Node scratch;  // collects classes even when the id was faulty
  Node& n = node ? *node : scratch;
  if (o.contains("components")) {
    const json& cs = o["components"];
    // A list that is too long gets one fault and its components are not looked at; a list of
    // exactly kComponents is walked.
    if (!cs.is_array()) f_.wrongType(at(ptr, "components"), "list of components", cs);
    else if (cs.size() > ContentLimits::kComponents)
      f_.add(at(ptr, "components"), fmt::format("{} components; an object may have at most {}", cs.size(),
                                                ContentLimits::kComponents));
    else
      for (size_t i = 0; i < cs.size(); ++i) checkComponent(cs[i], at(at(ptr, "components"), i), n);
  }
  // Taken from n rather than node, so a root with a faulty id still passes on its classes.
  // Children are checked with false below and cannot overwrite the list.
  if (isTemplateRoot) rootClasses_ = n.classes;
  if (o.contains("children")) {
    const json& ch = o["children"];
    if (!ch.is_array()) f_.wrongType(at(ptr, "children"), "list of objects", ch);
    else
      for (size_t i = 0; i < ch.size(); ++i) checkObject(ch[i], at(at(ptr, "children"), i), false);
  }
}

// An instance needs its own id, while the tag, layer, components and children come from the
// template. A faulty name or transform does not keep the template itself from being looked up.
void FileChecker::checkInstance(const json& o, const std::string& ptr, bool isTemplateRoot) {
  onlyKeys(o, {"template", "id", "name", "active", "transform"}, ptr, f_);
  Node* node = checkId(o, ptr);
  if (isTemplateRoot) f_.add(at(ptr, "template"), "a template's root cannot itself be a template instance");
  if (o.contains("name") && !o["name"].is_string()) f_.wrongType(at(ptr, "name"), "string", o["name"]);
  if (o.contains("active") && !o["active"].is_boolean()) f_.wrongType(at(ptr, "active"), "bool", o["active"]);
  checkTransform(o, ptr);
  const json& t = o["template"];
  if (!t.is_string()) {
    f_.wrongType(at(ptr, "template"), "template name", t);
    return;
  }
  const std::string name = t.get<std::string>();
  // The node keeps the address of this entry until resolve() reads its rootClasses, so TemplateSet
  // must not move or drop entries while a check is running.
  const TemplateEntry& e = templates_.need(name);
  countObjects(e.objects, ptr);
  if (e.state == TemplateEntry::State::Missing)
    f_.add(at(ptr, "template"), fmt::format("unknown template \"{}\" (no file {})", name, e.path));
  else if (e.state == TemplateEntry::State::Checking)
    f_.add(at(ptr, "template"), fmt::format("template \"{}\" cannot contain an instance of itself", name));
  // The name falls back to the template's name so that the messages of resolve() have something to
  // show for an unnamed instance.
  if (node) {
    node->instanceOf = &e;
    node->name = o.contains("name") && o["name"].is_string() ? o["name"].get<std::string>() : name;
  }
}

// The class must be known before fields and calls can be judged, so a missing, unknown or
// uncreatable type ends the check of this component.
void FileChecker::checkComponent(const json& c, const std::string& ptr, Node& node) {
  if (!c.is_object()) {
    f_.wrongType(ptr, "component {\"type\": class, \"fields\": {...}}", c);
    return;
  }
  if (templateFile_) onlyKeys(c, {"type", "enabled", "fields"}, ptr, f_);
  else onlyKeys(c, {"type", "enabled", "fields", "invoke"}, ptr, f_);
  if (c.contains("enabled") && !c["enabled"].is_boolean()) f_.wrongType(at(ptr, "enabled"), "bool", c["enabled"]);
  if (!c.contains("type")) {
    f_.add(ptr, "missing key \"type\"");
    return;
  }
  if (!c["type"].is_string()) {
    f_.wrongType(at(ptr, "type"), "class name", c["type"]);
    return;
  }
  const std::string type = c["type"].get<std::string>();
  const ClassInfo* cls = Registry::find(type);
  if (!cls) {
    f_.add(at(ptr, "type"), fmt::format("unknown class \"{}\"", type));
    return;
  }
  if (!cls->canCreate()) {
    f_.add(at(ptr, "type"), fmt::format("class {} cannot be created by the scene data", type));
    return;
  }
  // Recorded before the fields are read: a faulty field must not also make references to this
  // component fail in resolve().
  node.classes.push_back(cls);
  if (c.contains("fields")) {
    const json& fs = c["fields"];
    const std::string fp = at(ptr, "fields");
    if (!fs.is_object()) f_.wrongType(fp, "object of fields", fs);
    else
      for (auto it = fs.begin(); it != fs.end(); ++it) {
        const std::string vp = at(fp, it.key());
        const FieldInfo* field = cls->findField(it.key());
        if (!field) f_.add(vp, fmt::format("unknown field \"{}\" of class {}", it.key(), type));
        else if (!field->editable)
          f_.add(vp, fmt::format("field \"{}\" of class {} is read-only to scene data", it.key(), type));
        else {
          Value v;
          // The limit applies only to a value that was read without fault and is an int; a most of
          // 0 or less means no limit. With most 5, the value 5 passes and 6 is reported.
          if (values_.read(it.value(), field->type, field->type.kind, vp, v) && field->most > 0 && v.is<int>() &&
              v.as<int>() > field->most)
            f_.add(vp, fmt::format("{} is more than {}.{} allows (at most {})", v.as<int>(), type, it.key(),
                                   field->most));
        }
      }
  }
  if (c.contains("invoke")) {
    const json& calls = c["invoke"];
    const std::string ip = at(ptr, "invoke");
    if (!calls.is_array()) {
      f_.wrongType(ip, "list of delayed calls", calls);
      return;
    }
    for (size_t i = 0; i < calls.size(); ++i) {
      const json& call = calls[i];
      const std::string cp = at(ip, i);
      // These tests come first because the method name is later fetched with get<std::string>(),
      // which throws on any other type.
      if (!call.is_object() || !call.contains("method") || !call["method"].is_string()) {
        f_.wrongType(cp, "delayed call {\"method\": name, \"delay\": seconds, \"arg\": value}", call);
        continue;
      }
      onlyKeys(call, {"method", "delay", "arg"}, cp, f_);
      if (call.contains("delay") && !call["delay"].is_number())
        f_.wrongType(at(cp, "delay"), "seconds (float)", call["delay"]);
      Arg arg;
      // Without a readable argument there is no argument type to match a method against, so the
      // call is skipped.
      if (!values_.readArg(call, cp, arg)) continue;
      const std::string method = call["method"].get<std::string>();
      std::string mismatch;
      // Only this component's class is searched, since a delayed call runs on the component that
      // lists it; a binding searches all classes of its target instead.
      MethodMatch m = matchMethod({cls}, method, argTypeOf(arg), &mismatch);
      if (m == MethodMatch::Missing)
        f_.add(at(cp, "method"), fmt::format("unknown method \"{}\" of class {}", method, type));
      else if (m == MethodMatch::WrongArgument)
        f_.add(at(cp, "method"), mismatch);
    }
  }
}

// A reference to a plain object needs only an existing id, a component reference also a fitting
// class, and a binding a method that takes its argument. Each entry is judged separately, so one
// dangling id does not hide the others.
void FileChecker::resolve() {
  for (const Pending& p : refs_) {
    // The pointer of a binding names the whole binding, so the fault is moved to its "target" key;
    // for the other kinds it already names the reference.
    const std::string where = p.kind == Pending::Binding ? at(p.ptr, "target") : p.ptr;
    auto it = nodes_.find(p.id);
    if (it == nodes_.end()) {
      f_.add(where, fmt::format("dangling reference: no object with id {} in this file", p.id));
      continue;
    }
    const Node& n = it->second;
    // An instance lists no components of its own, so its template root's classes stand in for
    // them.
    const auto& classes = n.instanceOf ? n.instanceOf->rootClasses : n.classes;
    if (p.kind == Pending::Component) {
      bool has = false;
      // isA() lets a derived class satisfy a reference to its base.
      for (const ClassInfo* c : classes) has = has || c->isA(*p.cls);
      if (!has)
        f_.add(p.ptr, fmt::format("object {} (\"{}\") has no {} component", p.id, n.name, p.cls->name()));
    } else if (p.kind == Pending::Binding) {
      std::string mismatch;
      MethodMatch m = matchMethod(classes, p.method, p.arg, &mismatch);
      // Sliders and toggles hand their value to a binding that has no argument of its own.
      if (m == MethodMatch::WrongArgument && p.arg == ArgType::None &&
          p.ptr.find("/fields/onValueChanged/") != std::string::npos &&
          (matchMethod(classes, p.method, ArgType::Float, nullptr) == MethodMatch::Found ||
           matchMethod(classes, p.method, ArgType::Bool, nullptr) == MethodMatch::Found))
        m = MethodMatch::Found;
      // FoundAsFloat passes without a fault, because ObjectBuilder::bindingTarget() turns the int
      // into a float when the scene is built.
      if (m == MethodMatch::Missing)
        f_.add(at(p.ptr, "method"), fmt::format("unknown method \"{}\": no component of object {} (\"{}\") has it",
                                                p.method, p.id, n.name));
      else if (m == MethodMatch::WrongArgument)
        f_.add(at(p.ptr, "method"), mismatch);
    }
  }
}

}  // namespace shift::platform::content
