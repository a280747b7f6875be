/*
 * Tests how the options panel keeps five places in step: its own fields, the controls, the store,
 * the audio volumes, and the window or graphics settings. The start carries stored values
 * outwards, the change methods carry the player's choice into the store, and a frame picks up
 * changes made elsewhere, such as F11 or a new graphics preset. Volumes are stored as whole
 * percents from 0 to 100 but used as fractions from 0 to 1. For fullscreen, the state the window
 * really reached is what gets saved, not the one asked for.
 */
#include "game/flow/OptionsPanel.h"

#include <gtest/gtest.h>

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/scene/Scene.h"
#include "platform/services/Display.h"
#include "platform/services/Graphics.h"
#include "platform/store/Store.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "support/TestEngine.h"

namespace shift::testing {
namespace {
using namespace shift::platform;
using game::OptionsPanel;

// The options panel with its two sliders, its toggle, one music source and one effect source, and
// the graphics page with its five value labels and its note.
class OptionsPanelTest : public EngineTest {
 protected:
  // The component sits on the active "Menu" object, not on the panel it controls. It therefore
  // starts and runs its frames while the panel and the graphics page are still hidden, which the
  // tests rely on when they never open either.
  OptionsPanelTest() {
    SceneObject& panelObject = scene().createObject("Options");
    panelObject.setActive(false);
    options = &scene().createObject("Menu").addComponent<OptionsPanel>();
    options->panel = &panelObject;
    options->musicSlider = &scene().createObject("Music").addComponent<Slider>();
    options->effectsSlider = &scene().createObject("Effects").addComponent<Slider>();
    options->fullscreenToggle = &scene().createObject("Fullscreen").addComponent<Toggle>();
    musicSource = &scene().createObject("Song").addComponent<AudioSource>();
    effectSource = &scene().createObject("Click").addComponent<AudioSource>();
    options->music.push_back(musicSource);
    options->effects.push_back(effectSource);
    SceneObject& page = scene().createObject("Graphics");
    page.setActive(false);
    options->graphicsPage = &page;
    auto text = [&](const char* name) { return &scene().createObject(name).addComponent<Text>(); };
    options->qualityText = text("Quality");
    options->shadowsText = text("Shadows");
    options->drawDistanceText = text("DrawDistance");
    options->renderScaleText = text("RenderScale");
    options->antiAliasingText = text("AntiAliasing");
    options->lightingText = text("Lighting");
    options->graphicsNote = text("Note");
  }
  // The six labels, in the page's order.
  std::string shown() const {
    // Joining the labels lets one comparison check the whole page, so a step that disturbs a
    // neighbouring setting fails as well.
    return options->qualityText->text + " | " + options->shadowsText->text + " | " + options->drawDistanceText->text +
           " | " + options->renderScaleText->text + " | " + options->antiAliasingText->text + " | " +
           options->lightingText->text;
  }
  Store& store() { return engine.store(); }

