#pragma once
// The templates one scene (or one template load) needs, each read and checked once.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/typeinfo/ClassInfo.h"

namespace shift::platform {
class ContentSource;
}  // namespace shift::platform

namespace shift::platform::content {

// One template file as far as it has been read and checked.
struct TemplateEntry {
  enum class State { Checking, Good, Bad, Missing };
  std::string name;
  std::string path;
  nlohmann::json doc;
  State state = State::Checking;
  std::vector<const ClassInfo*> rootClasses;  // component classes of the template's root
  long long objects = 1;                      // objects a copy makes
};

// Every template a scene needs, read and checked once each, in an order where a template comes
// after those it places instances of.
class TemplateSet {
 public:
  // Files are found through source; faults go to errors (both must outlive this).
  TemplateSet(const ContentSource& source, std::vector<std::string>& errors)
      : source_(source), errors_(errors) {}

  // The entry of templates/<name>.json, read and checked on first need; Missing when there is
  // no such file or the name is not a plain file name.
  TemplateEntry& need(const std::string& name);

  // The entries read, in build order.
  std::vector<TemplateEntry*> order;

 private:
  const ContentSource& source_;
  std::vector<std::string>& errors_;
  std::unordered_map<std::string, std::unique_ptr<TemplateEntry>> entries_;
};

// A checked template ready to be built on the game thread.
struct PreparedTemplate {
  std::string name;
  std::string path;
  nlohmann::json doc;
};

// The set's templates in build order; their documents are moved out of the set.
std::vector<PreparedTemplate> takeTemplates(TemplateSet& set);

}  // namespace shift::platform::content
