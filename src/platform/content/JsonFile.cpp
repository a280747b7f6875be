#include "platform/content/JsonFile.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/content/ContentFaults.h"

namespace shift::platform::content {

using nlohmann::json;

std::optional<json> readJson(const std::string& path, std::vector<std::string>& errors) {
  Faults f(path, errors);
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) {
    f.add("", "no such file");
    return std::nullopt;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in || std::filesystem::is_directory(path, ec)) {
    f.add("", "the file cannot be read");
    return std::nullopt;
  }
  std::stringstream text;
  text << in.rdbuf();
  const std::string s = text.str();
  if (s.find_first_not_of(" \t\r\n") == std::string::npos) {
    f.add("", "the file is empty");
    return std::nullopt;
  }
  try {
    return json::parse(s);
  } catch (const json::parse_error& e) {
    // The library's text carries line and column; only its "[json.exception...] " tag goes.
    std::string what = e.what();
    if (auto close = what.find("] "); what.rfind('[', 0) == 0 && close != std::string::npos)
      what = what.substr(close + 2);
    f.add("", "malformed JSON: " + what);
  }
  return std::nullopt;
}

}  // namespace shift::platform::content