  OptionsPanel* options = nullptr;
  AudioSource* musicSource = nullptr;
  AudioSource* effectSource = nullptr;
};

TEST_F(OptionsPanelTest, AFreshInstallPlaysEverythingAtFullVolumeInAWindow) {
  // Nothing has been stored yet, so this frame has to work from the defaults.
  frames(1);
  EXPECT_EQ(options->musicVolume, 100);
  EXPECT_EQ(options->effectsVolume, 100);
  EXPECT_FALSE(options->fullscreen);
  EXPECT_FLOAT_EQ(options->musicSlider->value, 1.0f);
  EXPECT_FLOAT_EQ(musicSource->volume, 1.0f);
  EXPECT_FALSE(options->fullscreenToggle->isOn);
  // Reading the defaults writes nothing, so the store holds only what the player chose.
  EXPECT_FALSE(store().hasKey(OptionsPanel::kMusicKey));
}

TEST_F(OptionsPanelTest, StoredSettingsReachTheControlsAndSourcesClampedToTheirRange) {
  struct Case {
    int storedMusic, storedEffects, music, effects;
  } cases[] = {{40, 75, 40, 75}, {0, 100, 0, 100}, {250, -30, 100, 0}};
  // Start is called directly, which reads the store again for each case without building a new
  // panel. The last case stores 250 and -30 and must come out as 100 and 0.
  for (const Case& c : cases) {
    store().setInt(OptionsPanel::kMusicKey, c.storedMusic);
    store().setInt(OptionsPanel::kEffectsKey, c.storedEffects);
    store().setInt(OptionsPanel::kFullscreenKey, 1);
    options->Start();
    SCOPED_TRACE(c.storedMusic);
    EXPECT_EQ(options->musicVolume, c.music);
    EXPECT_EQ(options->effectsVolume, c.effects);
    // The stored percent becomes a fraction here: 40 gives a slider value of 0.4.
    EXPECT_FLOAT_EQ(options->musicSlider->value, c.music / 100.0f);
    EXPECT_FLOAT_EQ(effectSource->volume, c.effects / 100.0f);
    // Every source of the game, in any scene, follows its group's setting.
    EXPECT_FLOAT_EQ(AudioListener::musicVolume, c.music / 100.0f);
    EXPECT_FLOAT_EQ(AudioListener::effectsVolume, c.effects / 100.0f);
    EXPECT_TRUE(options->fullscreenToggle->isOn);
  }
}

TEST_F(OptionsPanelTest, MovingTheSlidersStoresPercentsAndSetsTheVolumes) {
  frames(1);
  struct Case {
    float slider;
    int stored;
  } cases[] = {{0.5f, 50}, {0.333f, 33}, {0.0f, 0}, {1.0f, 100}};
  // The two sliders move in opposite directions, so a mix-up between the groups would show. 0.333
  // is stored as 33 and its counterpart 0.667 as 67, which needs rounding to the nearest percent;
  // cutting off 66.7 would give 66.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.slider);
    options->SetMusic(c.slider);
    options->SetEffects(1.0f - c.slider);
    EXPECT_EQ(store().getInt(OptionsPanel::kMusicKey), c.stored);
    EXPECT_EQ(store().getInt(OptionsPanel::kEffectsKey), 100 - c.stored);
    // The volume follows the stored percent, not the raw slider value: 0.333 sounds at 0.33, the
    // same as after a restart.
    EXPECT_FLOAT_EQ(musicSource->volume, c.stored / 100.0f);
    EXPECT_FLOAT_EQ(effectSource->volume, (100 - c.stored) / 100.0f);
    EXPECT_FLOAT_EQ(AudioListener::musicVolume, c.stored / 100.0f);
    EXPECT_FLOAT_EQ(AudioListener::effectsVolume, (100 - c.stored) / 100.0f);
  }
}

TEST_F(OptionsPanelTest, OutOfRangeSliderValuesAreNeverStored) {
  frames(1);
  // The value is held to the range before it is stored: 3.0 would otherwise be saved as 300, and
  // the -1.0 below as -100.
  options->SetMusic(3.0f);
  EXPECT_EQ(store().getInt(OptionsPanel::kMusicKey), 100);
  options->SetEffects(-1.0f);
  EXPECT_EQ(store().getInt(OptionsPanel::kEffectsKey), 0);
}

TEST_F(OptionsPanelTest, TheControlsChangeBindingsStoreWhatTheControlsShow) {
  frames(1);
  // The bindings carry no argument, so the called methods have to read the value from the control
  // itself. They are attached after the first frame, which leaves the changes below as what
  // triggers them.
  options->musicSlider->onValueChanged.push_back(MethodBinding{&options->object(), "MusicChanged", {}});
  options->effectsSlider->onValueChanged.push_back(MethodBinding{&options->object(), "EffectsChanged", {}});
  options->fullscreenToggle->onValueChanged.push_back(MethodBinding{&options->object(), "FullscreenChanged", {}});
  options->musicSlider->setValue(0.25f);
  options->effectsSlider->setValue(0.8f);
  EXPECT_EQ(store().getInt(OptionsPanel::kMusicKey), 25);
  EXPECT_EQ(store().getInt(OptionsPanel::kEffectsKey), 80);
  options->fullscreenToggle->setIsOn(true);
  EXPECT_EQ(store().getInt(OptionsPanel::kFullscreenKey), 1);
  options->fullscreenToggle->setIsOn(false);
  EXPECT_EQ(store().getInt(OptionsPanel::kFullscreenKey), 0);
}

TEST_F(OptionsPanelTest, OpenAndCloseShowAndHideThePanel) {
  frames(1);
  // The panel was made inactive in the fixture, so Open has a visible effect.
  options->Open();
  EXPECT_TRUE(options->panel->activeSelf());
  options->Close();
  EXPECT_FALSE(options->panel->activeSelf());
}

// A window that switches unless it refuses; the player may also switch it (F11).
struct FakeWindow {
  bool fullscreen = false;
  bool refuses = false;

