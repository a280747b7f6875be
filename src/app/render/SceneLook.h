#pragma once
// A scene's own sky and fog, read from the "settings" object of its scene file, so a dusk
// level can look like dusk without code. Keys (all optional; see README.md):
//   "sky" bool, "skyTop", "skyHorizon", "skyGround" colours,
//   "fog" bool, "fogColor" colour, "fogStart", "fogEnd" metres, "fogDensity" per metre.
// Colours are [r, g, b] or [r, g, b, a] in 0..1, or "#rrggbb[aa]".
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "app/render/RenderList.h"

namespace shift::app {

struct SceneLook {
  Sky sky;
  Fog fog;
};

// The look of settings over the defaults. Each bad value adds "<where>: settings/<key>: <why>"
// to errors and keeps that key's default; a settings value that is not an object is one error.
SceneLook readSceneLook(const nlohmann::json& settings, std::string_view where, std::vector<std::string>& errors);

}  // namespace shift::app
