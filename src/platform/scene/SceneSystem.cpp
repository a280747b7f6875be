/*
 * Holds one process-wide list of system factories, kept sorted by order number, and runs it to
 * make a fresh set of systems for a given scene.
 */
#include "platform/scene/SceneSystem.h"

#include <algorithm>
#include <vector>

namespace shift::platform {
namespace {
struct Entry {
  int order;
  SceneSystems::Factory factory;
};
std::vector<Entry>& factories() {
  // Built on first use, so add() also works during static initialisation.
  static std::vector<Entry> list;
  return list;
}
}  // namespace

bool SceneSystems::add(int order, Factory factory) {
  auto& list = factories();
  list.push_back({order, std::move(factory)});
  // Stable, so factories with equal order keep the sequence they were added in.
  std::stable_sort(list.begin(), list.end(), [](const Entry& a, const Entry& b) { return a.order < b.order; });
  return true;
}

std::vector<std::unique_ptr<SceneSystem>> SceneSystems::createAll(Scene& scene) {
  std::vector<std::unique_ptr<SceneSystem>> out;
  for (auto& e : factories())
    if (auto s = e.factory(scene)) out.push_back(std::move(s));
  return out;
}

}  // namespace shift::platform
