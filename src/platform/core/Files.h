#pragma once
// Listing content files.
#include <string>
#include <vector>

namespace shift::platform {

// The files under dir whose extension is `extension` (".wav"), sorted by path, searching
// subdirectories when recursive. Returns false and appends "<dir>: no such directory" to errors
// when dir is not a directory.
bool listFiles(const std::string& dir, const std::string& extension, bool recursive, std::vector<std::string>& outFiles,
               std::vector<std::string>& errors);

}  // namespace shift::platform
