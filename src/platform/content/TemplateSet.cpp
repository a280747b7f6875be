/*
 * Reads and checks a template file the first time need is asked for its name, then hands back the
 * stored entry; takeTemplates moves the results out for building.
 */
#include "platform/content/TemplateSet.h"

#include <filesystem>

#include "platform/content/ContentSource.h"
#include "platform/content/FileChecker.h"
#include "platform/content/JsonFile.h"

namespace shift::platform::content {

TemplateEntry& TemplateSet::need(const std::string& name) {
  if (auto it = entries_.find(name); it != entries_.end()) return *it->second;
  // Stored as Checking before the file is checked, so a nested need for the same name finds this
  // entry instead of reading the file again.
  auto& e = *entries_.emplace(name, std::make_unique<TemplateEntry>()).first->second;
  e.name = name;
  e.path = source_.templatePath(name);
  std::error_code ec;
  if (!ContentSource::isPlainName(name) || !std::filesystem::exists(e.path, ec)) {
    e.state = TemplateEntry::State::Missing;
    return e;
  }
  auto doc = readJson(e.path, errors_);
  if (!doc) {
    e.state = TemplateEntry::State::Bad;
    return e;
  }
  e.doc = std::move(*doc);
  FileChecker checker(e.path, errors_, *this);
  checker.checkTemplate(e.doc);
  e.rootClasses = checker.rootClasses();
  e.objects = checker.objects();
  e.state = checker.faults() ? TemplateEntry::State::Bad : TemplateEntry::State::Good;
  // Appended after the check, so templates first needed during it stand earlier. A file that
  // parsed but has faults is listed too.
  order.push_back(&e);
  return e;
}

std::vector<PreparedTemplate> takeTemplates(TemplateSet& set) {
  std::vector<PreparedTemplate> out;
  for (TemplateEntry* e : set.order) out.push_back({e->name, e->path, std::move(e->doc)});
  return out;
}

}  // namespace shift::platform::content
