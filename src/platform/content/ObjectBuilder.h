#pragma once
// The build of one checked content file on the game thread.
#include <string>
#include <unordered_map>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/content/ContentFaults.h"
#include "platform/content/TemplateLibrary.h"
#include "platform/content/TemplateSet.h"
#include "platform/content/ValueReader.h"

namespace shift::platform::content {

// Creates the objects of one checked file; fields wait for setFields() so that references to
// any object of the file resolve.
class ObjectBuilder : public Resolver {
 public:
  // Builds the file at path with templates from library; faults go to errors. With invokes,
  // the components' "invoke" calls are scheduled (scenes; templates have none).
  ObjectBuilder(const std::string& path, std::vector<std::string>& errors, TemplateLibrary& library,
                bool invokes);

  // Creates object o (or a copy of the template it places) under parent, with its children.
  void create(const nlohmann::json& o, const std::string& ptr, Scene& scene, SceneObject* parent);
  // Gives obj (already created, named) everything else of o and creates its children.
  void fill(SceneObject& obj, const nlohmann::json& o, const std::string& ptr, Scene& scene);
  // Sets the fields of every component created so far and schedules their delayed calls.
  void setFields();

  // The objects created so far, by id; a missing one is a dangling-reference fault.
  ObjectLink object(long long id, const std::string& ptr) override;
  ObjectLink component(long long id, const ClassInfo& cls, const std::string& ptr) override;
  const Template* templ(const std::string& name, const std::string& ptr) override;
  ObjectLink bindingTarget(long long id, const std::string& method, Arg& arg, const std::string& ptr) override;

 private:
  struct PendingComponent {
    Component* component;
    const nlohmann::json* data;
    std::string ptr;
  };

  SceneObject* find(long long id, const std::string& ptr);
  void applyTransform(SceneObject& obj, const nlohmann::json& o, const std::string& ptr);
  void scheduleCalls(const PendingComponent& p);

  Faults f_;
  TemplateLibrary& library_;
  ValueReader values_;
  bool invokes_;
  std::unordered_map<long long, SceneObject*> ids_;
  std::vector<PendingComponent> pending_;
};

// Loads the templates of list not yet in the library, in the order given (placed templates
// first); returns false with the faults appended when one could not be built.
bool buildTemplates(std::vector<PreparedTemplate>& list, TemplateLibrary& library, std::vector<std::string>& errors);

}  // namespace shift::platform::content
