#pragma once
// The game's side of automation scripts: runs frames, takes screenshots, reads the
// screen rectangles of user-interface elements.
#include <functional>
#include <string>

#include "app/script/ScriptRunner.h"

namespace shift::platform {
class Engine;
}

namespace shift::app {

class GameHost : public ScriptHost {
 public:
  explicit GameHost(platform::Engine& engine) : engine_(engine) {}
  // What one frame does (headless: one engine frame of 1/60 s; windowed: events, frame, drawing).
  std::function<void()> frame;
  // Writes a PNG of the current frame; unset when nothing is drawn.
  std::function<bool(const std::string&, std::string&)> capture;
  // The run's virtual pad with its devices started, or nullptr with the reason; unset: none.
  std::function<VirtualPad*(std::string&)> pad;

  void runFrame() override;
  bool screenshot(const std::string& path, std::string& outError) override;
  void setAdsPolicy(const std::string& policy) override;
  bool audioPaused() override;
  platform::Vec2 screenSize() override;
  bool screenCentre(platform::SceneObject& object, platform::Vec2& outCentre) override;
  VirtualPad* virtualPad(std::string& outError) override;

 private:
  platform::Engine& engine_;
};

}  // namespace shift::app
