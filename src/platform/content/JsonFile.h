#pragma once
// Reading one content file into a JSON document.
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace shift::platform::content {

// The whole file parsed, or nothing with the fault appended: "no such file", a file larger than
// ContentLimits::kFileBytes, "the file is empty", "malformed JSON: ..." with line and column (at
// the empty pointer); nesting deeper than ContentLimits::kDepth or a number beyond a double's
// range (at the pointer where it stands).
std::optional<nlohmann::json> readJson(const std::string& path, std::vector<std::string>& errors);

}  // namespace shift::platform::content
