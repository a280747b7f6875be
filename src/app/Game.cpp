#include "app/Game.h"

#include <fmt/format.h>

#include <charconv>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>

#include "app/BenchmarkRecorder.h"
#include "app/GameHost.h"
#include "app/devices/VirtualPad.h"
#include "app/Presentation.h"
#include "app/script/ScriptRunner.h"
#include "demo/DemoClasses.h"
#include "platform/anim/AnimationLibrary.h"
#include "platform/audio/AudioClip.h"
#include "platform/content/ContentSource.h"
#include "platform/input/PadSettings.h"
#include "platform/input/Screen.h"
#include "platform/render/Mesh.h"
#include "platform/services/Advertising.h"
#include "platform/services/Application.h"
#include "platform/services/Display.h"
#include "platform/services/Graphics.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/typeinfo/ClassInfo.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/setup/FrameOrder.h"
#include "platform/input/Actions.h"
#include "platform/store/DataFolderLock.h"
#include "platform/store/SqliteStore.h"
#include "platform/store/StorePath.h"

namespace shift::app {
using namespace shift::platform;

namespace {

void printList(const ContentSource& content) {
  std::cout << "Build list:\n";
  for (size_t i = 0; i < content.buildList().size(); ++i)
    std::cout << fmt::format("  {} {}\n", i, content.buildList()[i]);
  std::cout << "Classes:\n";
  for (const ClassInfo* cls : Registry::all()) {
    std::cout << "  " << cls->name();
    if (cls->base()) std::cout << " : " << cls->base()->name();
    std::cout << "\n";
    for (const FieldInfo& f : cls->fields())
      std::cout << fmt::format("    field {} ({}{})\n", f.name, fieldTypeName(f.type), f.editable ? "" : ", read-only");
    for (const StaticInfo& s : cls->statics())
      std::cout << fmt::format("    static {} ({})\n", s.name, fieldTypeName(s.type));
    for (const MethodInfo& m : cls->methods())
      std::cout << fmt::format("    method {}({})\n", m.name, m.arg == ArgType::None ? "" : argTypeName(m.arg));
  }
}

// The start scene by name or index; empty means index 0.
std::string startScene(const Options& options, const ContentSource& content) {
  if (options.scene.empty()) return content.buildList().empty() ? "" : content.buildList().front();
  int index = -1;
  auto [end, ec] = std::from_chars(options.scene.data(), options.scene.data() + options.scene.size(), index);
  if (ec == std::errc() && end == options.scene.data() + options.scene.size()) {
    if (index >= 0 && static_cast<size_t>(index) < content.buildList().size())
      return content.buildList()[static_cast<size_t>(index)];
    return "";
  }
  return options.scene;
}

// True when the script has a screenshot command (so a headless run must draw).
bool scriptTakesScreenshots(const std::string& path) {
  if (path.empty()) return false;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    size_t i = line.find_first_not_of(" \t");
    if (i != std::string::npos && line.compare(i, 10, "screenshot") == 0) return true;
  }
  return false;
}

// A folder removed with everything in it when this goes.
struct TemporaryFolder {
  std::filesystem::path path;
  ~TemporaryFolder() {
    std::error_code ignored;
    if (!path.empty()) std::filesystem::remove_all(path, ignored);
  }
};

// The benchmark's minute at 60 frames a second, with room to spare; the first second is the
// level starting (the scene load, first uploads) and is not counted.
constexpr size_t kBenchmarkFrames = 4000;
constexpr long kBenchmarkWarmUpFrames = 60;

}  // namespace

