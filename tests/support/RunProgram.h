#pragma once
// Runs a program the way a shell would (no shell involved) and collects what it printed, for
// tests that go through the real executable.
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace shift::testing {

struct ProgramRun {
  int exitCode = -1;   // the exit status; -1 when it died of a signal or could not start
  std::string output;  // standard output and standard error, interleaved
};

// Runs argv[0] with the rest as its arguments and waits for it.
inline ProgramRun runProgram(const std::vector<std::string>& argv) {
  ProgramRun run;
  int fds[2];
  if (pipe(fds) != 0) return run;
  const pid_t child = fork();
  if (child == 0) {
    dup2(fds[1], STDOUT_FILENO);
    dup2(fds[1], STDERR_FILENO);
    close(fds[0]);
    close(fds[1]);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execv(args[0], args.data());
    _exit(127);
  }
  close(fds[1]);
  char buffer[4096];
  for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;) run.output.append(buffer, static_cast<size_t>(n));
  close(fds[0]);
  int status = 0;
  if (child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
  return run;
}

}  // namespace shift::testing
