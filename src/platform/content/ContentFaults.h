#pragma once
// The faults of one content file, each one line "file: json-pointer: message", and the small
// helpers every part of the loader words them with.
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace shift::platform::content {

// ptr + "/" + key, the key escaped as a json pointer token ("~" -> "~0", "/" -> "~1").
std::string at(const std::string& ptr, std::string_view key);
// ptr + "/" + index.
std::string at(const std::string& ptr, size_t index);
// The kind of a JSON value as messages name it ("int", "list", "object"...).
std::string typeOf(const nlohmann::json& j);
// The names separated by ", ".
std::string join(const std::vector<std::string>& names);

// Faults of one file, appended to a shared list.
class Faults {
 public:
  // Faults of `file` go to `out`, which must outlive this.
  Faults(std::string file, std::vector<std::string>& out) : file_(std::move(file)), out_(out) {}
  // Appends "file: ptr: message".
  void add(const std::string& ptr, const std::string& message);
  // Appends "wrong type: expected <expected>, got <type of got>"; returns false.
  bool wrongType(const std::string& ptr, std::string_view expected, const nlohmann::json& got);
  // The file as the messages name it.
  const std::string& file() const { return file_; }
  // Faults added through this object.
  int count() const { return count_; }

 private:
  std::string file_;
  std::vector<std::string>& out_;
  int count_ = 0;
};

// Reports every key of object o that is not one of `keys`.
void onlyKeys(const nlohmann::json& o, std::initializer_list<const char*> keys, const std::string& ptr,
              Faults& f);

}  // namespace shift::platform::content
