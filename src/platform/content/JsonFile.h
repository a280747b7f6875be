#pragma once
// Reading one content file into a JSON document.
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace shift::platform::content {

// The whole file parsed, or nothing with the fault ("no such file", "the file is empty",
// "malformed JSON: ..." with line and column) appended at the empty pointer.
std::optional<nlohmann::json> readJson(const std::string& path, std::vector<std::string>& errors);

}  // namespace shift::platform::content
