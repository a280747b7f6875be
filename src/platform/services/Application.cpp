/*
 * Ends the game on request and hands addresses to an opener program. An address meets the check
 * that may refuse it, then the headless switch that only logs it, then the launcher. The switch
 * and the launcher pointer are shared by the whole process, and a reset hook puts both back.
 */
#include "platform/services/Application.h"

#include <array>
#include <string>

#include "platform/core/Log.h"
#include "platform/scene/Engine.h"
#include "platform/services/Address.h"
#include "platform/services/ProcessLauncher.h"
#include "platform/typeinfo/ClassInfo.h"

namespace shift::platform {
namespace {

bool gHeadless = false;
ProcessLauncher* gLauncher = nullptr;

SpawnLauncher& spawnLauncher() {
  static SpawnLauncher launcher;
  return launcher;
}

[[maybe_unused]] const bool kReset = Registry::addResetHook([] {
  gHeadless = false;
  gLauncher = nullptr;
});

}  // namespace

void Application::quit() {
  if (!Engine::hasCurrent()) {
    Log::info("Quit asked for, but no game is running");
    return;
  }
  Log::info("Quitting");
  Engine::current().requestQuit();
}

bool Application::openAddress(std::string_view address) {
  // An empty fault means the address is acceptable. A refused one has not passed the check, so it
  // is logged through printableAddress.
  if (std::string_view fault = addressFault(address); !fault.empty()) {
    Log::info("Refused to open '{}': {}", printableAddress(address), fault);
    return false;
  }
  if (gHeadless) {
    Log::info("Would open {}", address);
    return true;
  }
  Log::info("Opening {}", address);
  std::array<std::string, 2> argv{kOpener, std::string(address)};
  return launcher().launch(argv);
}

void Application::setHeadless(bool on) { gHeadless = on; }
bool Application::headless() { return gHeadless; }
void Application::setLauncher(ProcessLauncher* launcher) { gLauncher = launcher; }
// With no launcher set, the SpawnLauncher is built on first use.
ProcessLauncher& Application::launcher() { return gLauncher ? *gLauncher : spawnLauncher(); }

}  // namespace shift::platform