int runGame(const Options& given) {
  Options options = given;
  // The demo scenes open from the command line like any other, so their behaviours come along.
  demo::registerClasses();
  // The benchmark plays level 1 from its own script with a saved store of its own, so the
  // player's progress is never touched.
  TemporaryFolder benchmarkData;
  if (options.benchmark) {
    // The built-in minute of level 1, unless a script of another scene or level is given.
    if (options.script.empty()) {
      options.scene = "Gameplay";
      options.script = options.content + "/benchmark/level1.txt";
    }
    options.ads = "unavailable";
    if (options.dataDir.empty()) {
      std::string pattern = (std::filesystem::temp_directory_path() / "shiftcity-benchmark-XXXXXX").string();
      if (!mkdtemp(pattern.data())) {
        std::cerr << "cannot make a folder for the benchmark's saved store in " << std::filesystem::temp_directory_path()
                  << "\n";
        return 1;
      }
      benchmarkData.path = pattern;
      options.dataDir = pattern;
    }
  }
  const std::string storePath = options.dataDir.empty() ? defaultStorePath() : storePathIn(options.dataDir);
  // Held until the process ends: a second copy on the same store would interleave its writes
  // with this one's, so it stops here, before it has written anything.
  DataFolderLock dataLock;
  if (!options.list) {
    const std::string folder = std::filesystem::path(storePath).parent_path().string();
    std::string reason;
    switch (dataLock.acquire(folder, reason)) {
      case DataFolderLock::Result::Locked:
        break;
      case DataFolderLock::Result::HeldByAnother:
        std::cerr << "Shift City is already running with the data folder " << (folder.empty() ? "." : folder)
                  << "; close that copy first.\n";
        return 1;
      case DataFolderLock::Result::Unavailable:
        Log::info("The data folder {} cannot be locked ({}); make sure no other copy uses it", folder, reason);
        break;
    }
  }
  if (!options.log.empty() && !Log::openFile(options.log)) {
    std::cerr << "cannot write the log file " << options.log << "\n";
    return 2;
  }
  if (options.seed) Random::seed(*options.seed);

  ContentSource content(options.content);
  std::vector<std::string> errors;
  if (!content.open(errors)) {
    for (const std::string& e : errors) Log::write(e);
    Log::info("The game's content in {} has faults; nothing to play.", options.content);
    return 1;
  }
  // Clips, sounds and meshes in content/: a fault there is reported and the game plays without that file.
  std::filesystem::path dir(options.content);
  std::vector<std::string> assetErrors;
  if (std::filesystem::is_directory(dir / "anim"))
    AnimationLibrary::global().loadDirectory((dir / "anim").string(), assetErrors);
  if (std::filesystem::is_directory(dir / "sounds"))
    AudioLibrary::global().loadDirectory((dir / "sounds").string(), assetErrors);
  if (std::filesystem::is_directory(dir / "meshes"))
    MeshLibrary::global().loadDirectory((dir / "meshes").string(), assetErrors);
  for (const std::string& e : assetErrors) Log::write(e);
  if (options.list) {
    printList(content);
    return 0;
  }

  Engine engine;
  FrameOrder::compose(engine);
  Application::setHeadless(options.headless);
  engine.scenes().setWaitForReleasedLoads(options.headless);
  AdvertisingService::instance().setInteractive(!options.headless && options.script.empty());
  if (auto policy = parseAdPolicy(options.ads)) AdvertisingService::instance().setPolicy(*policy);
  std::unique_ptr<Store> store = SqliteStore::open(storePath);
  engine.setStore(store.get());
  Actions::load(*store);  // the player's key and pad bindings, before any scene reads them
  PadSettings::apply(*store);
  content.attach(engine.scenes());

  std::string first = startScene(options, content);
  if (first.empty() || !engine.scenes().loadNow(first)) {
    Log::info("Cannot start: the scene '{}' could not be loaded.", options.scene.empty() ? first : options.scene);
    return 1;
  }

  GameHost host(engine);
  // Layouts follow the chosen size even when no window opens to report one.
  Screen::setSize(options.width, options.height);
  Presentation show;
  show.content = &content;
  // Pictures need a GL context: a window, or an offscreen one when headless runs ask for them.
  const bool wantsPictures = !options.screenshot.empty() || scriptTakesScreenshots(options.script);
  const bool draw = !options.headless || wantsPictures;
  if (draw && !show.open(options, options.headless)) {
    if (!options.headless) {
      Log::info("Cannot open the game window; run with --headless to play without one.");
      return 1;
    }
    Log::info("No picture can be drawn here; screenshots will fail.");
  }
  // Nobody saves the frames of a windowed run without pictures: they can go straight to the window.
  if (show.renderer) show.renderer->setLiveFrames(!options.headless && !wantsPictures);
  // Graphics: a first windowed start picks the preset for the driver and saves it; headless runs
  // draw at High without saving, so their pictures are the same on any machine; --quality is this
  // run's alone.
  std::optional<Quality> driverPreset;
  if (show.renderer) {
    Graphics::setDriver(show.renderer->driverRenderer(), show.renderer->softwareDriver());
    if (!options.headless)
      driverPreset = presetForRenderer(show.renderer->driverRenderer(), show.renderer->driverVendor());
  }
  Graphics::set(chooseStartGraphics(*store, options.quality, driverPreset));
  if (show.renderer)
    Log::info("Graphics: {} quality on {}{}", qualityName(Graphics::quality()), show.renderer->driverRenderer(),
              show.renderer->softwareDriver() ? " (software)" : "");
  // The game's fullscreen setting reaches the window through the display hook; headless runs
  // have no window to switch, so there the wish is only kept.
  if (show.window && !show.window->offscreen())
    Display::install({[&show](bool on) {
                        show.window->setFullscreen(on);
                        Screen::setSize(show.window->width(), show.window->height());
                        return show.window->fullscreen();
                      },
                      [&show] { return show.window->fullscreen(); }});
  // The command line is this run's choice: it outranks the saved setting.
  if (options.fullscreen) Display::setFullscreen(true);
  SoundSettings soundSettings;
  soundSettings.headless = options.headless && !options.sound;
  soundSettings.logCues = options.sound;
  show.sound.open(soundSettings);
  // A headless run that is heard keeps to the wall clock: the device mixes in real time, and a
  // frame run ahead of it would start and end short sounds before any of them reached the mix.
  const bool paced = options.headless && options.sound;

  // The benchmark's frames are 1/60 s of game time each, so its script plays the same minute
  // however long drawing takes; each is timed whole, events to swap.
  BenchmarkRecorder recorder(options.benchmark ? kBenchmarkFrames : 0);
  long benchmarkFrame = 0;
  if (options.benchmark && show.renderer) {
    show.renderer->setDetailedPassTimes(true);
    host.frame = [&] {
      // The script goes on to its end after --frames; the frames stop.
      if (engine.quitRequested()) return;
      const auto start = std::chrono::steady_clock::now();
      if (!show.pumpEvents(engine)) engine.requestQuit();
      engine.frame(1.0 / 60.0);
      show.sound.sync(engine.activeScene());
      show.draw(engine.activeScene());
      const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
      if (++benchmarkFrame > kBenchmarkWarmUpFrames) {
        recorder.addFrame(ms, !show.renderer->lastFrameIsolated(), show.renderer->passTimes());
        recorder.noteCounts(show.renderer->stats());
      }
      if (options.frames && benchmarkFrame >= *options.frames) engine.requestQuit();
    };
  } else {
    host.frame = [&] {
      if (!show.pumpEvents(engine)) engine.requestQuit();
      // Headless frames are exactly 1/60 s; windowed ones take the real time.
      engine.frame(options.headless ? 1.0 / 60.0 : show.clock.tick());
      show.sound.sync(engine.activeScene());
      if (paced) show.clock.pace(1.0 / 60.0);
      // Headless runs draw only the frames they take pictures of: nobody sees the others, and a
      // software-rendered city would cost most of a scripted run's time.
      if (!options.headless) show.draw(engine.activeScene());
    };
  }
  if (show.renderer)
    host.capture = [&](const std::string& path, std::string& error) {
      if (options.headless) show.draw(engine.activeScene());
      if (show.renderer->screenshot(path)) return true;
      error = "the picture could not be written";
      return false;
    };

  // Started on the first `pad` command: other runs never touch the joystick subsystem.
  VirtualPad virtualPad;
  host.pad = [&](std::string& error) -> VirtualPad* {
    if (!show.devices) show.devices = std::make_unique<Devices>(options.headless);
    if (!show.devices->running()) {
      error = "the game-controller subsystem did not start";
      return nullptr;
    }
    return &virtualPad;
  };

  int code = 0;
  if (!options.script.empty()) {
    ScriptRunner runner(engine, host);
    code = runner.runFile(options.script);
  } else {
    const long frames = options.frames.value_or(options.headless ? 600 : -1);
    for (long i = 0; (frames < 0 || i < frames) && !engine.quitRequested(); ++i) host.runFrame();
    Log::info("Ran {} frames; the scene is now '{}'.", engine.time().frameCount, engine.activeScene().name());
  }
  if (!options.screenshot.empty()) {
    std::string error;
    if (!host.screenshot(options.screenshot, error)) {
      Log::info("Screenshot {} not written: {}", options.screenshot, error);
      if (code == 0) code = 1;
    } else {
      Log::info("Wrote {}", options.screenshot);
    }
  }
  if (options.benchmark && show.window && show.renderer) {
    Log::flush();
    recorder.report(std::cout, show.window->drawableWidth(), show.window->drawableHeight(),
                    std::string(qualityName(Graphics::quality())), show.window->glRenderer());
    std::cout.flush();
  }
  Display::uninstall();
  show.sound.close();
  engine.scenes().setActiveScene(nullptr);
  store->close();
  Log::flush();
  return code;
}

}  // namespace shift::app
