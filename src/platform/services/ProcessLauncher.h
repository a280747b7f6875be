#pragma once
// Starting a helper program of the desktop (the browser opener) without a shell and without
// waiting for it. Tests put a recording launcher in its place so no program ever starts.
#include <span>
#include <string>
#include <sys/types.h>
#include <vector>

namespace shift::platform {

class ProcessLauncher {
 public:
  virtual ~ProcessLauncher() = default;
  // Starts argv[0] (looked up on PATH) with argv as its arguments; returns false, after a log
  // line, when it could not be started. Never waits for the program.
  virtual bool launch(std::span<const std::string> argv) = 0;
  // Collects programs that have finished, without waiting; called once a frame.
  virtual void reap() {}
};

// Starts programs with posix_spawnp and collects them when they end.
class SpawnLauncher : public ProcessLauncher {
 public:
  ~SpawnLauncher() override;
  // Spawns argv (empty argv is refused); the child inherits the environment and the console.
  bool launch(std::span<const std::string> argv) override;
  // waitpid(WNOHANG) on every child still running.
  void reap() override;
  // Children started and not yet collected.
  size_t running() const { return children_.size(); }

 private:
  std::vector<pid_t> children_;
};

}  // namespace shift::platform
