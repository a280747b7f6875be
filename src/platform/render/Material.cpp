/*
 * Turns material names into looks: make copies a library entry or, failing that, builds a plain
 * material from a hex colour. The library fills itself with "Default" on first use, and a reset
 * hook registered at start-up returns it to that state.
 */
#include "platform/render/Material.h"

#include <charconv>

#include "platform/typeinfo/ClassInfo.h"

namespace shift::platform {

std::optional<Color> parseHexColor(std::string_view t) {
  if (t.size() != 7 && t.size() != 9) return std::nullopt;
  if (t[0] != '#') return std::nullopt;
  float parts[4] = {1, 1, 1, 1};
  // Seven characters give three pairs, so alpha keeps its 1; nine give four. "80" reads as 128,
  // about 0.502.
  for (size_t i = 0; i * 2 + 1 < t.size(); ++i) {
    unsigned v = 0;
    const char* b = t.data() + 1 + i * 2;
    auto [p, ec] = std::from_chars(b, b + 2, v, 16);
    // A pair that is only half hex, such as "1g", ends early and fails here.
    if (ec != std::errc() || p != b + 2) return std::nullopt;
    parts[i] = static_cast<float>(v) / 255.0f;
  }
  return Color{parts[0], parts[1], parts[2], parts[3]};
}

namespace {
[[maybe_unused]] const bool kReset = Registry::addResetHook([] { MaterialLibrary::global().reset(); });
}  // namespace

MaterialLibrary& MaterialLibrary::global() {
  static MaterialLibrary lib = [] {
    MaterialLibrary l;
    l.reset();
    return l;
  }();
  return lib;
}

void MaterialLibrary::reset() {
  materials_.clear();
  add({"Default", {1, 1, 1, 1}, "", {0, 0, 0, 1}});
}

void MaterialLibrary::add(Material m) {
  std::string key = m.name;
  materials_[key] = std::move(m);
}

std::optional<Material> MaterialLibrary::make(std::string_view name) const {
  if (auto it = materials_.find(name); it != materials_.end()) return it->second;
  if (auto c = parseHexColor(name)) return Material{std::string(name), *c, "", {0, 0, 0, 1}};
  return std::nullopt;
}

}  // namespace shift::platform
