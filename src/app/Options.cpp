/*
 * Turns argv into an Options in two stages: CLI11 parses flags, paths and listed words straight
 * into out, while the numbers, the window size and the quality arrive as text and are converted
 * afterwards with messages written here. The first bad value ends parsing with code 2, so out may
 * be partly filled whenever the result is not -1. The content directory gets its default only once
 * everything else has passed.
 */
#include "app/Options.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <limits>

#include "app/script/ScriptRunner.h"

namespace shift::app {
namespace {

constexpr long kMaxFrames = 100'000'000;  // about 19 days at 60 frames a second

// A whole decimal number in [lo, hi] and nothing else: no sign for unsigned types, no exponent,
// nothing that overflows on the way in.
template <typename T>
bool parseWhole(std::string_view text, T lo, T hi, T& out) {
  // from_chars skips no white space and takes a minus only for signed types, so a seed of -1 fails
  // here instead of wrapping round to a huge value.
  if (text.empty() || text.front() == '+') return false;
  T value{};
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The number must use up the whole text: 12x stops at the x, so end falls short and the call
  // fails. Every failure leaves out unchanged.
  if (ec != std::errc() || end != text.data() + text.size() || value < lo || value > hi) return false;
  out = value;
  return true;
}

}  // namespace

int parseOptions(int argc, char** argv, Options& out) {
  CLI::App cli{"Shift City: drive, fight and rescue in one city; a submarine mode besides."};
  cli.add_flag("--headless", out.headless, "No window and no sound device; every frame is exactly 1/60 s");
  cli.add_flag("--sound", out.sound,
               "Open the sound device in a headless run too (frames then keep to the wall clock) and log when "
               "each sound is first heard, on the mix's own clock");
  // Held as text so that parseWhole, not CLI11, decides what counts as a number; an empty text is
  // treated as not given.
  std::string frames, seed;
  cli.add_option("--frames", frames, "Stop after N frames (0 to 100000000)");
  cli.add_option("--script", out.script, "Run an automation script (see the README)")->check(CLI::ExistingFile);
  cli.add_option("--seed", seed, "Seed of the random generator (0 to 18446744073709551615)");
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
  std::string quality;
  CLI::Option* qualityFlag = cli.add_option("--quality", quality, "Graphics preset for this run: low, medium or high (not saved)");
  cli.add_option("--content", out.content, "Content directory (default: the installed content)")
      ->check(CLI::ExistingDirectory);
  cli.add_flag("--benchmark", out.benchmark,
               "Play a scripted minute of level 1 (or --script in --scene) in a window, then print the time of "
               "each drawing pass and the frame times, and exit");
  cli.footer("Script commands (--script; the README says more):\n" + ScriptRunner::commandHelp());
  try {
    cli.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    // CallForHelp is itself a kind of ParseError, so it has to be caught first; in the other order
    // --help would be reported as a usage error with code 2. exit prints the help and returns 0.
    return cli.exit(e);
  } catch (const CLI::ParseError& e) {
    std::cerr << cli.get_name() << ": " << e.what() << "\n" << "Run with --help for the options.\n";
    return 2;
  }
  const std::string name = cli.get_name();
  if (!frames.empty()) {
    long n = 0;
    if (!parseWhole(frames, 0L, kMaxFrames, n)) {
      std::cerr << name << ": --frames: '" << frames << "' is not a whole number from 0 to " << kMaxFrames << "\n";
      return 2;
    }
    out.frames = n;
  }
  if (!seed.empty()) {
    constexpr uint64_t kMaxSeed = std::numeric_limits<uint64_t>::max();
    uint64_t n = 0;
    if (!parseWhole(seed, uint64_t{0}, kMaxSeed, n)) {
      std::cerr << name << ": --seed: '" << seed << "' is not a whole number from 0 to " << kMaxSeed << "\n";
      return 2;
    }
    out.seed = n;
  }
  if (!size.empty()) {
    const size_t x = size.find('x');
    int w = 0, h = 0;
    // The split is at the first x: 1280x720 gives 1280 and 720, while 800x600x2 leaves 600x2 for
    // the height and is refused. Both parts go into locals first, so a bad height does not leave a
    // new width in out.
    if (x == std::string::npos || !parseWhole(std::string_view(size).substr(0, x), 320, 7680, w) ||
        !parseWhole(std::string_view(size).substr(x + 1), 240, 4320, h)) {
      std::cerr << name << ": --size: '" << size << "' is not WIDTHxHEIGHT between 320x240 and 7680x4320\n";
      return 2;
    }
    out.width = w;
    out.height = h;
  }
  // Without the option, out.quality stays empty, which tells a preset asked for on the command
  // line from none.
  if (qualityFlag->count() > 0) {
    out.quality = platform::parseQuality(quality);
    if (!out.quality) {
      std::cerr << name << ": --quality: '" << quality << "' is not one of low, medium, high\n";
      return 2;
    }
  }
  if (out.benchmark && out.headless) {
    std::cerr << name << ": --benchmark draws in a window; it cannot go with --headless\n";
    return 2;
  }
  // Filled in after parsing, so the ExistingDirectory check covers a directory given by the user
  // but not this default.
  if (out.content.empty()) out.content = SHIFT_SOURCE_DIR "/content";
  return -1;
}

}  // namespace shift::app
