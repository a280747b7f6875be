/*
 * Builds the path of the save file from the environment, falling back from the data directory
 * variable to the home directory, then to the user database and finally to the working directory.
 */
#include "platform/store/StorePath.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace shift::platform {
namespace {

std::string absoluteEnv(const char* name) {
  const char* value = std::getenv(name);
  // The XDG base directory rules say a relative path in these variables is to be ignored.
  if (value == nullptr || value[0] != '/') return {};
  return value;
}

std::string homeDirectory() {
  std::string home = absoluteEnv("HOME");
  if (!home.empty()) return home;
  if (const passwd* entry = getpwuid(getuid()); entry != nullptr && entry->pw_dir != nullptr)
    return entry->pw_dir;
  return ".";
}

}  // namespace

std::string storePathIn(std::string_view dataDir) {
  std::string path(dataDir);
  if (!path.empty() && path.back() != '/') path += '/';
  path += "progress.db";
  return path;
}

std::string defaultStorePath() {
  std::string dataHome = absoluteEnv("XDG_DATA_HOME");
  if (dataHome.empty()) dataHome = homeDirectory() + "/.local/share";
  // The string can't be empty here, so back() is defined: a value from the environment starts with
  // '/', and the fallback ends in "share".
  if (dataHome.back() != '/') dataHome += '/';
  return storePathIn(dataHome + "shiftcity");
}

}  // namespace shift::platform
