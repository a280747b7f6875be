/*
 * Drives the gameplay controller through a whole level: set-up, steering choice, siren, win, loss,
 * continue, pause and leaving. The fixture builds a small gameplay scene by hand and wires it into
 * the controller's public fields; the tests then call the button handlers directly and run frames
 * for what happens later. Results are read from the scene, the store, the log, and static state
 * such as the level number, time scale and audio pause. Set-up runs in the first frame, so stored
 * values it depends on must be written before that frame.
 */
#include "game/flow/GameControllerMain.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/flow/LevelSelectionManager.h"
#include "game/flow/timerhandler.h"
#include "game/player/BikeTrigger.h"
#include "game/player/CarPower.h"
#include "game/player/CarTrigger.h"
#include "game/state/GameActions.h"
#include "game/state/SavedKeys.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/input/Actions.h"
#include "platform/input/Input.h"
#include "platform/kit/FollowCamera.h"
#include "platform/kit/Minimap.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/services/Advertising.h"
#include "platform/store/Store.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "support/AllocationCounter.h"
#include "support/TestEngine.h"

namespace shift::testing {
namespace {
using namespace shift::platform;
using game::GameControllerMain;
namespace keys = game::keys;

// Scenes the controller leaves for: each is one object named after the scene.
class FlowScenes : public SceneSource {
 public:
  struct Prepared : PreparedScene {
    std::string name;
  };
  std::unique_ptr<PreparedScene> prepare(const std::string& name, std::vector<std::string>&) override {
    auto p = std::make_unique<Prepared>();
    p->name = name;
    return p;
  }
  bool build(PreparedScene& prepared, Scene& into, std::vector<std::string>&) override {
    // The suffix gives a loaded scene an object that buildRig never makes, so finding GameplayRoot
    // proves that the scene came from this source and not from the fixture.
    into.createObject(static_cast<Prepared&>(prepared).name + "Root");
    into.activate();
    return true;
  }
};

// The gameplay scene as the controller sees it: panels, music, siren, minimap, timer, the two
// steering controls, ten start points and four characters with their siren lights.
class GameControllerMainTest : public EngineTest {
 protected:
  GameControllerMainTest() {
    game::LevelSelectionManager::levelnumber = 1;
    engine.scenes().setBuildList({"MainMenu", "PlayerSelection", "LevelSelection", "Objective", "Loading", "Gameplay"});
    engine.scenes().setSource(&flowScenes);
    // Gameplay is the sixth name in the build list, so its index counted from 0 is 5. The scene
    // must be active before buildRig, which creates its objects in the active scene.
    engine.scenes().setActiveScene(std::make_unique<Scene>("Gameplay", 5));
    buildRig();
  }

  SceneObject& make(const std::string& name, bool active = true, SceneObject* parent = nullptr) {
    SceneObject& o = scene().createObject(name, parent);
    o.setActive(active);
    return o;
  }
  AudioSource& audio(const std::string& name) {
    // The object starts inactive so that playOnAwake is already false when the source wakes;
    // otherwise it could start playing before a test asks for sound.
    SceneObject& o = make(name, false);
    auto& a = o.addComponent<AudioSource>();
    a.playOnAwake = false;
    o.setActive(true);
    return a;
  }

  // Fills the active scene and points the fixture's fields at the new objects. The players, lights
  // and bodies lists are appended to, so a test that builds a second rig must clear them first, or
  // index 0 would still mean a character of the replaced scene.
  void buildRig() {
    gcm = &make("GameController").addComponent<GameControllerMain>();
    gcm->LevelCompleteGUI = &make("LevelComplete", false);
    gcm->LevelLoseGUI = &make("LevelLose", false);
    gcm->PauseGUI = &make("Pause", false);
    gcm->ExitGUI = &make("Exit", false);
    music = &audio("Music");
    gcm->BGMusic = music;
    gcm->levelFailCLip = "lose";
    gcm->LevelCompleteClip = "win";
    SceneObject& siren = make("SirenButton");
    sirenOverlay = &make("SirenOff", true, &siren);
    gcm->sirenbtnn = &siren;
    gcm->settingpanel = &make("Settings", false);
    minimap = &make("Minimap").addComponent<Minimap>();
    gcm->mmicontar = minimap;
    sirenSound = &audio("Siren");
    sirenSound->mute = true;
    gcm->ads = sirenSound;
    // Inactive, so the timer's own countdown plays no part here: the tests drive the endings.
    timer = &make("Timer", false).addComponent<game::timerhandler>();
    gcm->tmh = timer;
    gcm->watchvideodialog = &make("WatchVideo", false);
    wheel = &make("Wheel");
    buttons = &make("Buttons");
    gcm->controllss = {wheel, buttons};
    for (int i = 0; i < 10; ++i) {
      SceneObject& p = make("Start" + std::to_string(i + 1));
      // Each start point has its own place and heading, so a wrong index shows up in both. For
      // level 3, i is 2, which gives position (30, 0.5, -3) and a yaw of 60 degrees.
      p.transform().setPosition(Vec3(10.0f * static_cast<float>(i + 1), 0.5f, -3.0f));
      p.transform().setRotation(math::euler(0, 30.0f * static_cast<float>(i), 0));
      gcm->positions.push_back(&p);
    }
    for (int i = 0; i < 4; ++i) {
      SceneObject& root = make("Player" + std::to_string(i));
      // As in the gameplay scene: the car first under the root, its body first under the car.
      SceneObject& car = make("Car", true, &root);
      // Creation order matters: the body becomes the car's first child and the light its second,
      // and the siren test checks that only the light is switched.
      bodies.push_back(&make("Body", true, &car));
      lights.push_back(&make("SirenLight", false, &car));
      players.push_back(&root);
      gcm->Playerss.push_back(&root);
    }
    SceneObject& power = make("Power");
    slider = &power.addComponent<Slider>();
    slider->maxValue = 100;
    gcm->sdd = slider;
  }

