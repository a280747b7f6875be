#pragma once
// Automation scripts: a plain text file, one command a line, '#' comments. They drive the
// real input and user-interface path frame by frame (see the README for the commands).
//
// Input commands take effect from the next frame. `click` and `key ... tap` advance two
// frames (the down frame and the up frame); `frames`, `seconds` and `drag` advance the
// frames they say; every other command advances none. A failing expect prints
// "FILE:LINE: expected ... got ..." and the run ends with 1; a bad command or target ends
// it with "FILE:LINE: ..." and 1 too (2 when the script cannot be read or parsed).
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace shift::platform {
class Engine;
class SceneObject;
class VirtualAxis;
}  // namespace shift::platform

namespace shift::app {

// What the runner needs from the game around it.
class ScriptHost {
 public:
  virtual ~ScriptHost() = default;
  // Runs one frame of the game.
  virtual void runFrame() = 0;
  // Writes a PNG of the current frame; false with a reason when it cannot.
  virtual bool screenshot(const std::string& path, std::string& outError) = 0;
  // Sets the advertising policy ("watch", "skip", "unavailable").
  virtual void setAdsPolicy(const std::string& policy) = 0;
  // True while the global audio pause is on.
  virtual bool audioPaused() = 0;
  // The screen size in pixels.
  virtual platform::Vec2 screenSize() = 0;
  // Centre of an object's on-screen rectangle in pixels, origin top-left, y down; false when it has none.
  virtual bool screenCentre(platform::SceneObject& object, platform::Vec2& outCentre) = 0;
};

class ScriptRunner {
 public:
  ScriptRunner(platform::Engine& engine, ScriptHost& host) : engine_(engine), host_(host) {}
  // Reads and runs the script at path; returns the exit code (0 all met, 1 a failure, 2 unreadable).
  int runFile(const std::string& path);
  // Runs script text; `name` is used in messages.
  int run(const std::string& name, const std::string& text);
  // The messages of failures (also printed to stderr and the log).
  const std::vector<std::string>& failures() const { return failures_; }

 private:
  struct Word {
    std::string text;
    bool quoted = false;
  };
  struct Line {
    int number;
    std::vector<Word> words;  // quotes removed; a quoted word keeps its spaces
  };
  bool execute(const Line& line);
  bool expect(const Line& line);
  bool fail(const Line& line, const std::string& message);
  bool resolveTarget(const Line& line, const std::string& target, platform::SceneObject*& out);
  bool pointAt(const Line& line, const std::string& target, platform::Vec2& outPixels);
  void frames(long n);

  platform::Engine& engine_;
  ScriptHost& host_;
  std::string file_;
  size_t logStart_ = 0;
  platform::Vec2 pointer_{0, 0};  // pixels, origin top-left
  bool pointerDown_ = false;
  std::vector<platform::VirtualAxis*> axes_;
  std::vector<std::string> failures_;
};

}  // namespace shift::app
