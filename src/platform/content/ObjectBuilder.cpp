/*
 * Turns a checked document into live objects in two passes. create() and fill() make the object
 * tree, enter each object in ids_ and queue its components in pending_; setFields() then reads the
 * field values, whose references are looked up in ids_ through the Resolver methods. Required keys
 * and types are taken for granted, so a document must pass FileChecker first. The queue points
 * into the JSON document, which must stay alive and unchanged until setFields() is done.
 * buildTemplates() runs the same passes for templates, after making all their roots.
 */
#include "platform/content/ObjectBuilder.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"

namespace shift::platform::content {

using nlohmann::json;

ObjectBuilder::ObjectBuilder(const std::string& path, std::vector<std::string>& errors, TemplateLibrary& library,
                             bool invokes)
    : f_(path, errors), library_(library), values_(f_, *this), invokes_(invokes) {}

// The id of an instance leads to the root of the copy. Ids inside the template are not entered, so
// references in this file cannot reach its inner objects. If the template is not found, no id is
// entered either, and references to it are then reported as dangling.
void ObjectBuilder::create(const json& o, const std::string& ptr, Scene& scene, SceneObject* parent) {
  if (o.contains("template")) {
    const Template* t = library_.find(o["template"].get<std::string>());
    if (!t) {
      f_.add(at(ptr, "template"), "the template was not loaded");
      return;
    }
    SceneObject& copy = scene.instantiate(t->root(), parent);
    copy.setName(o.value("name", t->root().name()));
    // Set only when given, so that the copy otherwise keeps the state it got from the template;
    // the same goes for each part of the transform.
    if (o.contains("active")) copy.setActive(o["active"].get<bool>());
    applyTransform(copy, o, ptr);
    ids_[o["id"].get<long long>()] = &copy;
    return;
  }
  fill(scene.createObject(o["name"].get<std::string>(), parent), o, ptr, scene);
}

// Separate from create() because buildTemplates() makes the roots itself and fills them later.
// Optional keys get defaults here: tag "Untagged", layer 0, active.
void ObjectBuilder::fill(SceneObject& obj, const json& o, const std::string& ptr, Scene& scene) {
  ids_[o["id"].get<long long>()] = &obj;
  obj.setTag(o.value("tag", std::string("Untagged")));
  obj.setLayer(o.value("layer", 0));
  if (!o.value("active", true)) obj.setActive(false);
  applyTransform(obj, o, ptr);
  if (o.contains("components"))
    for (size_t i = 0; i < o["components"].size(); ++i) {
      const json& c = o["components"][i];
      const ClassInfo* cls = Registry::find(c["type"].get<std::string>());
      std::unique_ptr<Component> made = cls ? cls->create() : nullptr;
      const std::string cp = at(at(ptr, "components"), i);
      // An unknown class and one that yields no component both end up here. The loop goes on with
      // the next component, and cp still matches the position in the document.
      if (!made) {
        f_.add(at(cp, "type"), "the class cannot be created");
        continue;
      }
      made->setEnabled(c.value("enabled", true));
      // The object takes ownership, and the queue keeps a plain pointer, so the component must not
      // be removed before setFields().
      pending_.push_back({&obj.addComponent(std::move(made)), &c, cp});
    }
  if (o.contains("children"))
    for (size_t i = 0; i < o["children"].size(); ++i)
      create(o["children"][i], at(at(ptr, "children"), i), scene, &obj);
}

// Call it once, after the last create() or fill(): pending_ is not emptied, so a second call would
// set the fields again and schedule the delayed calls twice.
void ObjectBuilder::setFields() {
  for (const PendingComponent& p : pending_) {
    const ClassInfo& cls = p.component->classInfo();
    if (p.data->contains("fields")) {
      const json& fs = (*p.data)["fields"];
      for (auto it = fs.begin(); it != fs.end(); ++it) {
        const std::string vp = at(at(p.ptr, "fields"), it.key());
        const FieldInfo* field = cls.findField(it.key());
        Value v;
        // An unknown field or unreadable value is passed over, and the field keeps what the class
        // gave it.
        if (!field || !values_.read(it.value(), field->type, field->type.kind, vp, v)) continue;
        // A setter may refuse a value by throwing; this becomes a fault at that field, and the
        // remaining fields are still set.
        try {
          field->set(*p.component, v);
        } catch (const std::exception& e) {
          f_.add(vp, e.what());
        }
      }
    }
    // The component's own fields are set by now, but components further down the queue may still
    // wait for theirs.
    if (invokes_ && p.data->contains("invoke")) scheduleCalls(p);
  }
}

ObjectLink ObjectBuilder::object(long long id, const std::string& ptr) { return {find(id, ptr), nullptr}; }
// An object without such a component gives a null component and no fault here;
// FileChecker::resolve() reports that case.
ObjectLink ObjectBuilder::component(long long id, const ClassInfo& cls, const std::string& ptr) {
  SceneObject* o = find(id, ptr);
  return {o, o ? o->getComponent(cls) : nullptr};
}
const Template* ObjectBuilder::templ(const std::string& name, const std::string& ptr) {
  const Template* t = library_.find(name);
  if (!t) f_.add(ptr, fmt::format("unknown template \"{}\"", name));
  return t;
}
// May change arg in place: 3 in the JSON is read as an int, and if the method found takes a float,
// the binding must hold 3.0f.
ObjectLink ObjectBuilder::bindingTarget(long long id, const std::string& method, Arg& arg, const std::string& ptr) {
  SceneObject* o = find(id, ptr);
  if (o && std::holds_alternative<int>(arg)) {
    std::vector<const ClassInfo*> classes;
    for (auto& c : o->components()) classes.push_back(&c->classInfo());
    if (matchMethod(classes, method, ArgType::Int, nullptr) == MethodMatch::FoundAsFloat)
      arg = static_cast<float>(std::get<int>(arg));
  }
  return {o, nullptr};
}


SceneObject* ObjectBuilder::find(long long id, const std::string& ptr) {
  auto it = ids_.find(id);
  if (it != ids_.end()) return it->second;
  f_.add(ptr, fmt::format("dangling reference: no object with id {} in this file", id));
  return nullptr;
}

// A part that is missing or unreadable leaves the object's present value, so an instance with only
// "position" keeps the template's rotation and scale.
void ObjectBuilder::applyTransform(SceneObject& obj, const json& o, const std::string& ptr) {
  if (!o.contains("transform")) return;
  const json& t = o["transform"];
  const std::string tp = at(ptr, "transform");
  FieldType any{};
  Value v;
  if (t.contains("position") && values_.read(t["position"], any, FieldKind::Vector3, at(tp, "position"), v))
    obj.transform().setLocalPosition(v.as<Vec3>());
  if (t.contains("rotation") && values_.read(t["rotation"], any, FieldKind::Quaternion, at(tp, "rotation"), v))
    obj.transform().setLocalRotation(v.as<Quat>());
  if (t.contains("scale") && values_.read(t["scale"], any, FieldKind::Vector3, at(tp, "scale"), v))
    obj.transform().setLocalScale(v.as<Vec3>());
}

void ObjectBuilder::scheduleCalls(const PendingComponent& p) {
  const json& calls = (*p.data)["invoke"];
  for (size_t i = 0; i < calls.size(); ++i) {
    const std::string cp = at(at(p.ptr, "invoke"), i);
    // The lack of an engine would hit each call alike, so it is reported once and the rest are
    // dropped.
    if (!Engine::hasCurrent()) {
      f_.add(cp, "delayed calls need a running engine");
      return;
    }
    Arg arg;
    if (!values_.readArg(calls[i], cp, arg)) continue;
    const std::string method = calls[i]["method"].get<std::string>();
    const MethodInfo* m = p.component->classInfo().findMethod(method);
    // The same int to float step as in bindingTarget(), but on one known class: "arg": 2 reaches a
    // float method as 2.0f. A method that is not found is left to Invoke(), whose exception
    // becomes a fault.
    if (m && m->arg == ArgType::Float && std::holds_alternative<int>(arg))
      arg = static_cast<float>(std::get<int>(arg));
    try {
      p.component->Invoke(method, calls[i].value("delay", 0.0f), std::move(arg));
    } catch (const std::exception& e) {
      f_.add(at(cp, "method"), e.what());
    }
  }
}

bool buildTemplates(std::vector<PreparedTemplate>& list, TemplateLibrary& library, std::vector<std::string>& errors) {
  // errors may already hold faults of earlier steps, so success means that none were added here,
  // not that the list is empty.
  size_t before = errors.size();
  // Every root and its Template first, so that template references between templates (a
  // template naming itself included) resolve whatever the order.
  std::vector<std::pair<PreparedTemplate*, SceneObject*>> fresh;
  for (PreparedTemplate& t : list) {
    if (library.find(t.name)) continue;
    SceneObject& root = library.holding().createObject(t.doc["object"]["name"].get<std::string>());
    library.add(t.name, root);
    fresh.emplace_back(&t, &root);
  }
  for (auto& [t, root] : fresh) {
    // One builder for each template keeps ids apart: two templates may both use id 1, and
    // references stay within their own file.
    ObjectBuilder b(t->path, errors, library, false);
    b.fill(*root, t->doc["object"], "/object", library.holding());
    b.setFields();
  }
  return errors.size() == before;
}

}  // namespace shift::platform::content
