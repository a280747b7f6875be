/*
 * Carries automation scripts' requests to the engine, the platform services or the frame, capture
 * and pad callbacks, where an unset callback means a plain engine step, a failed screenshot with a
 * reason, or the base class's answer for the pad.
 */
#include "app/GameHost.h"

#include "platform/audio/AudioListener.h"
#include "platform/input/Screen.h"
#include "platform/services/Advertising.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Object.h"
#include "platform/ui/RectTransform.h"

namespace shift::app {
using namespace shift::platform;

void GameHost::runFrame() {
  if (frame) frame();
  else engine_.frame(1.0 / 60.0);
}

bool GameHost::screenshot(const std::string& path, std::string& outError) {
  if (!capture) {
    outError = "nothing is drawn in this run (a headless run draws only when a screenshot is asked for)";
    return false;
  }
  return capture(path, outError);
}

void GameHost::setAdsPolicy(const std::string& policy) {
  // A name that does not parse leaves the current policy as it was.
  if (auto p = parseAdPolicy(policy)) AdvertisingService::instance().setPolicy(*p);
}

VirtualPad* GameHost::virtualPad(std::string& outError) {
  if (pad) return pad(outError);
  return ScriptHost::virtualPad(outError);
}

bool GameHost::audioPaused() { return AudioListener::pause; }

Vec2 GameHost::screenSize() { return {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())}; }

// False, with outCentre untouched, for an object without a RectTransform. On a screen 720 high, a
// centre at y = 100 becomes 620.
bool GameHost::screenCentre(SceneObject& object, Vec2& outCentre) {
  auto* rect = object.getComponent<RectTransform>();
  if (!rect) return false;
  Vec2 c = rect->screenRect().center();
  // The user interface counts pixels from the bottom; scripts from the top.
  outCentre = {c.x, screenSize().y - c.y};
  return true;
}

}  // namespace shift::app
