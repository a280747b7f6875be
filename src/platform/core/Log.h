#pragma once
// The debug log: one line per message, to the console, an optional file and an
// in-memory list that tests and automation scripts read. Lines have no level.
#include <fmt/format.h>

#include <cstdio>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace shift::platform {

class Log {
 public:
  // Writes one line (a trailing newline is not needed). Thread-safe.
  static void write(std::string_view line);
  // Formats with fmt and writes one line.
  template <typename... Args>
  static void info(fmt::format_string<Args...> format, Args&&... args) {
    write(fmt::format(format, std::forward<Args>(args)...));
  }
  // Also appends every line to this file; an empty path closes it. Returns false if it cannot be opened.
  static bool openFile(const std::string& path);
  // Turns console output on or off (on by default).
  static void setConsole(bool on);
  // Every line since start or the last clear().
  static std::vector<std::string> lines();
  // Number of lines written so far (also counts lines already cleared).
  static size_t count();
  // True if a line written at or after index `from` contains `text`.
  static bool contains(std::string_view text, size_t from = 0);
  // Forgets the remembered lines (tests call this between cases).
  static void clear();

 private:
  static std::mutex& mutex();
};

}  // namespace shift::platform
