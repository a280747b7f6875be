#pragma once
// The command line of the executable.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/render/GraphicsSettings.h"

namespace shift::app {

struct Options {
  bool headless = false;           // no window, no sound device, exactly 1/60 s per frame
  bool sound = false;              // open the sound device when headless too, paced to the wall clock
  std::optional<long> frames;      // stop after this many frames
  std::string script;              // automation script to run
  std::optional<uint64_t> seed;    // random seed
  std::string dataDir;             // where the saved store lives (default under XDG_DATA_HOME)
  std::string scene;               // start scene by name or build index (default index 0)
  std::string ads = "watch";       // advertising policy: watch, skip, unavailable
  std::string screenshot;          // PNG of the last frame
  std::string log;                 // also log to this file
  bool fullscreen = false;
  int width = 1280, height = 720;  // window (or offscreen picture) size
  bool list = false;               // print the build list and the registered classes, then exit
  std::string content;             // the content directory
  std::optional<platform::Quality> quality;  // graphics preset for this run only (not saved)
  bool benchmark = false;          // play the scripted minute of level 1 in a window and print frame times
};

// Parses argv into out. Returns -1 to go on, or the exit code (0 after --help, 2 on a usage error,
// with the message printed).
int parseOptions(int argc, char** argv, Options& out);

}  // namespace shift::app