  // The first function asks for a state and returns the one reached, which differs from the wish
  // when the window refuses. The second reads the current state, and so also sees a switch that
  // didn't come through Display. Both hold this object's address.
  Display::Hook hook() {
    return {[this](bool on) {
              if (!refuses) fullscreen = on;
              return fullscreen;
            },
            [this] { return fullscreen; }};
  }
};

TEST_F(OptionsPanelTest, TheFirstPanelOfARunPutsTheSavedFullscreenOnTheWindow) {
  struct Case {
    int saved;
    bool refuses, window;
    int stored;
  } cases[] = {{1, false, true, 1}, {0, false, false, 0}, {1, true, false, 0}};
  // The third case saves fullscreen but has a window that refuses it: the panel, the toggle and
  // the store must all fall back to windowed, so the saved 1 becomes 0.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.saved * 10 + c.refuses);
    // Makes each pass count as a new run; otherwise the saved setting would be applied in the
    // first pass and not again.
    Display::reset();
    FakeWindow window;
    window.refuses = c.refuses;
    Display::install(window.hook());
    store().setInt(OptionsPanel::kFullscreenKey, c.saved);
    options->Start();
    EXPECT_EQ(window.fullscreen, c.window);
    EXPECT_EQ(options->fullscreen, c.window);
    EXPECT_EQ(options->fullscreenToggle->isOn, c.window);
    EXPECT_EQ(store().getInt(OptionsPanel::kFullscreenKey), c.stored);
    // The installed hook points into this pass's window, so it is dropped before that window goes
    // out of scope.
    Display::reset();
  }
}

TEST_F(OptionsPanelTest, ALaterPanelShowsTheWindowAsF11LeftItAndSavesThat) {
  FakeWindow window;
  Display::install(window.hook());
  // Uses up the run's first switch, so the panel started below no longer puts the saved setting on
  // the window.
  Display::setFullscreen(false);  // an earlier visit to the menu
  window.fullscreen = true;       // F11 in another scene
  // Store and window now disagree on purpose. The window wins, and the stored 0 is overwritten
  // with 1.
  store().setInt(OptionsPanel::kFullscreenKey, 0);
  frames(1);
  EXPECT_TRUE(window.fullscreen);
  EXPECT_TRUE(options->fullscreenToggle->isOn);
  EXPECT_EQ(store().getInt(OptionsPanel::kFullscreenKey), 1);
}

TEST_F(OptionsPanelTest, TheToggleSwitchesTheWindowAndSavesTheStateItReached) {
  struct Case {
    bool refuses, ask, result;
  } cases[] = {{false, true, true}, {false, false, false}, {true, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.refuses * 10 + c.ask);
    FakeWindow window;
    window.refuses = c.refuses;
    Display::install(window.hook());
    frames(1);
    // No binding is attached here, so the toggle's state is written directly and its handler
    // called by hand.
    options->fullscreenToggle->isOn = c.ask;
    options->FullscreenChanged();
    EXPECT_EQ(window.fullscreen, c.result);
    // With a refusing window the toggle was set to on and has to move back to off, or it would
    // show a state the window never reached.
    EXPECT_EQ(options->fullscreenToggle->isOn, c.result);
    EXPECT_EQ(store().getInt(OptionsPanel::kFullscreenKey), c.result ? 1 : 0);
    // Takes the hook away while the window it points to still exists; the next pass makes its own.
    Display::uninstall();
  }
}

