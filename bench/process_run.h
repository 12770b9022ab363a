// A program run as a real process for a benchmark, with its peak memory.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace kavron::bench {

struct ProcessRun {
  int status = -1;          // as waitpid gives it
  long peak_kilobytes = 0;  // the process's largest resident set
  std::chrono::duration<double> seconds{};
};

// Runs program with args, each of environment ("NAME=value") set for it, standard output
// and error to /dev/null; at most memory_limit bytes of address space and time_limit
// of time (then it is killed).
inline ProcessRun RunProcess(const std::string& program, const std::vector<std::string>& args,
                             const std::vector<std::string>& environment = {}, rlim_t memory_limit = rlim_t{6} << 30,
                             std::chrono::seconds time_limit = std::chrono::seconds(120)) {
  std::vector<std::string> copies = args;
  copies.insert(copies.begin(), program);
  std::vector<char*> argv;
  for (std::string& arg : copies) argv.push_back(arg.data());
  argv.push_back(nullptr);
  std::vector<std::string> settings = environment;
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    const rlimit limit{memory_limit, memory_limit};
    setrlimit(RLIMIT_AS, &limit);
    for (std::string& setting : settings) putenv(setting.data());
    const int null = ::open("/dev/null", O_WRONLY);
    dup2(null, 1);
    dup2(null, 2);
    execv(argv[0], argv.data());
    _exit(127);
  }
  ProcessRun run;
  const auto deadline = start + time_limit;
  rusage usage{};
  while (wait4(pid, &run.status, WNOHANG, &usage) == 0) {
    if (std::chrono::steady_clock::now() > deadline) kill(pid, SIGKILL);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  run.seconds = std::chrono::steady_clock::now() - start;
  run.peak_kilobytes = usage.ru_maxrss;
  return run;
}

}  // namespace kavron::bench
