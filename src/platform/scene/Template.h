#pragma once
// Object templates: stored object trees that the game copies into the scene.
#include <string>

#include "platform/core/Errors.h"

namespace shift::platform {

class SceneObject;

// A stored object tree. The tree lives dormant (never active, never updated) in the
// template library's holding scene; Scene::instantiate copies it.
class Template {
 public:
  Template(std::string name, SceneObject* root) : name_(std::move(name)), root_(root) {}
  const std::string& name() const { return name_; }
  // The stored root object (inactive; do not modify).
  SceneObject& root() const { return *root_; }

 private:
  std::string name_;
  SceneObject* root_;
};

// Checked reference to a template; get() throws MissingReference when unset.
class TemplateRef {
 public:
  TemplateRef() = default;
  explicit TemplateRef(const Template* t) : tmpl_(t) {}
  // The template; throws MissingReference when unset.
  const Template& get() const {
    if (!tmpl_) throw MissingReference("a template reference is not set");
    return *tmpl_;
  }
  const Template* getOrNull() const { return tmpl_; }
  explicit operator bool() const { return tmpl_ != nullptr; }
  bool operator==(const TemplateRef&) const = default;

 private:
  const Template* tmpl_ = nullptr;
};

}  // namespace shift::platform