TEST_F(OptionsPanelTest, F11WhileTheMenuIsUpMovesTheToggleAndTheSavedSetting) {
  FakeWindow window;
  Display::install(window.hook());
  frames(1);
  for (bool on : {true, false, true}) {
    SCOPED_TRACE(on);
    // Changes the window behind Display's back, as F11 does. No callback tells the panel, so it
    // has to compare states during the frame that follows.
    window.fullscreen = on;
    frames(1);
    EXPECT_EQ(options->fullscreen, on);
    EXPECT_EQ(options->fullscreenToggle->isOn, on);
    EXPECT_EQ(store().getInt(OptionsPanel::kFullscreenKey), on ? 1 : 0);
  }
}

TEST_F(OptionsPanelTest, WithoutAWindowTheToggleKeepsTheWishAndSaysSoOnce) {
  frames(1);
  // Remembering the log's length limits the search to lines written after this point.
  size_t from = Log::count();
  options->SetFullscreen(true);
  EXPECT_TRUE(Log::contains("Fullscreen on wished", from));
  from = Log::count();
  // The same wish again changes nothing, so it must not add a second line.
  options->SetFullscreen(true);
  EXPECT_FALSE(Log::contains("Fullscreen", from));
  EXPECT_TRUE(options->fullscreenToggle->isOn);
  // With no window to ask, Display itself holds the wish, and the toggle and the store agree with
  // it.
  EXPECT_TRUE(Display::fullscreen());
  EXPECT_EQ(store().getInt(OptionsPanel::kFullscreenKey), 1);
}

TEST_F(OptionsPanelTest, TheGraphicsPageShowsWhatIsInEffectAndSavesNothingByLooking) {
  // Set before the first frame, so the labels have to come from the settings in effect rather than
  // from a default.
  Graphics::set(GraphicsSettings::preset(Quality::Medium));
  frames(1);
  EXPECT_EQ(shown(), "MEDIUM | LOW | 300 m | 100 % | ON | PER PIXEL");
  EXPECT_EQ(options->quality, 1);
  // Showing a preset isn't choosing one. If looking saved it, a preset meant for a single run
  // would become permanent.
  EXPECT_FALSE(store().hasKey(kQualityKey));
  // A change made elsewhere (the app at start, a --quality run) reaches the labels next frame.
  Graphics::set(GraphicsSettings::preset(Quality::High));
  frames(1);
  EXPECT_EQ(shown(), "HIGH | HIGH | FULL | 100 % | ON | PER PIXEL");
  options->OpenGraphics();
  EXPECT_TRUE(options->graphicsPage->activeSelf());
  options->CloseGraphics();
  EXPECT_FALSE(options->graphicsPage->activeSelf());
}