  Store& store() { return engine.store(); }
  // Frames until the loss dialog closes or limit frames passed (videos run on real time).
  void framesWhileDialogShown(int limit = 600) {
    // The limit ends the loop even if the dialog never closes, so callers still have to check the
    // dialog afterwards.
    for (int i = 0; i < limit && gcm->watchvideodialog->activeSelf(); ++i) frames(1);
  }
  // Lines of the log that contain text.
  int logLinesWith(const std::string& text) {
    int n = 0;
    // Counts matching lines, not matches: a line that holds the text twice adds 1.
    for (const std::string& l : Log::lines()) n += l.find(text) != std::string::npos ? 1 : 0;
    return n;
  }

  FlowScenes flowScenes;
  GameControllerMain* gcm = nullptr;
  AudioSource* music = nullptr;
  AudioSource* sirenSound = nullptr;
  SceneObject* sirenOverlay = nullptr;
  Minimap* minimap = nullptr;
  game::timerhandler* timer = nullptr;
  SceneObject* wheel = nullptr;
  SceneObject* buttons = nullptr;
  Slider* slider = nullptr;
  std::vector<SceneObject*> players;
  std::vector<SceneObject*> lights;
  std::vector<SceneObject*> bodies;
};

// --- set-up -------------------------------------------------------------------------------------

TEST_F(GameControllerMainTest, SetUpKeepsOnlyTheChosenCharacterAndPutsItOnTheLevelsStartPoint) {
  struct Case {
    int saved;   // "SelectedPlayer" as the store holds it
    int player;  // the character that plays: a damaged number means the nearest one
    int level;
  };
  // Saved numbers are pulled into 0 to 3: 9 and 4 play as character 3, while -1 and -2147483647
  // play as character 0. Levels count from 1 and start points from 0, so level 10 uses
  // positions[9], the last of the ten.
  const Case cases[] = {{0, 0, 1}, {2, 2, 4}, {3, 3, 10}, {9, 3, 2}, {4, 3, 5}, {-1, 0, 3}, {-2147483647, 0, 6}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "saved player " << c.saved << ", level " << c.level);
    // A fresh scene per case: set-up runs once, before the first frame.
    engine.scenes().setActiveScene(std::make_unique<Scene>("Gameplay", 5));
    players.clear();
    lights.clear();
    bodies.clear();
    buildRig();
    Log::clear();
    store().setInt(keys::SelectedPlayer, c.saved);
    game::LevelSelectionManager::levelnumber = c.level;
    // Sound is paused and time stopped beforehand, so the running state checked below can only
    // come from the set-up.
    AudioListener::pause = true;
    Time::setTimeScale(0);
    frames(1);

    EXPECT_TRUE(Log::contains("Playerrpref is " + std::to_string(c.player)));
    for (int i = 0; i < 4; ++i) EXPECT_EQ(players[i]->activeSelf(), i == c.player) << "character " << i;
    SceneObject* chosen = players[c.player];
    EXPECT_EQ(FollowCamera::currentTarget(), chosen);
    EXPECT_EQ(minimap->targetObject(), chosen);
    const Transform& start = gcm->positions[c.level - 1]->transform();
    EXPECT_NEAR(glm::distance(chosen->transform().position(), start.position()), 0.0f, 1e-4f);
    EXPECT_NEAR(math::angle(chosen->transform().rotation(), start.rotation()), 0.0f, 1e-3f);
    EXPECT_FALSE(AudioListener::pause);
    EXPECT_EQ(Time::timeScale(), 1.0f);
  }
}

// Set-up logs the character, sets the camera target, places the player, and only then restarts
// sound and time. Level 0 leads to index -1 and level 11 to index 10 in a list of ten, so both
// stop at the placing step: the target is set, but pause and time scale keep the values given
// here.
TEST_F(GameControllerMainTest, ABadStoredValueStopsTheSetUpAtThatStepWithOneLogLineAndTheSceneRunsOn) {
  struct Case {
    const char* what;
    int player;
    int level;
    bool targeted;  // the steps before the failing one stay done
  };
  const Case cases[] = {
      {"no level chosen", 0, 0, true},
      {"level past the last", 1, 11, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine.scenes().setActiveScene(std::make_unique<Scene>("Gameplay", 5));
    players.clear();
    lights.clear();
    bodies.clear();
    buildRig();
    // The camera target is static and would otherwise still be set from an earlier case, making
    // the targeted check pass by itself.
    FollowCamera::setTarget(nullptr);
    Log::clear();
    store().setInt(keys::SelectedPlayer, c.player);
    store().setInt(keys::Control, 1);
    game::LevelSelectionManager::levelnumber = c.level;
    AudioListener::pause = true;
    Time::setTimeScale(0.5f);
    frames(3);

    EXPECT_TRUE(Log::contains("Playerrpref is " + std::to_string(c.player)));
    EXPECT_EQ(logLinesWith("GameControllerMain.Start on GameController: index"), 1);
    // Together with the line above, this means the one failure in set-up is the only controller
    // error logged over three frames; a set-up tried again each frame would log three.
    EXPECT_EQ(logLinesWith("GameControllerMain."), 1) << "nothing else fails, frame after frame";
    EXPECT_EQ(FollowCamera::currentTarget() != nullptr, c.targeted);
    EXPECT_TRUE(AudioListener::pause) << "the steps after the failing one never ran";
    EXPECT_EQ(Time::timeScale(), 0.5f);
    EXPECT_FALSE(wheel->activeSelf()) << "the controls still follow the mode every frame";
    EXPECT_TRUE(buttons->activeSelf());
  }
}

// A level won at the wheel or on the bike leaves its trigger's flag set; the next level's set-up
// clears it, so that level's first GET IN or RIDE gets the player in, also when the set-up itself
// stops early on a bad level number.
TEST_F(GameControllerMainTest, SetUpStartsEveryLevelOnFootWhateverTheLastOneEndedIn) {
  struct Case {
    const char* what;
    bool driving;
    bool riding;
    int level;
  };
  const Case cases[] = {
      {"won at the wheel", true, false, 7},
      {"won on the bike", false, true, 4},
      {"both left set, then a bad level number", true, true, 11},
      {"on foot", false, false, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine.scenes().setActiveScene(std::make_unique<Scene>("Gameplay", 5));
    players.clear();
    lights.clear();
    bodies.clear();
    buildRig();
    // Both flags are static and survive the change of scene, just as they do between levels. They
    // are set before the first frame because that is when set-up clears them.
    game::CarTrigger::iscardrive = c.driving;
    game::BikeTrigger::isbikeride = c.riding;
    game::LevelSelectionManager::levelnumber = c.level;
    frames(1);
    EXPECT_FALSE(game::CarTrigger::iscardrive);
    EXPECT_FALSE(game::BikeTrigger::isbikeride);
  }
}

// --- controls -----------------------------------------------------------------------------------

TEST_F(GameControllerMainTest, EveryFrameShowsTheSteeringControlOfTheStoredMode) {
  struct Case {
    const char* what;
    int control;  // -100: never stored
    bool wheelBefore, buttonsBefore;
    bool wheelAfter, buttonsAfter;
  };
  // The shown state before each row mostly differs from the expected one, so the frame has to do
  // the switching. An unknown positive mode such as 7 shows the buttons like mode 1, while -1
  // switches neither control: both start shown and both stay shown.
  const Case cases[] = {
      {"never stored", -100, false, true, true, false},
      {"wheel", 0, false, true, true, false},
      {"buttons", 1, true, false, false, true},
      {"tilt", 2, true, true, false, false},
      {"unknown mode", 7, false, true, false, true},
      {"negative mode", -1, true, true, true, true},
  };
  frames(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The row that was never stored must come first, because the store keeps the mode written by
    // any later row and nothing here removes it.
    if (c.control != -100) store().setInt(keys::Control, c.control);
    wheel->setActive(c.wheelBefore);
    buttons->setActive(c.buttonsBefore);
    frames(1);
    EXPECT_EQ(wheel->activeSelf(), c.wheelAfter);
    EXPECT_EQ(buttons->activeSelf(), c.buttonsAfter);
  }
}

TEST_F(GameControllerMainTest, ShowingTheControlsEveryFrameAllocatesNothing) {
  frames(1);
  const int modes[] = {0, 1, 2, 7};
  for (int mode : modes) {
    SCOPED_TRACE(mode);
    store().setInt(keys::Control, mode);
    gcm->Update();  // the first switch may touch the scene's lists
    // The counter starts after the first update of the mode, so only the steady state is measured:
    // 100 further updates with nothing to switch.
    AllocationCounter counter;
    for (int i = 0; i < 100; ++i) gcm->Update();
    EXPECT_EQ(counter.count(), 0u);
  }
}

TEST_F(GameControllerMainTest, ControllsStoresOnlyTheThreeModesAndAlwaysHidesTheSettingsPanel) {
  struct Case {
    int i;
    int stored;
  };
  const Case cases[] = {{0, 0}, {1, 1}, {2, 2}, {7, 1}, {-1, 1}, {3, 1}};
  frames(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.i);
    // Writing 1 before each call gives the refused numbers a known value to leave behind: 7, -1
    // and 3 are all expected to end with this 1, while 0 and 2 must replace it.
    store().setInt(keys::Control, 1);
    gcm->onsettingbtn();
    EXPECT_TRUE(gcm->settingpanel->activeSelf());
    gcm->controlls(c.i);
    EXPECT_EQ(store().getInt(keys::Control), c.stored);
    EXPECT_FALSE(gcm->settingpanel->activeSelf());
  }
  // Mode 2 shows neither control. The handler only stores the mode, and the next frame's update
  // hides the wheel and the buttons.
  gcm->controlls(2);
  frames(1);
  EXPECT_FALSE(wheel->activeSelf());
  EXPECT_FALSE(buttons->activeSelf());
}

// --- siren --------------------------------------------------------------------------------------

TEST_F(GameControllerMainTest, TheSirenButtonTogglesTheLightOverlayAndSoundAndTwiceGoesBack) {
  store().setInt(keys::SelectedPlayer, 2);
  frames(1);
  // The rig starts with the siren off: overlay shown, lights hidden, sound muted. One press must
  // flip all three together, and the second must restore exactly that state.
  gcm->hornbtn();
  EXPECT_TRUE(gcm->ishornpress);
  EXPECT_FALSE(sirenOverlay->activeSelf());
  EXPECT_TRUE(lights[2]->activeSelf());
  EXPECT_FALSE(lights[0]->activeSelf()) << "only the chosen character's light";
  EXPECT_TRUE(bodies[2]->activeSelf()) << "the body before the light stays on";
  EXPECT_FALSE(sirenSound->mute);
  gcm->hornbtn();
  EXPECT_FALSE(gcm->ishornpress);
  EXPECT_TRUE(sirenOverlay->activeSelf());
  EXPECT_FALSE(lights[2]->activeSelf());
  EXPECT_TRUE(sirenSound->mute);
}

TEST_F(GameControllerMainTest, ASirenKeyThePlayerBoundPressesTheSirenButtonWhileItIsShown) {
  store().setInt(keys::SelectedPlayer, 2);
  auto& button = gcm->sirenbtnn->addComponent<Button>();
  button.addListener([this] { gcm->hornbtn(); });
  frames(1);
  InputFeed::key(KeyCode::K, true);
  frames(2);
  EXPECT_FALSE(gcm->ishornpress) << "no key by default";
  // The key is released before it is bound, so the first step below begins with a fresh press and
  // not with a key already held down.
  InputFeed::key(KeyCode::K, false);
  Actions::bindKey(game::actions::Siren, KeyCode::K);
  struct Step {
    const char* what;
    bool shown;
    // The second press has already turned the siren off, so a hidden button that still reacted
    // would turn it on and fail the last step.
    bool sirenOn;  // after a press of K
  } steps[] = {{"shown", true, true}, {"shown again", true, false}, {"hidden", false, false}};
  for (const Step& st : steps) {
    SCOPED_TRACE(st.what);
    gcm->sirenbtnn->setActive(st.shown);
    frames(1);
    InputFeed::key(KeyCode::K, true);
    frames(1);
    InputFeed::key(KeyCode::K, false);
    frames(1);
    EXPECT_EQ(gcm->ishornpress, st.sirenOn);
  }
}

// --- win ----------------------------------------------------------------------------------------

TEST_F(GameControllerMainTest, AWinPaysAndUnlocksTheNextLevelOnlyOnTheFirstWinOfTheHighestUnlocked) {
  struct Case {
    const char* what;
    int level;
    int locksBefore;
    int locksAfter;
    bool noteShown;  // the win panel says the next level is unlocked
  };
  // These rows agree on one rule: Locks is first read within 0 to 9, then rises by 1 if the level
  // is above it and below 10. Level 3 with 2 locks gives 3, but with 3 locks stays at 3. Level 4
  // with -5 reads as 0 and gives 1, not 4. Level 9 with 77 reads as 9, so nothing is unlocked and
  // the stored 77 stays.
  const Case cases[] = {
      {"first win of level 1", 1, 0, 1, true},
      {"first win of level 3", 3, 2, 3, true},
      {"level 3 again", 3, 3, 3, false},
      {"an old level", 2, 6, 6, false},
      {"first win of level 9 unlocks the last", 9, 8, 9, true},
      {"level 10 unlocks nothing", 10, 9, 9, false},
      {"level 10 with fewer locks", 10, 5, 5, false},
      {"a damaged level number never pushes Locks past 9", 11, 9, 9, false},
      {"a damaged Locks below 0 reads as 0", 4, -5, 1, true},
      {"a damaged Locks above 9 reads as 9", 9, 77, 77, false},
  };
  // The win panel's "next level is unlocked" line, left shown by the case before.
  SceneObject& note = make("UnlockedNote", true, gcm->LevelCompleteGUI.getOrNull());
  gcm->unlockedNote = &note;
  frames(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    store().setInt(keys::PlayerCash, 1000);
    store().setInt(keys::Locks, c.locksBefore);
    game::LevelSelectionManager::levelnumber = c.level;
    // The note starts in the opposite state, so the controller has to both show it after an unlock
    // and hide it after a win without one.
    note.setActive(!c.noteShown);
    gcm->LevelComplete();
    // The reward of 200 is paid in every row, also when nothing is unlocked.
    EXPECT_EQ(store().getInt(keys::PlayerCash), 1200);
    EXPECT_EQ(store().getInt(keys::Locks), c.locksAfter);
    EXPECT_EQ(note.activeSelf(), c.noteShown);
  }
}

TEST_F(GameControllerMainTest, AWinPaysOntoTheCashReadAsZeroOrMoreAndHoldsAtTheLargestBalance) {
  struct Case {
    int before;
    // A negative balance counts as 0, so -50 becomes 200 and not 150. The third row lands exactly
    // on the largest int; in the last two the plain sum would overflow, so the balance stops
    // there.
    int after;
  } cases[] = {{0, 200}, {-50, 200}, {2147483647 - 200, 2147483647}, {2147483647 - 1, 2147483647}, {2147483647, 2147483647}};
  frames(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.before);
    store().setInt(keys::PlayerCash, c.before);
    game::LevelSelectionManager::levelnumber = 1;
    gcm->LevelComplete();
    EXPECT_EQ(store().getInt(keys::PlayerCash), c.after);
  }
}

TEST_F(GameControllerMainTest, AWinStopsTimeShowsThePanelAndLoopsTheWinClip) {
  frames(1);
  AudioListener::pause = false;
  gcm->LevelComplete();
  EXPECT_EQ(Time::timeScale(), 0.0f);
  EXPECT_TRUE(gcm->LevelCompleteGUI->activeSelf());
  EXPECT_EQ(music->clip, "win");
  EXPECT_TRUE(music->isPlaying());
  EXPECT_TRUE(music->loop);
  EXPECT_FALSE(AudioListener::pause) << "a win leaves the audio running";
  EXPECT_FALSE(gcm->watchvideodialog->activeSelf());
}

TEST_F(GameControllerMainTest, WinningLevelOneTwiceGives400CashAndOneLock) {
  frames(1);
  gcm->LevelComplete();
  // The second win pays another 200, but level 1 is no longer above the stored 1 lock, so nothing
  // more is unlocked.
  gcm->LevelComplete();
  EXPECT_EQ(store().getInt(keys::PlayerCash), 400);
  EXPECT_EQ(store().getInt(keys::Locks), 1);
}

TEST_F(GameControllerMainTest, Wait2WinsAndWaitLosesTwoSecondsOfGameTimeLater) {
  frames(1);
  gcm->Wait2();
  // At 60 frames a second, 110 frames are about 1.8 s and 130 about 2.2 s, so the two checks lie
  // on either side of the 2 s delay with some room for rounding.
  frames(110);
  EXPECT_FALSE(gcm->LevelCompleteGUI->activeSelf());
  frames(20);
  EXPECT_TRUE(gcm->LevelCompleteGUI->activeSelf());

  // The win has just stopped time, and the delay counts game time, so without this the pending
  // loss would never come.
  Time::setTimeScale(1);
  gcm->Wait();
  frames(110);
  EXPECT_FALSE(gcm->watchvideodialog->activeSelf());
  frames(20);
  EXPECT_TRUE(gcm->watchvideodialog->activeSelf());
}

TEST_F(GameControllerMainTest, APendingEndingWaitsWhileTimeStandsStill) {
  frames(1);
  gcm->Wait();
  Time::setTimeScale(0);
  // That is 5 s of frames, well beyond the 2 s delay, yet none of it counts at time scale 0. The
  // 130 frames that follow cover the whole wait.
  frames(300);
  EXPECT_FALSE(gcm->watchvideodialog->activeSelf());
  Time::setTimeScale(1);
  frames(130);
  EXPECT_TRUE(gcm->watchvideodialog->activeSelf());
}

// --- loss and continue --------------------------------------------------------------------------

TEST_F(GameControllerMainTest, ALossStopsTimePausesAudioAndOffersTheVideo) {
  frames(1);
  gcm->LevelLose();
  EXPECT_EQ(Time::timeScale(), 0.0f);
  EXPECT_EQ(music->clip, "lose");
  EXPECT_TRUE(music->loop);
  EXPECT_TRUE(music->isHeld()) << "the global pause holds the clip just started";
  EXPECT_TRUE(AudioListener::pause);
  EXPECT_TRUE(gcm->watchvideodialog->activeSelf());
  EXPECT_FALSE(gcm->LevelLoseGUI->activeSelf());
}

TEST_F(GameControllerMainTest, AWatchedVideoContinuesWithWhatRanOutRestored) {
  struct Case {
    const char* what;
    bool timerRanOut;
    bool powerRanOut;
    float time;
    float power;
  };
  // A continue gives back 180 on the timer or 50 on the power slider, never both. With both flags
  // set the timer wins and the power stays at 0, because the flags are not cleared by an earlier
  // continue.
  const Case cases[] = {
      {"timer", true, false, 180, 0},
      {"power", false, true, 0, 50},
      {"an earlier timer loss decides over power", true, true, 180, 0},
      {"neither: only the dialog goes", false, false, 0, 0},
  };
  frames(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AdvertisingService::instance().reset();
    game::timerhandler::timerval = c.timerRanOut;
    game::CarPower::ispower = c.powerRanOut;
    // Both values are emptied before each loss, so a 180 or 50 found afterwards must come from
    // this row's continue.
    timer->time = 0;
    slider->setValue(0);
    gcm->LevelLose();
    gcm->watchaddsbtn();
    EXPECT_TRUE(gcm->watchvideodialog->activeSelf()) << "the result comes in a later frame";
    framesWhileDialogShown();
    EXPECT_FALSE(gcm->watchvideodialog->activeSelf());
    EXPECT_EQ(timer->time, c.time);
    EXPECT_EQ(slider->value, c.power);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_TRUE(AudioListener::pause) << "the audio stays paused after a continue";
    EXPECT_EQ(game::timerhandler::timerval, c.timerRanOut) << "the flags are never cleared";
    EXPECT_EQ(game::CarPower::ispower, c.powerRanOut);
    EXPECT_FALSE(gcm->LevelLoseGUI->activeSelf());
  }
}

TEST_F(GameControllerMainTest, ADeclinedOrMissingVideoKeepsTheDialogUntilThePlayerSaysNo) {
  const AdPolicy policies[] = {AdPolicy::Skip, AdPolicy::Unavailable};
  frames(1);
  for (AdPolicy policy : policies) {
    SCOPED_TRACE(adPolicyName(policy));
    AdvertisingService::instance().reset();
    AdvertisingService::instance().setPolicy(policy);
    game::timerhandler::timerval = true;
    timer->time = 0;
    gcm->LevelLose();
    gcm->watchaddsbtn();
    frames(400);
    EXPECT_TRUE(gcm->watchvideodialog->activeSelf());
    EXPECT_EQ(timer->time, 0.0f);
    EXPECT_EQ(Time::timeScale(), 0.0f);

    // Refusing the offer is what moves from the dialog to the lose panel; a video that was skipped
    // or unavailable leaves the dialog open, so the player can still choose.
    gcm->notwatchvideo();
    EXPECT_FALSE(gcm->watchvideodialog->activeSelf());
    EXPECT_TRUE(gcm->LevelLoseGUI->activeSelf());
    EXPECT_EQ(Time::timeScale(), 0.0f);
    // Both policies share one controller, so the panel is hidden again; otherwise the second pass
    // would find it already shown.
    gcm->LevelLoseGUI->setActive(false);
  }
}

TEST_F(GameControllerMainTest, AnUnavailableVideoShowsNoCard) {
  AdvertisingService::instance().setPolicy(AdPolicy::Unavailable);
  frames(1);
  gcm->LevelLose();
  gcm->watchaddsbtn();
  EXPECT_FALSE(AdvertisingService::instance().card().shown);
  EXPECT_EQ(AdvertisingService::instance().pendingResults(), 0u) << "nothing was asked for";
}

// --- pause, menu, restart, next -----------------------------------------------------------------

TEST_F(GameControllerMainTest, ThePauseAndSteeringPanelsStopTimeAndSoundUntilClosed) {
  struct Case {
    const char* what;
    // Lambdas without captures convert to plain function pointers, which lets each row pair an
    // opening handler with its closing one and take the controller as an argument.
    void (*open)(GameControllerMain&);
    void (*close)(GameControllerMain&);
  };
  const auto pause = [](GameControllerMain& g) { g.onpaused(); };
  const auto steering = [](GameControllerMain& g) { g.onsettingbtn(); };
  const Case cases[] = {
      {"pause, Resume", pause, [](GameControllerMain& g) { g.Resume(); }},
      {"steering, a mode chosen", steering, [](GameControllerMain& g) { g.controlls(1); }},
      {"steering, closed", steering, [](GameControllerMain& g) { g.CloseSettings(); }},
  };
  frames(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.open(*gcm);
    EXPECT_TRUE(gcm->PauseGUI->activeSelf() || gcm->settingpanel->activeSelf());
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_TRUE(AudioListener::pause);
    const float before = Time::time();
    frames(60);
    EXPECT_EQ(Time::time(), before) << "game time stands still under the panel";
    c.close(*gcm);
    EXPECT_FALSE(gcm->PauseGUI->activeSelf());
    EXPECT_FALSE(gcm->settingpanel->activeSelf());
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FALSE(AudioListener::pause);
  }
}

// Closing a panel normally restarts time and sound, but not while a level is lost. Both panels are
// tried, since each has its own closing handler.
TEST_F(GameControllerMainTest, APanelOpenedOverALostLevelLeavesItStopped) {
  frames(1);
  gcm->LevelLose();
  gcm->onpaused();
  gcm->Resume();
  EXPECT_EQ(Time::timeScale(), 0.0f) << "closing the pause must not start a lost level again";
  EXPECT_TRUE(AudioListener::pause);
  gcm->onsettingbtn();
  gcm->CloseSettings();
  EXPECT_EQ(Time::timeScale(), 0.0f);
}

TEST_F(GameControllerMainTest, EscapePausesPlayAndClosesTheTopPanel) {
  // A press and its release each get a frame, so two calls in a row count as two separate presses
  // and not as one held key.
  const auto escape = [this] {
    InputFeed::key(KeyCode::Escape, true);
    frames(1);
    InputFeed::key(KeyCode::Escape, false);
    frames(1);
  };
  frames(1);
  escape();
  EXPECT_TRUE(gcm->PauseGUI->activeSelf());
  EXPECT_EQ(Time::timeScale(), 0.0f);
  escape();
  EXPECT_FALSE(gcm->PauseGUI->activeSelf());
  EXPECT_EQ(Time::timeScale(), 1.0f);
  gcm->onsettingbtn();
  escape();
  EXPECT_FALSE(gcm->settingpanel->activeSelf());
  EXPECT_FALSE(gcm->PauseGUI->activeSelf()) << "one press closes one panel";
  EXPECT_EQ(Time::timeScale(), 1.0f);
  gcm->LevelLose();
  escape();
  EXPECT_FALSE(gcm->PauseGUI->activeSelf()) << "a lost level is not paused";
  Input::reset();
}

TEST_F(GameControllerMainTest, TheStoredSteeringModeCarriesTheMark) {
  std::vector<SceneObject*> marks;
  for (int i = 0; i < 3; ++i) {
    marks.push_back(&make("Mark" + std::to_string(i), false));
    gcm->controlMarks.push_back(marks.back());
  }
  // The marks start hidden and the order jumps about, so each change of mode must show the new
  // mark and also hide the one before it.
  for (int mode : {2, 0, 1}) {
    SCOPED_TRACE(mode);
    store().setInt(game::keys::Control, mode);
    frames(1);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(marks[static_cast<size_t>(i)]->activeSelf(), i == mode);
  }
}

TEST_F(GameControllerMainTest, ALossSaysWhyOnEveryReasonLabel) {
  struct Case {
    const char* what;
    void (*lose)(GameControllerMain&);
    float wait;  // seconds of game time the loss takes to come
    const char* reason;
  };
  const Case cases[] = {
      {"timer", [](GameControllerMain& g) { g.LevelLoseBecause("Time is up"); }, 0, "Time is up"},
      {"hazard", [](GameControllerMain& g) { g.LoseAtHazard("You drove into the fire"); }, 2.1f,
       "You drove into the fire"},
      {"knock-out", [](GameControllerMain& g) { g.LoseBecause("Knocked out"); }, 2.1f, "Knocked out"},
      {"no reason given", [](GameControllerMain& g) { g.LevelLose(); }, 0, GameControllerMain::kDefaultLossReason},
  };
  Text& dialogReason = make("DialogReason").addComponent<Text>();
  Text& panelReason = make("PanelReason").addComponent<Text>();
  gcm->lossReasonTexts = {&dialogReason, &panelReason};
  AdvertisingService::instance().setPolicy(AdPolicy::Unavailable);
  frames(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.lose(*gcm);
    // The cast drops the fraction and the extra frame makes up for it: a wait of 0 still runs one
    // frame, and 2.1 s runs about 126, just past the 2 s delay of the hazard and knock-out losses.
    frames(static_cast<int>(c.wait * 60) + 1);
    ASSERT_TRUE(gcm->watchvideodialog->activeSelf());
    EXPECT_EQ(dialogReason.text, c.reason);
    EXPECT_EQ(panelReason.text, c.reason);
    // The continue a video would give: the next loss starts with no reason of its own.
    gcm->rewardedforvideoo();
    // The row without a reason comes last on purpose: if the continue left the old text in place,
    // its labels would still read "Knocked out" and not the default.
    EXPECT_EQ(gcm->lossReason, "");
  }
}

TEST_F(GameControllerMainTest, AContinueAfterAHazardLossPutsThePlayerBackOnTheStartPoint) {
  game::LevelSelectionManager::levelnumber = 3;
  frames(1);
  // This is the car under the character's root. It is moved while the root stays behind, so a
  // continue that placed only the root, and not the car, would miss the start point.
  SceneObject& body = players[0]->transform().getChild(0).object();
  body.transform().setPosition(Vec3(70, 0, 70));  // in the fire
  gcm->LoseAtHazard("You drove into the fire");
  // Two endings are now pending. The first opens the dialog and stops time, which leaves the
  // second waiting until the continue starts time again.
  gcm->LoseAtHazard("You drove into the fire");  // the hazard went off twice
  frames(130);
  ASSERT_TRUE(gcm->watchvideodialog->activeSelf());
  gcm->watchaddsbtn();
  framesWhileDialogShown();
  ASSERT_FALSE(gcm->watchvideodialog->activeSelf());
  EXPECT_NEAR(glm::distance(body.transform().position(), Vec3(30, 0.5f, -3)), 0, 1e-3f);
  // These 180 frames are 3 s, longer than the full delay, so a second ending that was still
  // pending would have opened the dialog by now.
  frames(180);
  EXPECT_FALSE(gcm->watchvideodialog->activeSelf()) << "the second pending ending was dropped by the continue";

  // A loss anywhere else continues where the player stands.
  body.transform().setPosition(Vec3(5, 0, 5));
  gcm->LoseBecause("Knocked out");
  frames(130);
  gcm->watchaddsbtn();
  framesWhileDialogShown();
  // The car must stay at (5, 0, 5): the hazard loss before it must not leave a return to the start
  // point behind for this continue.
  EXPECT_NEAR(glm::distance(body.transform().position(), Vec3(5, 0, 5)), 0, 1e-3f);
}

TEST_F(GameControllerMainTest, MenuAsksForAVideoAndShowsTheExitDialogAtOnce) {
  frames(1);
  gcm->Menu();
  EXPECT_TRUE(gcm->ExitGUI->activeSelf());
  EXPECT_EQ(AdvertisingService::instance().card().kind, AdKind::RewardedVideo);

  // Clearing the service removes the card Menu put up, so the interstitial checked below can only
  // come from No.
  AdvertisingService::instance().reset();
  gcm->No();
  EXPECT_FALSE(gcm->ExitGUI->activeSelf());
  EXPECT_EQ(AdvertisingService::instance().card().kind, AdKind::Interstitial);
  EXPECT_TRUE(AdvertisingService::instance().card().shown);
}

TEST_F(GameControllerMainTest, YesLoadsTheMainMenuWithTimeRunning) {
  frames(1);
  gcm->LevelLose();
  gcm->ExitGUI->setActive(true);
  gcm->Yes();
  // Time runs again as soon as the handler returns, although the loss had stopped it, while the
  // new scene is active only after the next frame.
  EXPECT_EQ(Time::timeScale(), 1.0f);
  frames(1);
  EXPECT_EQ(scene().name(), "MainMenu");
}

TEST_F(GameControllerMainTest, RestartShowsAnInterstitialAndReloadsTheActiveSceneByName) {
  frames(1);
  gcm->LevelLose();
  const int loads = engine.scenes().loadCount();
  gcm->Restart();
  EXPECT_TRUE(AdvertisingService::instance().card().shown);
  EXPECT_EQ(AdvertisingService::instance().card().kind, AdKind::Interstitial);
  EXPECT_EQ(Time::timeScale(), 1.0f);
  frames(1);
  // The name alone would not prove a reload, since the rig's scene is also called Gameplay; the
  // load count and the root object do.
  EXPECT_EQ(engine.scenes().loadCount(), loads + 1);
  EXPECT_EQ(scene().name(), "Gameplay");
  EXPECT_NE(scene().find("GameplayRoot"), nullptr) << "a fresh copy of the scene";
}

TEST_F(GameControllerMainTest, NextGoesToTheNextLevelsObjectiveAndAfterTheLastToTheMainMenu) {
  struct Case {
    int won;
    int levelAfter;
    const char* scene;
  };
  // Next raises the level number even after the last level: winning 10 leaves 11, which has no
  // start point, so the main menu is loaded instead of an objective.
  const Case cases[] = {{1, 2, "Objective"}, {9, 10, "Objective"}, {10, 11, "MainMenu"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.won);
    // The pass before has left for another scene, so its controller is gone with the old one and a
    // new rig is needed before gcm is used again.
    engine.scenes().setActiveScene(std::make_unique<Scene>("Gameplay", 5));
    players.clear();
    lights.clear();
    bodies.clear();
    buildRig();
    game::LevelSelectionManager::levelnumber = c.won;
    frames(1);
    gcm->LevelComplete();
    gcm->Next();
    EXPECT_EQ(game::LevelSelectionManager::levelnumber, c.levelAfter);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    frames(1);
    EXPECT_EQ(scene().name(), c.scene);
  }
}

}  // namespace
}  // namespace shift::testing
