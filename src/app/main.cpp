// shiftcity: the game's executable.
#include "app/Game.h"
#include "app/Options.h"

int main(int argc, char** argv) {
  shift::app::Options options;
  // A negative code means carry on; zero or above ends the process with it.
  if (int code = shift::app::parseOptions(argc, argv, options); code >= 0) return code;
  return shift::app::runGame(options);
}
