// The allocation counter lives with the engine's test support; the app tests build it in
// from here so the renderer's frames can be counted too.
#include "support/AllocationCounter.cpp"