TEST_F(OptionsPanelTest, EachStepPutsTheSettingsInEffectAndSavesThem) {
  frames(1);
  // Plain functions, not member pointers: gcc's sanitizer build miscompiles those in local tables.
  using Step = void (*)(OptionsPanel&, int);
  // Lambdas without captures convert to plain function pointers, which lets the table below hold
  // six different methods under one type.
  const Step quality = [](OptionsPanel& o, int d) { o.StepQuality(d); };
  const Step shadows = [](OptionsPanel& o, int d) { o.StepShadows(d); };
  const Step distance = [](OptionsPanel& o, int d) { o.StepDrawDistance(d); };
  const Step scale = [](OptionsPanel& o, int d) { o.StepRenderScale(d); };
  const Step aa = [](OptionsPanel& o, int d) { o.StepAntiAliasing(d); };
  const Step lighting = [](OptionsPanel& o, int d) { o.StepLighting(d); };
  // The rows form one sequence: each starts from the settings the row before it left, so they
  // can't be reordered or removed singly. Saved quality is 0 to 2 for LOW, MEDIUM and HIGH and 3
  // for CUSTOM. The preset name follows from the other values: turning shadows off from LOW gives
  // CUSTOM, and turning them back on gives LOW again. Steps wrap round, so render scale goes from
  // 100 % up to 50 %, and stepping up from CUSTOM lands on LOW.
  struct Case {
    const char* name;
    Step step;
    int direction;
    const char* shown;
    int savedQuality;
  } cases[] = {
      {"preset down", quality, -1, "MEDIUM | LOW | 300 m | 100 % | ON | PER PIXEL", 1},
      {"preset down again", quality, -1, "LOW | LOW | 150 m | 75 % | OFF | PER VERTEX", 0},
      {"preset round to high", quality, -1, "HIGH | HIGH | FULL | 100 % | ON | PER PIXEL", 2},
      {"preset round to low", quality, 1, "LOW | LOW | 150 m | 75 % | OFF | PER VERTEX", 0},
      {"shadows off", shadows, -1, "CUSTOM | OFF | 150 m | 75 % | OFF | PER VERTEX", 3},
      {"shadows back", shadows, 1, "LOW | LOW | 150 m | 75 % | OFF | PER VERTEX", 0},
      {"distance on", distance, 1, "CUSTOM | LOW | 300 m | 75 % | OFF | PER VERTEX", 3},
      {"distance round", distance, -1, "LOW | LOW | 150 m | 75 % | OFF | PER VERTEX", 0},
      {"distance round below", distance, -1, "CUSTOM | LOW | FULL | 75 % | OFF | PER VERTEX", 3},
      {"scale down", scale, -1, "CUSTOM | LOW | FULL | 67 % | OFF | PER VERTEX", 3},
      {"scale back up", scale, 1, "CUSTOM | LOW | FULL | 75 % | OFF | PER VERTEX", 3},
      {"scale up", scale, 1, "CUSTOM | LOW | FULL | 85 % | OFF | PER VERTEX", 3},
      {"scale up again", scale, 1, "CUSTOM | LOW | FULL | 100 % | OFF | PER VERTEX", 3},
      {"scale round", scale, 1, "CUSTOM | LOW | FULL | 50 % | OFF | PER VERTEX", 3},
      {"aa", aa, 1, "CUSTOM | LOW | FULL | 50 % | ON | PER VERTEX", 3},
      {"per pixel", lighting, 1, "CUSTOM | LOW | FULL | 50 % | ON | PER PIXEL", 3},
      {"custom up goes to low", quality, 1, "LOW | LOW | 150 m | 75 % | OFF | PER VERTEX", 0},
      {"a zero step changes nothing", shadows, 0, "LOW | LOW | 150 m | 75 % | OFF | PER VERTEX", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.step(*options, c.direction);
    EXPECT_EQ(shown(), c.shown);
    // The fallback of -1 matters because LOW is saved as 0: a missing key would otherwise pass for
    // it.
    EXPECT_EQ(store().getInt(kQualityKey, -1), c.savedQuality);
    // What is saved is what is in effect, and reads back the same.
    EXPECT_EQ(loadGraphicsSettings(store(), GraphicsSettings{}), Graphics::settings());
  }
  // From custom, the previous preset is high.
  options->StepShadows(-1);
  // The last row left LOW with low shadows, so the shadow step has just made the set CUSTOM.
  // Stepping down from there gives HIGH, the preset one below CUSTOM's 3.
  options->StepQuality(-1);
  EXPECT_EQ(Graphics::quality(), Quality::High);
}

TEST_F(OptionsPanelTest, TheNoteNamesASoftwareDriverAndWhatAntiAliasingDoesThere) {
  // The second argument marks the driver as a software one, which changes the note's wording and
  // its remark on anti-aliasing.
  Graphics::setDriver("llvmpipe (LLVM 15.0.6, 256 bits)", true);
  frames(1);
  EXPECT_NE(options->graphicsNote->text.find("Drawn in software by llvmpipe (LLVM 15.0.6, 256 bits): anti-aliasing stays off"),
            std::string::npos);
  Graphics::setDriver("Radeon RX 6600", false);
  // No frame runs between the new driver and the checks, so the note must already be up to date
  // when the step returns.
  options->StepQuality(1);
  EXPECT_NE(options->graphicsNote->text.find("Drawn by Radeon RX 6600."), std::string::npos);
  EXPECT_NE(options->graphicsNote->text.find("the HUD stays sharp"), std::string::npos);
}

}  // namespace
}  // namespace shift::testing
