/*
 * Turns JSON files into scenes in two steps. prepare reads and checks a scene with its templates
 * and keeps the parsed result; build takes that back, fills the template library, creates the
 * objects, then sets their fields. The steps share the caller's error list: each notes its length
 * on entry and counts growth as its own failure, so older entries do no harm. open has to come
 * before attach, which hands over the list that open read.
 */
#include "platform/content/ContentSource.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include "platform/content/ContentFaults.h"
#include "platform/content/FileChecker.h"
#include "platform/content/JsonFile.h"
#include "platform/content/ObjectBuilder.h"
#include "platform/content/TemplateSet.h"
#include "platform/scene/Scene.h"

namespace shift::platform {

using nlohmann::json;
using namespace content;

namespace {

// Carries the checked document from prepare to build, so the scene file is not read twice. The
// path goes along because faults found while building still name the file.
class PreparedContent final : public PreparedScene {
 public:
  std::string name;
  std::string path;
  json doc;
  std::vector<PreparedTemplate> templates;
};

}  // namespace

ContentSource::ContentSource(std::string contentDir) : dir_(std::move(contentDir)) {}

ContentSource::~ContentSource() = default;

bool ContentSource::isPlainName(std::string_view name) {
  if (name.empty()) return false;
  for (char ch : name) {
    // Spelled out as ASCII ranges, since isalnum depends on the locale and is undefined for
    // negative char values.
    const bool plain = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') ||
                       ch == '_' || ch == '-';
    if (!plain) return false;
  }
  return true;
}

std::string ContentSource::scenePath(const std::string& name) const { return dir_ + "/scenes/" + name + ".json"; }

std::string ContentSource::templatePath(const std::string& name) const {
  return dir_ + "/templates/" + name + ".json";
}

bool ContentSource::open(std::vector<std::string>& errors) {
  // Cleared at once, so a failed open does not leave the list of an earlier one.
  buildList_.clear();
  const std::string path = dir_ + "/build.json";
  const size_t before = errors.size();
  auto doc = readJson(path, errors);
  if (!doc) return false;
  Faults f(path, errors);
  std::vector<std::string> names;
  if (!doc->is_object()) {
    f.wrongType("", "build list {\"scenes\": [...]}", *doc);
  } else {
    onlyKeys(*doc, {"scenes"}, "", f);
    const json* scenes = doc->contains("scenes") ? &(*doc)["scenes"] : nullptr;
    if (!scenes) f.add("", "missing key \"scenes\"");
    else if (!scenes->is_array()) f.wrongType("/scenes", "list of scene names", *scenes);
    else
      for (size_t i = 0; i < scenes->size(); ++i) {
        const json& s = (*scenes)[i];
        const std::string p = at("/scenes", i);
        if (!s.is_string() || s.get<std::string>().empty()) {
          f.wrongType(p, "scene name", s);
          continue;
        }
        const std::string name = s.get<std::string>();
        if (!isPlainName(name)) {
          f.add(p, fmt::format("scene name \"{}\" is not a plain name (letters, digits, '_' and '-')", name));
          continue;
        }
        for (size_t k = 0; k < names.size(); ++k)
          if (names[k] == name) f.add(p, fmt::format("duplicate scene \"{}\" (also at /scenes/{})", name, k));
        names.push_back(name);
      }
  }
  // One fault drops the whole list. Leaving out just the bad entry would shift the build index of
  // every scene after it.
  if (errors.size() != before) return false;
  buildList_ = std::move(names);
  return true;
}

void ContentSource::attach(SceneManager& manager) {
  manager.setBuildList(buildList_);
  manager.setSource(this);
}

std::unique_ptr<PreparedScene> ContentSource::prepare(const std::string& sceneName, std::vector<std::string>& errors) {
  const size_t before = errors.size();
  // Checked before a path is made, so a name such as "../build" is refused without opening a file.
  if (!isPlainName(sceneName)) {
    Faults(dir_ + "/scenes", errors)
        .add("", fmt::format("scene name \"{}\" is not a plain name (letters, digits, '_' and '-')", sceneName));
    return nullptr;
  }
  const std::string path = scenePath(sceneName);
  auto doc = readJson(path, errors);
  if (!doc) return nullptr;
  // The set and the checker are handed the same error list, so a fault added by either one refuses
  // the scene below.
  TemplateSet templates(*this, errors);
  FileChecker checker(path, errors, templates);
  checker.checkScene(*doc);
  if (errors.size() != before) return nullptr;
  auto prepared = std::make_unique<PreparedContent>();
  prepared->name = sceneName;
  prepared->path = path;
  prepared->doc = std::move(*doc);
  prepared->templates = takeTemplates(templates);
  return prepared;
}

bool ContentSource::build(PreparedScene& prepared, Scene& into, std::vector<std::string>& errors) {
  // The manager passes the base type back. An object made by another kind of source fails the cast
  // and becomes a fault.
  auto* p = dynamic_cast<PreparedContent*>(&prepared);
  if (!p) {
    errors.push_back(fmt::format("{}: the prepared scene was not made by this content source", into.name()));
    return false;
  }
  const size_t before = errors.size();
  // Templates go in before the objects, whose builder is given the library.
  if (!buildTemplates(p->templates, library_, errors)) return false;
  ObjectBuilder builder(p->path, errors, library_, true);
  // Without an "objects" key this inserts a null, whose size is 0, so the loop makes nothing.
  const json& objects = p->doc["objects"];
  for (size_t i = 0; i < objects.size(); ++i) builder.create(objects[i], at("/objects", i), into, nullptr);
  builder.setFields();
  // This function does not take back objects already created, so after false `into` may be partly
  // built. The settings of an earlier build under this name stay.
  if (errors.size() != before) return false;
  // Frees the settings of an earlier build under this name, so a reference from settings() must
  // not be kept across a rebuild.
  settings_[p->name] = std::make_unique<json>(p->doc.value("settings", json::object()));
  return true;
}

const Template* ContentSource::loadTemplate(const std::string& name, std::vector<std::string>& errors) {
  // A template already in the library is returned without a look at the disk, so later changes to
  // its file go unseen here.
  if (const Template* t = library_.find(name)) return t;
  const size_t before = errors.size();
  TemplateSet set(*this, errors);
  const TemplateEntry& e = set.need(name);
  // The pointer between the colons is left empty, as there is no place inside a missing file to
  // point at.
  if (e.state == TemplateEntry::State::Missing) errors.push_back(fmt::format("{}: : no such file", e.path));
  if (errors.size() != before) return nullptr;
  auto list = takeTemplates(set);
  if (!buildTemplates(list, library_, errors)) return nullptr;
  // buildTemplates reports just success, so the stored template is looked up by name.
  return library_.find(name);
}

const nlohmann::json& ContentSource::settings(const std::string& sceneName) const {
  // Static because the function returns a reference, which must outlive the call.
  static const json kEmpty = json::object();
  auto it = settings_.find(sceneName);
  return it == settings_.end() ? kEmpty : *it->second;
}

}  // namespace shift::platform
