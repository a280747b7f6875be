#pragma once
// The game process: content, saved store, engine and the frame loop around them.
#include "app/Options.h"

namespace shift::app {

// Runs the game with these options; returns the process exit code.
int runGame(const Options& options);

}  // namespace shift::app
