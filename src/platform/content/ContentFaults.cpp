/*
 * Words the content loader's faults and builds the json pointers that locate them. Faults puts its
 * file name before each message and appends to a list the caller owns, so several objects can
 * share one list while count() covers just their own additions. Nothing is thrown, so a checker
 * can go on and report further faults.
 */
#include "platform/content/ContentFaults.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>

namespace shift::platform::content {

using nlohmann::json;

namespace {
// Goes character by character, so the "~" of a "~1" just written is not escaped again: "a/b~c"
// becomes "a~1b~0c".
std::string escapeToken(std::string_view key) {
  std::string out;
  for (char ch : key) {
    if (ch == '~') out += "~0";
    else if (ch == '/') out += "~1";
    else out += ch;
  }
  return out;
}
}  // namespace

std::string at(const std::string& ptr, std::string_view key) { return ptr + "/" + escapeToken(key); }
std::string at(const std::string& ptr, size_t index) { return ptr + "/" + std::to_string(index); }

std::string typeOf(const json& j) {
  switch (j.type()) {
    case json::value_t::null: return "null";
    case json::value_t::boolean: return "bool";
    // The library keeps signed and unsigned integers as separate kinds; messages name both alike.
    case json::value_t::number_integer:
    case json::value_t::number_unsigned: return "int";
    case json::value_t::number_float: return "float";
    case json::value_t::string: return "string";
    case json::value_t::array: return "list";
    case json::value_t::object: return "object";
    default: return "binary data";
  }
}

std::string join(const std::vector<std::string>& names) {
  std::string out;
  for (size_t i = 0; i < names.size(); ++i) out += (i ? ", " : "") + names[i];
  return out;
}

void Faults::add(const std::string& ptr, const std::string& message) {
  out_.push_back(fmt::format("{}: {}: {}", file_, ptr, message));
  ++count_;
}

bool Faults::wrongType(const std::string& ptr, std::string_view expected, const json& got) {
  add(ptr, fmt::format("wrong type: expected {}, got {}", expected, typeOf(got)));
  // Always false, so a checker can report the fault and fail in a single return statement.
  return false;
}

void onlyKeys(const json& o, std::initializer_list<const char*> keys, const std::string& ptr, Faults& f) {
  for (auto it = o.begin(); it != o.end(); ++it) {
    bool known = false;
    for (const char* k : keys) known = known || it.key() == k;
    if (known) continue;
    std::vector<std::string> allowed(keys.begin(), keys.end());
    f.add(at(ptr, it.key()), fmt::format("unknown key \"{}\" (allowed: {})", it.key(), join(allowed)));
  }
}

}  // namespace shift::platform::content
