#include "game/flow/timerhandler.h"

#include <fmt/format.h>

#include "game/flow/GameControllerMain.h"
#include "game/state/Scenes.h"
#include "platform/core/Log.h"
#include "platform/core/Math.h"
#include "platform/reflect/Reflect.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Time.h"
#include "platform/ui/Text.h"

namespace shift::game {

using platform::Access;

SHIFT_REGISTER(timerhandler) {
  r.staticField<&timerhandler::timerval>("timerval");
  r.field<&timerhandler::timer>("timer");
  r.field<&timerhandler::time>("time");
  r.field<&timerhandler::timeFormat>("timeFormat", Access::ReadOnly);
  r.field<&timerhandler::gcmm>("gcmm");
  r.method<&timerhandler::MainMenu>("MainMenu");
  r.method<&timerhandler::RestartBtn>("RestartBtn");
  r.method<&timerhandler::rewadredvideo>("rewadredvideo");
}

namespace {

constexpr float kSecondsPerMinute = 60;

// At least two digits; a minus sign goes in front of them, as a "00" picture does.
void appendTwoDigits(fmt::memory_buffer& out, int value) {
  if (value < 0)
    fmt::format_to(std::back_inserter(out), "-{:02}", -static_cast<long>(value));
  else
    fmt::format_to(std::back_inserter(out), "{:02}", value);
}

}  // namespace

std::string timerhandler::clockText(float seconds) {
  const int minutes = static_cast<int>(seconds / kSecondsPerMinute);
  const int secs = static_cast<int>(platform::math::remainder(seconds, kSecondsPerMinute));
  fmt::memory_buffer out;
  appendTwoDigits(out, minutes);
  out.push_back(':');
  appendTwoDigits(out, secs);
  return fmt::to_string(out);
}

void timerhandler::Start() {
  time = kStartTime;
  // Each timed level has its own timer under its mission object; the one that starts is the
  // level's, so it is the one a continue after a run-out must reset.
  if (GameControllerMain* controller = gcmm.getOrNull()) controller->tmh = this;
}

void timerhandler::Update() {
  const float before = time;
  time = before - platform::Time::deltaTime();
  timeFormat = clockText(time);
  timer->text = timeFormat;
  // Only the frame that crosses zero ends the level: with time stopped the time no longer
  // changes, so the loss is raised once per run-out.
  if (before > 0 && time <= 0) {
    timerval = true;
    gcmm->LevelLoseBecause(kTimeUpReason);
    platform::Log::write("Time Up");
    platform::Time::setTimeScale(0);
  }
}

void timerhandler::MainMenu() { platform::Engine::current().scenes().loadScene(scenes::kMainMenu); }

void timerhandler::RestartBtn() {
  platform::SceneManager& manager = platform::Engine::current().scenes();
  manager.loadScene(manager.activeScene().buildIndex());
}

void timerhandler::rewadredvideo() { platform::Log::write("Rewarded video btn click"); }

}  // namespace shift::game
