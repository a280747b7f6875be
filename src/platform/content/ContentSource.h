#pragma once
// Scene data read from JSON files under one content directory:
//
//   build.json             {"scenes": ["MainMenu", "PlayerSelection", ...]}   build index -> name
//   scenes/<Name>.json     {"objects": [<object>...], "settings": {...}}
//   templates/<Name>.json  {"object": <object>}   (ids are local to the template)
//
// prepare() reads and checks a scene file and every template it needs without touching any
// scene or the template library, so the scene manager may run it on a worker thread. build()
// creates the objects on the game thread: first every object and component, then the fields,
// so that references to objects later in the file resolve. Every fault is reported at once as
// "file: json-pointer: message" and a scene with faults is not started.
//
// Scene and template names are plain names (letters, digits, '_' and '-'), so that no name
// reaches a file outside scenes/ and templates/. What one file may hold is capped by
// ContentLimits, far above what the game's own content uses, so that a damaged or hostile file
// is refused with a fault before it takes the stack or the memory.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/content/TemplateLibrary.h"
#include "platform/scene/SceneManager.h"

namespace shift::platform {

// The most a content file may hold. The game's content measured: the largest file 0.4 MB, at
// most 23 lists and objects inside each other, 795 objects in a scene, 9 components on an
// object, 25 elements in a list.
struct ContentLimits {
  static constexpr size_t kFileBytes = 8u << 20;  // a scene, template or build list file (8 MiB)
  static constexpr int kDepth = 128;              // lists and objects inside each other
  static constexpr int kObjects = 100000;         // objects a scene makes, its templates' counted
  static constexpr size_t kComponents = 64;       // components of one object
  static constexpr size_t kListElements = 10000;  // elements of one list field
};
// Int fields that size what gets made (shards, particles) carry their own most, set where the
// class registers them (ClassBuilder::countField).

class ContentSource : public SceneSource {
 public:
  // Content under contentDir (a path as the messages should show it, e.g. "content").
  explicit ContentSource(std::string contentDir);
  ~ContentSource() override;

  // Reads and checks build.json; returns false and appends every fault to errors (the build
  // list is then empty). Scene files are not opened here: a missing one is reported when loaded.
  bool open(std::vector<std::string>& errors);
  // The build list read by open(): index -> scene name.
  const std::vector<std::string>& buildList() const { return buildList_; }
  // Hands the build list to the manager and makes this its scene source (this must outlive it).
  void attach(SceneManager& manager);

  // True for a name scenes and templates may have: letters, digits, '_' and '-' only.
  static bool isPlainName(std::string_view name);
  // "<contentDir>/scenes/<name>.json".
  std::string scenePath(const std::string& name) const;
  // "<contentDir>/templates/<name>.json".
  std::string templatePath(const std::string& name) const;

  // Reads and checks scenes/<name>.json and the templates it needs; thread-safe. Returns nullptr
  // and appends every fault when there is any.
  std::unique_ptr<PreparedScene> prepare(const std::string& sceneName,
                                         std::vector<std::string>& errors) override;
  // Creates the prepared scene's objects in `into` (not yet activated) and loads the templates it
  // needs into templates(). Returns false and appends the faults when something could not be set.
  bool build(PreparedScene& prepared, Scene& into, std::vector<std::string>& errors) override;

  // Loads templates/<name>.json (and the templates it needs) into the library now, on the game
  // thread; returns the template, or nullptr with every fault appended.
  const Template* loadTemplate(const std::string& name, std::vector<std::string>& errors);
  // The templates loaded so far.
  TemplateLibrary& templates() { return library_; }

  // The "settings" object of the last built scene of that name; an empty object when it had none
  // or was never built.
  const nlohmann::json& settings(const std::string& sceneName) const;

 private:
  std::string dir_;
  std::vector<std::string> buildList_;
  TemplateLibrary library_;
  std::map<std::string, std::unique_ptr<nlohmann::json>, std::less<>> settings_;
};

}  // namespace shift::platform
