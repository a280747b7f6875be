/*
 * Owns the loaded templates in a map keyed by name; get and add both go through find.
 */
#include "platform/content/TemplateLibrary.h"

#include <fmt/format.h>

namespace shift::platform {

TemplateLibrary::TemplateLibrary() : holding_(std::make_unique<Scene>("Templates", -1, false)) {}

TemplateLibrary::~TemplateLibrary() = default;

const Template* TemplateLibrary::find(std::string_view name) const {
  auto it = templates_.find(name);
  return it == templates_.end() ? nullptr : it->second.get();
}

const Template& TemplateLibrary::get(std::string_view name) const {
  const Template* t = find(name);
  if (!t) throw UnknownName(fmt::format("no template \"{}\" is loaded", name));
  return *t;
}

const Template& TemplateLibrary::add(std::string name, SceneObject& root) {
  if (find(name)) throw GameError(fmt::format("template \"{}\" is already loaded", name));
  // The name is passed unmoved because the map key takes it below. ref is bound before t is moved
  // from and stays valid, since the Template itself does not move.
  auto t = std::make_unique<Template>(name, &root);
  const Template& ref = *t;
  templates_.emplace(std::move(name), std::move(t));
  return ref;
}

}  // namespace shift::platform
