#pragma once
// How much the renderer draws: the quality presets (low, medium, high) and the separate choices
// behind them (shadows, draw distance, render scale, anti-aliasing, lighting), as plain values; how they
// are saved under the game's "opt." keys; and which preset a graphics driver starts with.
// The renderer turns these into shadow-map sizes, culling distances and target sizes.
#include <array>
#include <optional>
#include <string_view>

namespace shift::platform {

class Store;

enum class Quality { Low = 0, Medium = 1, High = 2, Custom = 3 };
enum class ShadowQuality { Off = 0, Low = 1, High = 2 };

// What one shadow choice draws: the map's size in texels, four filtered taps (soft edges) or one,
// the farthest distance from the camera that still gets shadows (the scene's own distance when
// it is nearer), and the bits of each depth in the map.
struct ShadowLook {
  int mapSize = 0;
  bool soft = false;
  float maxDistance = 0;
  int depthBits = 24;
};

struct GraphicsSettings {
  ShadowQuality shadows = ShadowQuality::High;
  int drawDistance = 0;      // metres from the camera that objects are drawn to; 0: as far as the camera sees
  int renderScale = 100;     // percent of the frame's width and height the 3D scene is drawn at
  bool antiAliasing = true;  // multisampling, on drivers where it is cheap (a GPU)
  // Lit per pixel; off lights each vertex and blends across the face, which a software
  // rasteriser draws cheaper.
  bool pixelLighting = true;

  bool operator==(const GraphicsSettings&) const = default;

  // The choices of a preset; Custom gives High's.
  static GraphicsSettings preset(Quality quality);
  // The preset these choices are exactly, else Custom.
  Quality matchingPreset() const;
};

// The values each choice may take, in the order a player steps through them.
inline constexpr std::array<int, 4> kDrawDistances = {150, 300, 600, 0};
inline constexpr std::array<int, 5> kRenderScales = {50, 67, 75, 85, 100};

// The drawing behind a shadow choice; Off has a map size of 0.
ShadowLook shadowLook(ShadowQuality shadows);

// "low", "medium", "high", "custom".
std::string_view qualityName(Quality quality);
// "off", "low", "high".
std::string_view shadowName(ShadowQuality shadows);
// The preset named low, medium or high (exact, lower case); nothing for any other text.
std::optional<Quality> parseQuality(std::string_view text);

// True for a software rasteriser (llvmpipe, softpipe, swrast and the like), from GL_RENDERER
// and GL_VENDOR; empty strings count as a GPU.
bool isSoftwareRenderer(std::string_view glRenderer, std::string_view glVendor);
// The preset a driver starts with: Low on software GL, High on a GPU.
Quality presetForRenderer(std::string_view glRenderer, std::string_view glVendor);

// The game's saved keys: "opt.quality" (0 low, 1 medium, 2 high, 3 custom), "opt.shadows"
// (0 off, 1 low, 2 high), "opt.drawdistance" (metres, one of kDrawDistances), "opt.renderscale"
// (percent, one of kRenderScales), "opt.aa" (0 or 1) and "opt.lighting" (0 per vertex, 1 per pixel).
inline constexpr std::string_view kQualityKey = "opt.quality";
inline constexpr std::string_view kShadowsKey = "opt.shadows";
inline constexpr std::string_view kDrawDistanceKey = "opt.drawdistance";
inline constexpr std::string_view kRenderScaleKey = "opt.renderscale";
inline constexpr std::string_view kAntiAliasingKey = "opt.aa";
inline constexpr std::string_view kLightingKey = "opt.lighting";

// True when a quality was saved (a valid one: anything else counts as never chosen).
bool hasSavedGraphics(const Store& store);
// The saved settings: a saved preset gives its table row, custom gives the saved choices, each bad
// or missing one replaced by fallback's; no valid saved quality gives fallback itself.
GraphicsSettings loadGraphicsSettings(const Store& store, const GraphicsSettings& fallback);
// Saves the settings and the preset they match under the six keys.
void saveGraphicsSettings(Store& store, const GraphicsSettings& settings);

// The settings a run starts with: forRun when given (not saved); else the saved choice; else the
// driver's preset, saved so it is picked only once; with no driver known (headless), High,
// not saved, so pictures come out the same everywhere.
GraphicsSettings chooseStartGraphics(Store& store, std::optional<Quality> forRun, std::optional<Quality> driverPreset);

}  // namespace shift::platform
