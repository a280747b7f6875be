#include "platform/render/GraphicsSettings.h"

#include <algorithm>
#include <string>

#include "platform/store/Store.h"

namespace shift::platform {
namespace {

// The preset table. Low keeps shadows (hard-edged and near) and the HUD; what it gives up is
// shadow softness and distance, and highlights drawn per pixel. Low draws the 3D scene at 75 %
// and stretches it over the window (the HUD stays sharp): on llvmpipe with two threads each pass
// over the whole scene costs 3 to 4 ms at 1280x720, and the smaller scene saves more than twice
// what the stretch costs; with all cores it is even.
constexpr GraphicsSettings kPresets[] = {
    {ShadowQuality::Low, 150, 75, false, false},   // low
    {ShadowQuality::Low, 300, 100, true, true},    // medium
    {ShadowQuality::High, 0, 100, true, true},     // high
};

template <size_t N>
bool isOneOf(int value, const std::array<int, N>& values) {
  return std::find(values.begin(), values.end(), value) != values.end();
}

// A saved 0 or 1; anything else leaves the flag as it was.
void readFlag(const Store& store, std::string_view key, bool& flag) {
  if (!store.hasKey(key)) return;
  const int v = store.getInt(key);
  if (v == 0 || v == 1) flag = v == 1;
}

std::string lower(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

}  // namespace

GraphicsSettings GraphicsSettings::preset(Quality quality) {
  switch (quality) {
    case Quality::Low: return kPresets[0];
    case Quality::Medium: return kPresets[1];
    default: return kPresets[2];
  }
}

Quality GraphicsSettings::matchingPreset() const {
  for (Quality q : {Quality::Low, Quality::Medium, Quality::High})
    if (preset(q) == *this) return q;
  return Quality::Custom;
}

ShadowLook shadowLook(ShadowQuality shadows) {
  switch (shadows) {
    case ShadowQuality::Off: return {0, false, 0, 16};
    // One hardware-filtered tap on a 1024 map: a hard edge, a quarter of the texels to fill.
    // 16-bit depths halve what each lookup pulls through the cache, which a software rasteriser
    // feels; over the map's few hundred metres of depth they still resolve millimetres.
    case ShadowQuality::Low: return {1024, false, 35, 16};
    default: return {2048, true, 1000, 24};
  }
}

std::string_view qualityName(Quality quality) {
  switch (quality) {
    case Quality::Low: return "low";
    case Quality::Medium: return "medium";
    case Quality::High: return "high";
    default: return "custom";
  }
}

std::string_view shadowName(ShadowQuality shadows) {
  switch (shadows) {
    case ShadowQuality::Off: return "off";
    case ShadowQuality::Low: return "low";
    default: return "high";
  }
}

std::optional<Quality> parseQuality(std::string_view text) {
  for (Quality q : {Quality::Low, Quality::Medium, Quality::High})
    if (text == qualityName(q)) return q;
  return std::nullopt;
}

bool isSoftwareRenderer(std::string_view glRenderer, std::string_view glVendor) {
  const std::string r = lower(glRenderer), v = lower(glVendor);
  for (const char* word : {"llvmpipe", "softpipe", "swrast", "software rasterizer", "swiftshader", "lavapipe"})
    if (r.find(word) != std::string::npos) return true;
  // Mesa's own software drivers name the vendor "Mesa" or "Mesa/X.org" and no hardware in the renderer.
  return v.find("mesa") != std::string::npos && r.find("software") != std::string::npos;
}

Quality presetForRenderer(std::string_view glRenderer, std::string_view glVendor) {
  return isSoftwareRenderer(glRenderer, glVendor) ? Quality::Low : Quality::High;
}

bool hasSavedGraphics(const Store& store) {
  if (!store.hasKey(kQualityKey)) return false;
  const int q = store.getInt(kQualityKey);
  return q >= 0 && q <= static_cast<int>(Quality::Custom);
}

GraphicsSettings loadGraphicsSettings(const Store& store, const GraphicsSettings& fallback) {
  if (!hasSavedGraphics(store)) return fallback;
  const auto quality = static_cast<Quality>(store.getInt(kQualityKey));
  if (quality != Quality::Custom) return GraphicsSettings::preset(quality);
  GraphicsSettings s = fallback;
  if (store.hasKey(kShadowsKey)) {
    const int v = store.getInt(kShadowsKey);
    if (v >= 0 && v <= static_cast<int>(ShadowQuality::High)) s.shadows = static_cast<ShadowQuality>(v);
  }
  if (store.hasKey(kDrawDistanceKey) && isOneOf(store.getInt(kDrawDistanceKey), kDrawDistances))
    s.drawDistance = store.getInt(kDrawDistanceKey);
  if (store.hasKey(kRenderScaleKey) && isOneOf(store.getInt(kRenderScaleKey), kRenderScales))
    s.renderScale = store.getInt(kRenderScaleKey);
  readFlag(store, kAntiAliasingKey, s.antiAliasing);
  readFlag(store, kLightingKey, s.pixelLighting);
  return s;
}

void saveGraphicsSettings(Store& store, const GraphicsSettings& settings) {
  store.setInt(kQualityKey, static_cast<int>(settings.matchingPreset()));
  store.setInt(kShadowsKey, static_cast<int>(settings.shadows));
  store.setInt(kDrawDistanceKey, settings.drawDistance);
  store.setInt(kRenderScaleKey, settings.renderScale);
  store.setInt(kAntiAliasingKey, settings.antiAliasing ? 1 : 0);
  store.setInt(kLightingKey, settings.pixelLighting ? 1 : 0);
}

GraphicsSettings chooseStartGraphics(Store& store, std::optional<Quality> forRun, std::optional<Quality> driverPreset) {
  const GraphicsSettings base = GraphicsSettings::preset(driverPreset.value_or(Quality::High));
  GraphicsSettings chosen = base;
  if (hasSavedGraphics(store))
    chosen = loadGraphicsSettings(store, base);
  else if (driverPreset)
    saveGraphicsSettings(store, base);
  // The flag is this run's choice: it outranks the saved one and leaves it as it was.
  return forRun ? GraphicsSettings::preset(*forRun) : chosen;
}

}  // namespace shift::platform
