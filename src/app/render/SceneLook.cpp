/*
 * Reads a scene's sky and fog from its JSON settings. It starts from the defaults and replaces a
 * value only when its key is present and valid; a missing key is silent, while a bad one adds a
 * message to errors and reading goes on. The fog keys are read in a fixed order, since later ones
 * override what earlier ones set.
 */
#include "app/render/SceneLook.h"

#include <fmt/format.h>

#include <cmath>
#include <optional>

namespace shift::app {
namespace {

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Accepts a hex string or an array of 3 or 4 numbers in 0..1. Alpha stays 1 when it is not given.
std::optional<Color> readColor(const nlohmann::json& v) {
  if (v.is_string()) {
    const std::string& s = v.get_ref<const std::string&>();
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return std::nullopt;
    float parts[4] = {1, 1, 1, 1};
    for (size_t i = 1, k = 0; i < s.size(); i += 2, ++k) {
      const int hi = hexDigit(s[i]), lo = hexDigit(s[i + 1]);
      if (hi < 0 || lo < 0) return std::nullopt;
      // Two digits make one channel: "#ff8000" gives 1, 128 / 255 = 0.502, 0.
      parts[k] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    return Color{parts[0], parts[1], parts[2], parts[3]};
  }
  if (!v.is_array() || v.size() < 3 || v.size() > 4) return std::nullopt;
  float parts[4] = {1, 1, 1, 1};
  for (size_t i = 0; i < v.size(); ++i) {
    if (!v[i].is_number()) return std::nullopt;
    parts[i] = v[i].get<float>();
    if (!std::isfinite(parts[i]) || parts[i] < 0 || parts[i] > 1) return std::nullopt;
  }
  return Color{parts[0], parts[1], parts[2], parts[3]};
}

}  // namespace

SceneLook readSceneLook(const nlohmann::json& settings, std::string_view where, std::vector<std::string>& errors) {
  SceneLook look;
  if (settings.is_null()) return look;
  if (!settings.is_object()) {
    errors.push_back(fmt::format("{}: settings: is not an object; the default sky and fog stay", where));
    return look;
  }
  auto fault = [&](const char* key, const char* why) {
    errors.push_back(fmt::format("{}: settings/{}: {}; its default stays", where, key, why));
  };
  auto color = [&](const char* key, Color& into) {
    auto it = settings.find(key);
    if (it == settings.end()) return false;
    if (auto c = readColor(*it)) {
      into = *c;
      return true;
    }
    fault(key, "is not a colour ([r, g, b(, a)] in 0..1 or \"#rrggbb[aa]\")");
    return false;
  };
  // Returns true only when the key was present and accepted, so a faulty fog value does not switch
  // the fog on.
  auto number = [&](const char* key, float& into, float min) {
    auto it = settings.find(key);
    if (it == settings.end()) return false;
    if (it->is_number() && std::isfinite(it->get<float>()) && it->get<float>() >= min) {
      into = it->get<float>();
      return true;
    }
    fault(key, min > 0 ? "is not a positive number" : "is not a number of 0 or more");
    return false;
  };
  auto flag = [&](const char* key, bool& into) {
    auto it = settings.find(key);
    if (it == settings.end()) return false;
    if (it->is_boolean()) {
      into = it->get<bool>();
      return true;
    }
    fault(key, "is not true or false");
    return false;
  };

  flag("sky", look.sky.enabled);
  color("skyTop", look.sky.zenith);
  color("skyHorizon", look.sky.horizon);
  color("skyGround", look.sky.ground);

  bool anyFog = color("fogColor", look.fog.color);
  float density = 0;
  if (number("fogDensity", density, 1e-6f)) {
    // Linear fog that is thick where exponential fog of this density would hide 95 %.
    look.fog.start = 0;
    // exp(-3) is about 0.05, hence the 3: density 0.01 puts the end at 300.
    look.fog.end = 3.0f / density;
    anyFog = true;
  }
  // Read after the density, so explicit distances win over the derived ones.
  anyFog |= number("fogStart", look.fog.start, 0);
  anyFog |= number("fogEnd", look.fog.end, 0);
  look.fog.enabled = anyFog;
  // An explicit flag has the last word, even over fog values given above.
  flag("fog", look.fog.enabled);
  if (look.fog.enabled && look.fog.end <= look.fog.start) {
    fault("fogEnd", "is not past fogStart");
    // Keeps the default fog's depth, moved to begin at the given start.
    look.fog.end = look.fog.start + Fog{}.end - Fog{}.start;
  }
  return look;
}

}  // namespace shift::app
