/*
 * Checks how graphics settings are chosen, compared, saved and applied. A preset name or the
 * driver's renderer string gives a quality, the quality gives a full row of settings, and the
 * start choice weighs that against a saved one and a flag. What is saved goes through integer keys
 * in a store and is validated key by key on loading. The store tests each work on their own
 * MemoryStore, while the last test works on the process-wide Graphics state.
 */
#include "platform/render/GraphicsSettings.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/services/Graphics.h"
#include "platform/store/MemoryStore.h"

namespace shift::testing {
namespace {
using namespace shift::platform;

TEST(GraphicsSettings, ThePresetTableGivesUpDistanceAndShadowSoftnessButNeverTheShadowsOrTheHud) {
  struct Case {
    Quality quality;
    ShadowQuality shadows;
    int drawDistance, renderScale;
    bool antiAliasing, pixelLighting;
  } cases[] = {
      {Quality::Low, ShadowQuality::Low, 150, 75, false, false},
      {Quality::Medium, ShadowQuality::Low, 300, 100, true, true},
      {Quality::High, ShadowQuality::High, 0, 100, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(qualityName(c.quality)));
    const GraphicsSettings s = GraphicsSettings::preset(c.quality);
    EXPECT_EQ(s.shadows, c.shadows);
    EXPECT_EQ(s.drawDistance, c.drawDistance);
    EXPECT_EQ(s.renderScale, c.renderScale);
    EXPECT_EQ(s.antiAliasing, c.antiAliasing);
    EXPECT_EQ(s.pixelLighting, c.pixelLighting);
    // matchingPreset() goes the other way, from the values back to the row, which works only as
    // long as no two rows are equal. Low and Medium share their shadow choice and differ in the
    // other four.
    EXPECT_EQ(s.matchingPreset(), c.quality);
    // Every preset's values are ones the options panel can step to.
    EXPECT_NE(std::find(kDrawDistances.begin(), kDrawDistances.end(), s.drawDistance), kDrawDistances.end());
    EXPECT_NE(std::find(kRenderScales.begin(), kRenderScales.end(), s.renderScale), kRenderScales.end());
  }
  // High is what a default-constructed setting and the Custom row give: the pictures' look.
  EXPECT_EQ(GraphicsSettings{}, GraphicsSettings::preset(Quality::High));
  EXPECT_EQ(GraphicsSettings::preset(Quality::Custom), GraphicsSettings::preset(Quality::High));
}

// Custom is worked out from the values and not remembered as a flag: putting the one changed value
// back makes the settings Medium again.
TEST(GraphicsSettings, ChangingOneChoiceOfAPresetMakesItCustom) {
  GraphicsSettings s = GraphicsSettings::preset(Quality::Medium);
  s.shadows = ShadowQuality::Off;
  EXPECT_EQ(s.matchingPreset(), Quality::Custom);
  s.shadows = ShadowQuality::Low;
  EXPECT_EQ(s.matchingPreset(), Quality::Medium);
}

TEST(GraphicsSettings, ShadowChoicesSetMapSizeSoftnessAndDistance) {
  // A map size of 0 stands for no shadow map at all.
  EXPECT_EQ(shadowLook(ShadowQuality::Off).mapSize, 0);
  const ShadowLook low = shadowLook(ShadowQuality::Low), high = shadowLook(ShadowQuality::High);
  EXPECT_LT(low.mapSize, high.mapSize);
  EXPECT_FALSE(low.soft);
  EXPECT_TRUE(high.soft);
  EXPECT_LT(low.maxDistance, high.maxDistance);
  // High leaves the scene's own shadow distance (60 m by default) as it is.
  EXPECT_GE(high.maxDistance, 60.0f);
  EXPECT_EQ(high.mapSize, 2048);
  EXPECT_EQ(low.depthBits, 16);
  EXPECT_EQ(high.depthBits, 24);
}

// The match is exact: no other case, no trailing space and no number is accepted. Custom is a real
// quality but has no name to ask for, since it describes no fixed row.
TEST(GraphicsSettings, OnlyTheThreePresetNamesParse) {
  EXPECT_EQ(parseQuality("low"), Quality::Low);
  EXPECT_EQ(parseQuality("medium"), Quality::Medium);
  EXPECT_EQ(parseQuality("high"), Quality::High);
  for (const char* bad : {"", "custom", "High", "ultra", "low ", "2"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(parseQuality(bad).has_value());
  }
}

// The words Mesa and LLVM alone decide nothing: the Radeon row carries an LLVM version and the
// Intel row starts with Mesa, yet both are real GPUs and get High. Only names of software
// renderers lead to Low.
TEST(GraphicsSettings, SoftwareRasterisersStartLowAndGpusHigh) {
  struct Case {
    const char* renderer;
    const char* vendor;
    Quality preset;
  } cases[] = {
      {"llvmpipe (LLVM 15.0.6, 256 bits)", "Mesa", Quality::Low},
      {"softpipe", "Mesa/X.org", Quality::Low},
      {"Software Rasterizer", "Mesa Project", Quality::Low},
      {"Mesa X11 swrast", "Mesa", Quality::Low},
      {"Google SwiftShader", "Google Inc.", Quality::Low},
      {"AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6, DRM 3.49)", "AMD", Quality::High},
      {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", "Intel", Quality::High},
      {"NVIDIA GeForce GTX 1060/PCIe/SSE2", "NVIDIA Corporation", Quality::High},
      {"", "", Quality::High},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.renderer);
    EXPECT_EQ(presetForRenderer(c.renderer, c.vendor), c.preset);
  }
}

TEST(GraphicsSettings, SavedSettingsComeBackAndBadOnesFallBackToTheDefaults) {
  // Differs from every preset, with 600 as a draw distance that no row has, so it can only come
  // back if each choice was stored by itself.
  GraphicsSettings custom;
  custom.shadows = ShadowQuality::Off;
  custom.drawDistance = 600;
  custom.renderScale = 75;
  custom.antiAliasing = false;
  custom.pixelLighting = false;
  for (const GraphicsSettings& s : {GraphicsSettings::preset(Quality::Low), GraphicsSettings::preset(Quality::Medium),
                                    GraphicsSettings::preset(Quality::High), custom}) {
    MemoryStore store;
    saveGraphicsSettings(store, s);
    SCOPED_TRACE(store.getInt(kQualityKey));
    EXPECT_TRUE(hasSavedGraphics(store));
    // The fallback is Low, so getting Medium, High or the custom values back proves that they were
    // read from the store.
    EXPECT_EQ(loadGraphicsSettings(store, GraphicsSettings::preset(Quality::Low)), s);
  }
  MemoryStore saved;
  saveGraphicsSettings(saved, custom);
  // The stored numbers are a format that existing saves depend on: 3 is Custom, 0 is Off for
  // shadows and false for the switches. Reordering the enums would change what old saves mean.
  EXPECT_EQ(saved.getInt(kQualityKey), 3);
  EXPECT_EQ(saved.getInt(kShadowsKey), 0);
  EXPECT_EQ(saved.getInt(kDrawDistanceKey), 600);
  EXPECT_EQ(saved.getInt(kRenderScaleKey), 75);
  EXPECT_EQ(saved.getInt(kAntiAliasingKey), 0);
  EXPECT_EQ(saved.getInt(kLightingKey), 0);

  // Each bad custom choice falls back to the fallback's own value; the good ones stay.
  const GraphicsSettings fallback = GraphicsSettings::preset(Quality::Medium);
  // The values probe each check from several sides: 3 and -1 lie just outside the shadow choices,
  // -150 is a valid distance negated, 66 is a plausible scale that isn't a step, and the switches
  // take only 0 and 1. The Medium fallback differs from custom in all five choices, so a wrong
  // fallback shows up in any of them.
  struct Bad {
    std::string_view key;
    int value;
  } bads[] = {{kShadowsKey, 3},      {kShadowsKey, -1},     {kDrawDistanceKey, 99},  {kDrawDistanceKey, -150},
              {kRenderScaleKey, 0},  {kRenderScaleKey, 1000}, {kRenderScaleKey, 66}, {kAntiAliasingKey, 2},
              {kAntiAliasingKey, -7}, {kLightingKey, 2},      {kLightingKey, -1}};
  for (const Bad& b : bads) {
    SCOPED_TRACE(std::string(b.key) + " " + std::to_string(b.value));
    MemoryStore store;
    saveGraphicsSettings(store, custom);
    store.setInt(b.key, b.value);
    const GraphicsSettings got = loadGraphicsSettings(store, fallback);
    // Only the choice under the bad key changes to the fallback's; the other four must still be
    // the saved ones.
    GraphicsSettings want = custom;
    if (b.key == kShadowsKey) want.shadows = fallback.shadows;
    if (b.key == kDrawDistanceKey) want.drawDistance = fallback.drawDistance;
    if (b.key == kRenderScaleKey) want.renderScale = fallback.renderScale;
    if (b.key == kAntiAliasingKey) want.antiAliasing = fallback.antiAliasing;
    if (b.key == kLightingKey) want.pixelLighting = fallback.pixelLighting;
    EXPECT_EQ(got, want);
  }
  // A quality outside 0..3 counts as never chosen.
  for (int q : {4, -1, 1000}) {
    SCOPED_TRACE(q);
    MemoryStore store;
    saveGraphicsSettings(store, custom);
    // The other keys still hold valid choices, but without a valid quality none of them is used:
    // the result is the whole fallback.
    store.setInt(kQualityKey, q);
    EXPECT_FALSE(hasSavedGraphics(store));
    EXPECT_EQ(loadGraphicsSettings(store, fallback), fallback);
  }
  // A saved preset ignores stray choices under the other keys: the table row is the preset.
  MemoryStore store;
  saveGraphicsSettings(store, GraphicsSettings::preset(Quality::Low));
  // 100 is a valid scale but not Low's 75, so it would show if the key were read.
  store.setInt(kRenderScaleKey, 100);
  EXPECT_EQ(loadGraphicsSettings(store, fallback), GraphicsSettings::preset(Quality::Low));
}

TEST(GraphicsSettings, TheDriversPresetIsPickedOnceAndTheFlagOnlyLastsTheRun) {
  MemoryStore store;
  // A first windowed start on software GL: Low, and saved.
  EXPECT_EQ(chooseStartGraphics(store, std::nullopt, Quality::Low), GraphicsSettings::preset(Quality::Low));
  // Low is stored as 0, so a default of -1 is needed to tell a saved Low from nothing saved.
  EXPECT_EQ(store.getInt(kQualityKey, -1), 0);
  // Later starts read the saved one, whatever the driver says now.
  EXPECT_EQ(chooseStartGraphics(store, std::nullopt, Quality::High), GraphicsSettings::preset(Quality::Low));
  // The flag wins for its run and leaves the store as it was.
  EXPECT_EQ(chooseStartGraphics(store, Quality::High, Quality::Low), GraphicsSettings::preset(Quality::High));
  EXPECT_EQ(store.getInt(kQualityKey), 0);

  // Headless (no driver): High, nothing saved.
  MemoryStore headless;
  EXPECT_EQ(chooseStartGraphics(headless, std::nullopt, std::nullopt), GraphicsSettings::preset(Quality::High));
  EXPECT_FALSE(headless.hasKey(kQualityKey));
  // A first start with the flag still picks and saves the driver's preset for later runs.
  MemoryStore flagged;
  EXPECT_EQ(chooseStartGraphics(flagged, Quality::Medium, Quality::Low), GraphicsSettings::preset(Quality::Medium));
  // The run itself used Medium from the flag, while the driver's Low was saved for the next start.
  EXPECT_EQ(flagged.getInt(kQualityKey, -1), 0);
}

// The settings and the generation are process-wide. The test expects High on entry and leaves
// Custom behind, and it counts generations from the value it finds. A reader can compare the
// number to notice a change, so setting equal settings must not raise it.
TEST(Graphics, EachChangeRaisesTheGenerationOnceAndTheSameSettingsNone) {
  EXPECT_EQ(Graphics::quality(), Quality::High);
  const uint32_t start = Graphics::generation();
  Graphics::set(GraphicsSettings::preset(Quality::Low));
  EXPECT_EQ(Graphics::generation(), start + 1);
  EXPECT_EQ(Graphics::quality(), Quality::Low);
  Graphics::set(GraphicsSettings::preset(Quality::Low));
  EXPECT_EQ(Graphics::generation(), start + 1);
  GraphicsSettings s = Graphics::settings();
  s.drawDistance = 600;
  Graphics::set(s);
  EXPECT_EQ(Graphics::generation(), start + 2);
  EXPECT_EQ(Graphics::quality(), Quality::Custom);
}

}  // namespace
}  // namespace shift::testing
