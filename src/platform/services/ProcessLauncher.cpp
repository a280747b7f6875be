#include "platform/services/ProcessLauncher.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstring>

#include "platform/core/Log.h"

extern char** environ;

namespace shift::platform {

SpawnLauncher::~SpawnLauncher() { reap(); }

bool SpawnLauncher::launch(std::span<const std::string> argv) {
  if (argv.empty()) {
    Log::info("Nothing to start: no program named");
    return false;
  }
  reap();
  std::vector<char*> args;
  args.reserve(argv.size() + 1);
  // posix_spawnp takes char* const[] but does not write through them.
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = 0;
  int rc = posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ);
  if (rc != 0) {
    Log::info("Could not start {}: {}", argv[0], std::strerror(rc));
    return false;
  }
  children_.push_back(pid);
  return true;
}

void SpawnLauncher::reap() {
  for (size_t i = 0; i < children_.size();) {
    int status = 0;
    pid_t r = waitpid(children_[i], &status, WNOHANG);
    if (r == 0) {
      ++i;
      continue;
    }
    // Finished, or no longer ours to wait for (r < 0): either way it is off the list.
    children_[i] = children_.back();
    children_.pop_back();
  }
}

}  // namespace shift::platform
