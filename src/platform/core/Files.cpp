#include "platform/core/Files.h"

#include <fmt/format.h>

#include <algorithm>
#include <filesystem>

namespace shift::platform {

bool listFiles(const std::string& dir, const std::string& extension, bool recursive, std::vector<std::string>& outFiles,
               std::vector<std::string>& errors) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) {
    errors.push_back(fmt::format("{}: no such directory", dir));
    return false;
  }
  auto take = [&](const fs::directory_entry& e) {
    if (e.path().extension() == extension) outFiles.push_back(e.path().string());
  };
  if (recursive)
    for (const auto& e : fs::recursive_directory_iterator(dir, ec)) take(e);
  else
    for (const auto& e : fs::directory_iterator(dir, ec)) take(e);
  // Sorted so that loading order, and so which file wins a name clash, never depends on the disk.
  std::sort(outFiles.begin(), outFiles.end());
  return true;
}

}  // namespace shift::platform
