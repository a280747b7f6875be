/*
 * Writes log lines to the console and a file and records them as runs of equal text. write
 * compares each line with lastText: a repeat only raises counters, while a different line first
 * reports the pending count and is then emitted. The state is one function-local static, and the
 * Log functions hold the mutex while they use it.
 */
#include "platform/core/Log.h"

#include <deque>

namespace shift::platform {
namespace {

struct Run {
  std::string text;
  size_t first = 0;   // index of its first line
  size_t repeats = 0;  // lines after the first with the same text
  size_t last() const { return first + repeats; }
};

struct LogState {
  std::deque<Run> history;
  size_t written = 0;     // every line so far
  size_t unreported = 0;  // repeats of the last line not yet written out as a count
  std::string lastText;   // survives clear(), so repeats are still recognised afterwards
  bool haveLast = false;
  std::FILE* file = nullptr;
  bool console = true;

  void emit(std::string_view line) const {
    if (console) {
      std::fwrite(line.data(), 1, line.size(), stderr);
      std::fputc('\n', stderr);
    }
    if (file) {
      std::fwrite(line.data(), 1, line.size(), file);
      std::fputc('\n', file);
      // Flushed per line, so the file is up to date even if the process ends abruptly.
      std::fflush(file);
    }
  }
  void reportRepeats() {
    if (unreported == 0) return;
    emit(fmt::format("(the line above repeated {} more time{})", unreported, unreported == 1 ? "" : "s"));
    unreported = 0;
  }
  ~LogState() { reportRepeats(); }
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
  // Index of this line over the whole log, unaffected by clear(). Lines A, A, B give the runs {A,
  // first 0, repeats 1} and {B, first 2, repeats 0}.
  const size_t index = s.written++;
  if (s.haveLast && line == s.lastText) {
    ++s.unreported;
    // After clear() a repeat can arrive with no run to extend; it then starts a new one, still
    // without being written out.
    if (!s.history.empty() && s.history.back().last() + 1 == index && s.history.back().text == line)
      ++s.history.back().repeats;
    else
      s.history.push_back(Run{std::string(line), index, 0});
  } else {
    s.reportRepeats();
    s.emit(line);
    s.lastText = line;
    s.haveLast = true;
    s.history.push_back(Run{std::string(line), index, 0});
  }
  while (s.history.size() > kHistory) s.history.pop_front();
}

bool Log::openFile(const std::string& path) {
  std::lock_guard lock(mutex());
  LogState& s = state();
  // Pending repeats belong to the file that holds their line, so they are reported before it is
  // closed.
  s.reportRepeats();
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

void Log::flush() {
  std::lock_guard lock(mutex());
  state().reportRepeats();
}

std::vector<std::string> Log::lines() {
  std::lock_guard lock(mutex());
  std::vector<std::string> out;
  for (const Run& run : state().history) out.insert(out.end(), run.repeats + 1, run.text);
  return out;
}

size_t Log::count() {
  std::lock_guard lock(mutex());
  return state().written;
}

bool Log::contains(std::string_view text, size_t from) {
  std::lock_guard lock(mutex());
  // Tests the end of the run, so one that began before from still counts if it was repeated at or
  // after it.
  for (const Run& run : state().history)
    if (run.last() >= from && run.text.find(text) != std::string::npos) return true;
  return false;
}

void Log::clear() {
  std::lock_guard lock(mutex());
  state().history.clear();
}

}  // namespace shift::platform
