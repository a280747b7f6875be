#include "platform/content/JsonFile.h"

#include <fmt/format.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/content/ContentFaults.h"
#include "platform/content/ContentSource.h"

namespace shift::platform::content {

using nlohmann::json;

namespace {

// Where the parser stands, as a json pointer: each open list or object with the element or key
// being read. Kept so that a fault found while parsing (too deep, a number out of range) names
// its place like every other fault.
class ParsePath {
 public:
  std::string pointer() const {
    std::string out;
    for (const Level& l : levels_) out = l.list ? at(out, l.index) : at(out, l.key);
    return out;
  }
  // Follows one parser event; returns false when the container being opened would be deeper
  // than the limit.
  bool follow(int depth, json::parse_event_t event, const json& parsed) {
    switch (event) {
      case json::parse_event_t::object_start:
      case json::parse_event_t::array_start:
        if (depth >= ContentLimits::kDepth) return false;
        levels_.push_back({event == json::parse_event_t::array_start, 0, {}});
        break;
      case json::parse_event_t::key:
        levels_.back().key = parsed.get<std::string>();
        break;
      case json::parse_event_t::object_end:
      case json::parse_event_t::array_end:
        levels_.pop_back();
        elementDone();
        break;
      case json::parse_event_t::value:
        elementDone();
        break;
    }
    return true;
  }

 private:
  struct Level {
    bool list;
    size_t index;     // of the element being read (lists)
    std::string key;  // of the member being read (objects)
  };
  void elementDone() {
    if (!levels_.empty() && levels_.back().list) ++levels_.back().index;
  }
  std::vector<Level> levels_;
};

struct TooDeep {};

// The token of the library's "number overflow parsing '1e400'".
std::string quotedToken(const std::string& what) {
  const size_t open = what.find('\'');
  const size_t close = what.rfind('\'');
  return open != std::string::npos && close > open ? what.substr(open + 1, close - open - 1) : what;
}

}  // namespace

std::optional<json> readJson(const std::string& path, std::vector<std::string>& errors) {
  Faults f(path, errors);
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) {
    f.add("", "no such file");
    return std::nullopt;
  }
  // Only plain files: a folder cannot be read and a pipe or a device may never end.
  const bool plain = std::filesystem::is_regular_file(path, ec);
  const auto size = plain ? std::filesystem::file_size(path, ec) : 0;
  std::ifstream in(path, std::ios::binary);
  if (!plain || ec || !in) {
    f.add("", "the file cannot be read");
    return std::nullopt;
  }
  if (size > ContentLimits::kFileBytes) {
    f.add("", fmt::format("the file holds {} bytes; a content file may hold at most {} ({} MiB)", size,
                          ContentLimits::kFileBytes, ContentLimits::kFileBytes >> 20));
    return std::nullopt;
  }
  std::stringstream text;
  text << in.rdbuf();
  const std::string s = text.str();
  if (s.find_first_not_of(" \t\r\n") == std::string::npos) {
    f.add("", "the file is empty");
    return std::nullopt;
  }
  ParsePath where;
  try {
    return json::parse(s, [&where](int depth, json::parse_event_t event, json& parsed) {
      if (!where.follow(depth, event, parsed)) throw TooDeep{};
      return true;
    });
  } catch (const TooDeep&) {
    f.add(where.pointer(), fmt::format("lists and objects are nested more than {} deep", ContentLimits::kDepth));
  } catch (const json::parse_error& e) {
    // The library's text carries line and column; only its "[json.exception...] " tag goes.
    std::string what = e.what();
    if (auto close = what.find("] "); what.rfind('[', 0) == 0 && close != std::string::npos)
      what = what.substr(close + 2);
    f.add("", "malformed JSON: " + what);
  } catch (const json::out_of_range& e) {
    // The only range fault of parsing: a number beyond what a double holds.
    f.add(where.pointer(), fmt::format("the number {} is out of range", quotedToken(e.what())));
  } catch (const json::exception& e) {
    f.add(where.pointer(), fmt::format("the file cannot be read as JSON: {}", e.what()));
  }
  return std::nullopt;
}

}  // namespace shift::platform::content
