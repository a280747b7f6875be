#pragma once
// One call that puts the whole process back as a fresh run starts it, for tests.
//
// The game keeps its statics and singletons for the whole run (a scene load does not touch them),
// so a case that changes one would leak into the next. Nothing needs to be reset by hand:
//  - every case starts from a fresh process state (tests/support/Main.cpp calls resetProcess()
//    before each one), and EngineTest calls it again once its engine is gone;
//  - set what a case needs in its fixture or body (`LevelSelectionManager::levelnumber = 3;`)
//    and leave it: the next case starts clean;
//  - the asset libraries start each case with their built-ins alone: add the clips, meshes and
//    materials a case needs in its fixture, not once behind a function-local static;
//  - a new static field is covered once it is registered (`r.staticField<&X::flag>("flag")`);
//    a new platform singleton registers its own hook with `Registry::addResetHook`.
// Call resetProcess() inside a case only to stand for a restart of the game.
#include "platform/core/Log.h"
#include "platform/typeinfo/ClassInfo.h"

namespace shift::testing {

// Every registered static back to its starting value, every platform singleton (input, screen,
// display, advertising, application, physics layers and gravity, asset libraries, motorcycle keys)
// back to its start, and the test log emptied.
inline void resetProcess() {
  platform::Registry::resetProcess();
  platform::Log::clear();
}

}  // namespace shift::testing
