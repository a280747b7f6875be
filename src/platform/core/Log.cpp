#include "platform/core/Log.h"

#include <iostream>

namespace shift::platform {
namespace {
struct LogState {
  std::vector<std::string> lines;
  size_t cleared = 0;  // lines dropped by clear(), so count() keeps growing
  std::FILE* file = nullptr;
  bool console = true;
};
LogState& state() {
  static LogState s;
  return s;
}
}  // namespace

std::mutex& Log::mutex() {
  static std::mutex m;
  return m;
}

void Log::write(std::string_view line) {
  std::lock_guard lock(mutex());
  LogState& s = state();
  s.lines.emplace_back(line);
  if (s.console) {
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fputc('\n', stderr);
  }
  if (s.file) {
    std::fwrite(line.data(), 1, line.size(), s.file);
    std::fputc('\n', s.file);
    std::fflush(s.file);
  }
}

bool Log::openFile(const std::string& path) {
  std::lock_guard lock(mutex());
  LogState& s = state();
  if (s.file) std::fclose(s.file);
  s.file = nullptr;
  if (path.empty()) return true;
  s.file = std::fopen(path.c_str(), "a");
  return s.file != nullptr;
}

void Log::setConsole(bool on) {
  std::lock_guard lock(mutex());
  state().console = on;
}

std::vector<std::string> Log::lines() {
  std::lock_guard lock(mutex());
  return state().lines;
}

size_t Log::count() {
  std::lock_guard lock(mutex());
  return state().cleared + state().lines.size();
}

bool Log::contains(std::string_view text, size_t from) {
  std::lock_guard lock(mutex());
  const LogState& s = state();
  size_t start = from > s.cleared ? from - s.cleared : 0;
  for (size_t i = start; i < s.lines.size(); ++i)
    if (s.lines[i].find(text) != std::string::npos) return true;
  return false;
}

void Log::clear() {
  std::lock_guard lock(mutex());
  state().cleared += state().lines.size();
  state().lines.clear();
}

}  // namespace shift::platform
