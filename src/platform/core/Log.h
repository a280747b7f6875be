#pragma once
// The debug log: one line per message, to the console, an optional file and an in-memory
// history that tests and automation scripts read. Lines have no level.
//
// A line equal to the one before it is counted, not written again: the console and the file
// get it once, then one "repeated N more times" line when a different line comes or at flush().
// The history keeps the last kHistory runs of lines, so an error logged every frame costs
// one entry and a counter, not memory that grows with the run.
#include <fmt/format.h>

#include <cstddef>
#include <cstdio>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace shift::platform {

class Log {
 public:
  static constexpr size_t kHistory = 10'000;  // runs of equal lines kept for lines() and contains()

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
  // Writes the count of a run of repeated lines that is still open (call before exiting).
  static void flush();
  // The lines still in the history, oldest first, each repeat as a line of its own.
  static std::vector<std::string> lines();
  // Number of lines written so far, repeats and lines already dropped or cleared included.
  static size_t count();
  // True if a line written at or after index `from` (a count() taken earlier) contains `text`
  // and is still in the history.
  static bool contains(std::string_view text, size_t from = 0);
  // Forgets the history (tests call this between cases).
  static void clear();

 private:
  static std::mutex& mutex();
};

}  // namespace shift::platform
