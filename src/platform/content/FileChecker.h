#pragma once
// The check of one content file before anything is built.
#include <string>
#include <unordered_map>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/content/ContentFaults.h"
#include "platform/content/TemplateSet.h"
#include "platform/content/ValueReader.h"

namespace shift::platform::content {

// Checks one file (a scene or a template): structure, classes, fields, values; then, once every
// id of the file is known, the references between its objects.
class FileChecker : public Resolver {
 public:
  // Faults of the file at path go to errors; templates it needs are read through templates.
  FileChecker(const std::string& path, std::vector<std::string>& errors, TemplateSet& templates)
      : f_(path, errors), templates_(templates), values_(f_, *this) {}

  // Checks a scene document {"objects": [...], "settings": {...}} and every template it needs.
  void checkScene(const nlohmann::json& doc);
  // Checks a template document {"object": {...}} and every template it places.
  void checkTemplate(const nlohmann::json& doc);

  // Faults found in this file.
  int faults() const { return f_.count(); }
  // Objects the file makes, each placed template counted with all its objects.
  long long objects() const { return objects_; }
  // Component classes of the file's first object (a template's root).
  const std::vector<const ClassInfo*>& rootClasses() const { return rootClasses_; }

  // References are only noted here and resolved once every id of the file is known.
  ObjectLink object(long long id, const std::string& ptr) override {
    refs_.push_back({Pending::Object, id, ptr, nullptr, {}, ArgType::None});
    return {};
  }
  ObjectLink component(long long id, const ClassInfo& cls, const std::string& ptr) override {
    refs_.push_back({Pending::Component, id, ptr, &cls, {}, ArgType::None});
    return {};
  }
  const Template* templ(const std::string& name, const std::string& ptr) override;
  ObjectLink bindingTarget(long long id, const std::string& method, Arg& arg, const std::string& ptr) override {
    refs_.push_back({Pending::Binding, id, ptr, nullptr, method, argTypeOf(arg)});
    return {};
  }

 private:
  struct Node {
    std::string ptr;
    std::string name;
    std::vector<const ClassInfo*> classes;
    const TemplateEntry* instanceOf = nullptr;  // a placed template: its root's classes count
  };
  struct Pending {
    enum Kind { Object, Component, Binding } kind;
    long long id;
    std::string ptr;
    const ClassInfo* cls;
    std::string method;
    ArgType arg;
  };

  void checkObject(const nlohmann::json& o, const std::string& ptr, bool isTemplateRoot);
  void checkInstance(const nlohmann::json& o, const std::string& ptr, bool isTemplateRoot);
  void checkTransform(const nlohmann::json& o, const std::string& ptr);
  void checkComponent(const nlohmann::json& c, const std::string& ptr, Node& node);
  Node* checkId(const nlohmann::json& o, const std::string& ptr);
  void countObjects(long long n, const std::string& ptr);
  void resolve();

  Faults f_;
  TemplateSet& templates_;
  ValueReader values_;
  bool templateFile_ = false;
  long long objects_ = 0;
  bool tooManyObjects_ = false;
  std::unordered_map<long long, Node> nodes_;
  std::vector<Pending> refs_;
  std::vector<const ClassInfo*> rootClasses_;
};

}  // namespace shift::platform::content
