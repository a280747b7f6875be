/*
 * Keeps the graphics settings of the process beside a counter, so a reader can notice a change by
 * comparing one number. Setting and resetting move the two together, and the driver's name and
 * kind are stored apart from them.
 */
#include "platform/services/Graphics.h"

#include <utility>

#include "platform/typeinfo/ClassInfo.h"

namespace shift::platform {
namespace {

struct State {
  GraphicsSettings settings = GraphicsSettings::preset(Quality::High);
  uint32_t generation = 0;
  std::string driver;
  bool software = false;
};

State& state() {
  static State s;
  return s;
}

[[maybe_unused]] const bool kReset = Registry::addResetHook(&Graphics::reset);

}  // namespace

const GraphicsSettings& Graphics::settings() { return state().settings; }

Quality Graphics::quality() { return state().settings.matchingPreset(); }

void Graphics::set(const GraphicsSettings& settings) {
  State& s = state();
  // Equal settings leave the counter alone: at the start, setting the High preset keeps generation
  // 0, and a different choice makes it 1.
  if (s.settings == settings) return;
  s.settings = settings;
  ++s.generation;
}

uint32_t Graphics::generation() { return state().generation; }

void Graphics::setDriver(std::string renderer, bool software) {
  state().driver = std::move(renderer);
  state().software = software;
}

const std::string& Graphics::driver() { return state().driver; }

bool Graphics::softwareDriver() { return state().software; }

void Graphics::reset() { state() = State{}; }

}  // namespace shift::platform
