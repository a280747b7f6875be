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

class VirtualPad;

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
  // The run's virtual pad, its devices started on first use; nullptr with the reason when there is none.
  virtual VirtualPad* virtualPad(std::string& outError) {
    outError = "this run has no virtual pad";
    return nullptr;
  }
};

// One script command as the README and --help list it.
struct ScriptCommand {
  const char* usage;   // the command and its words, e.g. "drag T DX DY [FRAMES]"
  const char* frames;  // the frames it advances, e.g. "FRAMES + 1"
  const char* does;    // what it does, one sentence
};

class ScriptRunner {
 public:
  ScriptRunner(platform::Engine& engine, ScriptHost& host) : engine_(engine), host_(host) {}
  // Every command, in the order the README lists them; the runner dispatches on the same table.
  static std::vector<ScriptCommand> commands();
  // The commands as the README's Markdown table (header line included), one row a line.
  static std::string commandTable();
  // The commands as plain text for --help, one a line.
  static std::string commandHelp();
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
  struct Row;
  using Handler = bool (ScriptRunner::*)(const Line&);
  static const std::vector<Row>& rows();

  bool execute(const Line& line);
  bool fail(const Line& line, const std::string& message);
  // A whole number in [lo, hi] or a finite number in [lo, hi]; false after failing the line
  // with `what` and the range when the word is not one.
  bool wholeNumber(const Line& line, const std::string& word, const char* what, long lo, long hi, long& out);
  bool realNumber(const Line& line, const std::string& word, const char* what, double lo, double hi, double& out);

  // The commands, one handler each (click, press and release share one).
  bool runFrames(const Line& line);
  bool runSeconds(const Line& line);
  bool runPointer(const Line& line);
  bool runDrag(const Line& line);
  bool runPointerUp(const Line& line);
  bool runKey(const Line& line);
  bool runAxis(const Line& line);
  bool runPad(const Line& line);
  bool runTilt(const Line& line);
  bool runAds(const Line& line);
  bool runStore(const Line& line);
  bool runSet(const Line& line);
  bool runCall(const Line& line);
  bool runScreenshot(const Line& line);
  bool runPrint(const Line& line);
  bool expectStore(const Line& line);
  bool expectValue(const Line& line);
  bool expectScene(const Line& line);
  bool expectActive(const Line& line);
  bool expectText(const Line& line);
  bool expectTimescale(const Line& line);
  bool expectAudioPaused(const Line& line);
  bool expectLog(const Line& line);
  bool expectCount(const Line& line);
  bool expectNear(const Line& line);
  // The comparison of `expect ... OP N` and `expect ... true|false`, the operator at word `opAt`.
  bool expectNumber(const Line& line, const std::string& subject, double got, size_t opAt, bool exact);
  bool expectBool(const Line& line, const std::string& subject, bool got, size_t at);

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
