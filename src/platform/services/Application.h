#pragma once
// The application as the game sees it: quitting, and opening an address in the desktop's
// browser (or store page). Opening hands the address, checked by Address.h, as one argument to
// xdg-open, started without a shell and never waited for; headless runs log
// "Would open <address>" instead.
#include <string_view>

namespace shift::platform {

class ProcessLauncher;

class Application {
 public:
  static constexpr const char* kOpener = "xdg-open";

  // Asks the frame loop to end after this frame (the app commits the store on the way out).
  // Logged; does nothing but the log line when no engine runs.
  static void quit();
  // Opens an http or https address; returns true when it was handed on (or, headless, logged).
  // Any other address is refused with a log line naming it and the reason, and returns false.
  static bool openAddress(std::string_view address);

  // Headless: log instead of opening.
  static void setHeadless(bool on);
  static bool headless();
  // Starts openers with launcher (not owned) from now on; nullptr goes back to the real one.
  static void setLauncher(ProcessLauncher* launcher);
  // The launcher in use.
  static ProcessLauncher& launcher();
};

}  // namespace shift::platform
