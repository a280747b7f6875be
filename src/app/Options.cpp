#include "app/Options.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <filesystem>
#include <iostream>

namespace shift::app {

int parseOptions(int argc, char** argv, Options& out) {
  CLI::App cli{"Shift City: drive, fight and rescue in one city; a submarine mode besides."};
  cli.add_flag("--headless", out.headless, "No window and no sound device; every frame is exactly 1/60 s");
  cli.add_option("--frames", out.frames, "Stop after N frames")->check(CLI::NonNegativeNumber);
  cli.add_option("--script", out.script, "Run an automation script (see the README)")->check(CLI::ExistingFile);
  cli.add_option("--seed", out.seed, "Seed of the random generator");
  cli.add_option("--data-dir", out.dataDir, "Directory of the saved store (default: under XDG_DATA_HOME)");
  cli.add_option("--scene", out.scene, "Start scene, by name or build index (default: 0)");
  cli.add_option("--ads", out.ads, "What sponsor videos do: watch, skip or unavailable")
      ->check(CLI::IsMember({"watch", "skip", "unavailable"}));
  cli.add_option("--screenshot", out.screenshot, "Write a PNG of the last frame");
  cli.add_option("--log", out.log, "Also write the debug log to this file");
  cli.add_flag("--fullscreen", out.fullscreen, "Start fullscreen (F11 toggles)");
  std::string size;
  cli.add_option("--size", size, "Window size WIDTHxHEIGHT (default 1280x720)");
  cli.add_flag("--list", out.list, "Print the build list and the registered classes, then exit");
  cli.add_option("--content", out.content, "Content directory (default: the installed content)")
      ->check(CLI::ExistingDirectory);
  try {
    cli.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    return cli.exit(e);
  } catch (const CLI::ParseError& e) {
    std::cerr << cli.get_name() << ": " << e.what() << "\n" << "Run with --help for the options.\n";
    return 2;
  }
  if (!size.empty()) {
    int w = 0, h = 0;
    char x = 0, extra = 0;
    if (std::sscanf(size.c_str(), "%d%c%d%c", &w, &x, &h, &extra) != 3 || x != 'x' || w < 320 || h < 240 ||
        w > 7680 || h > 4320) {
      std::cerr << cli.get_name() << ": --size: '" << size << "' is not WIDTHxHEIGHT between 320x240 and 7680x4320\n";
      return 2;
    }
    out.width = w;
    out.height = h;
  }
  if (out.content.empty()) out.content = SHIFT_SOURCE_DIR "/content";
  return -1;
}

}  // namespace shift::app
