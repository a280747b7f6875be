#pragma once
// The object templates of the content: dormant object trees kept in a holding scene that never
// runs, each named by its file. Scene::instantiate copies them into a playing scene.
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/scene/Scene.h"
#include "platform/scene/Template.h"

namespace shift::platform {

class TemplateLibrary {
 public:
  TemplateLibrary();
  ~TemplateLibrary();
  TemplateLibrary(const TemplateLibrary&) = delete;
  TemplateLibrary& operator=(const TemplateLibrary&) = delete;

  // The template of that name, or nullptr when none is loaded.
  const Template* find(std::string_view name) const;
  // The template of that name; throws UnknownName when none is loaded.
  const Template& get(std::string_view name) const;
  // Registers root (an object of holding()) as the template `name`; a name already taken is
  // a programming error and throws GameError.
  const Template& add(std::string name, SceneObject& root);
  // The scene that keeps the stored trees; it never runs, so nothing in it wakes or updates.
  Scene& holding() { return *holding_; }
  // Number of loaded templates.
  size_t size() const { return templates_.size(); }

 private:
  std::unique_ptr<Scene> holding_;
  std::map<std::string, std::unique_ptr<Template>, std::less<>> templates_;
};

}  // namespace shift::platform
