#pragma once
// Where the saved store lives on disk.
#include <string>
#include <string_view>

namespace shift::platform {

// $XDG_DATA_HOME/shiftcity/progress.db, else $HOME/.local/share/shiftcity/progress.db
// (a relative XDG_DATA_HOME is ignored; with no HOME either, the user database's home, else ".").
std::string defaultStorePath();
// The store file inside the data directory `dataDir` (a trailing slash is allowed; empty means the working directory).
std::string storePathIn(std::string_view dataDir);

}  // namespace shift::platform
