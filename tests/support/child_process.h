#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

extern char** environ;

namespace kavron::testing {

// A program started with arguments as a process of its own, its standard output and
// error read as they come (so that it never blocks on a full pipe), with environment
// variables ("NAME=value") set over the test's. Killed when the object goes.
class ChildProcess {
 public:
  ChildProcess(const std::string& program, const std::vector<std::string>& arguments,
               const std::vector<std::string>& variables = {}) {
    int out[2];
    int err[2];
    if (::pipe2(out, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
    if (::pipe2(err, O_CLOEXEC) != 0) {
      ::close(out[0]);
      ::close(out[1]);
      throw std::runtime_error("pipe");
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, err[1], 2);

    std::vector<std::string> args = {program};
    args.insert(args.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    std::vector<std::string> environment = variables;
    for (char** variable = environ; *variable != nullptr; ++variable) {
      const std::string_view entry(*variable);
      bool overridden = false;
      for (const std::string& own : variables) {
        overridden = overridden || entry.substr(0, entry.find('=') + 1) == own.substr(0, own.find('=') + 1);
      }
      if (!overridden) environment.emplace_back(entry);
    }
    std::vector<char*> envp;
    for (std::string& variable : environment) envp.push_back(variable.data());
    envp.push_back(nullptr);

    const int spawned = posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    ::close(err[1]);
    if (spawned != 0) {
      ::close(out[0]);
      ::close(err[0]);
      throw std::runtime_error("posix_spawn failed");
    }
    reader_ = std::thread([this, out = out[0], err = err[0]] { Read(out, err); });
  }
  ~ChildProcess() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      Wait();
    }
  }
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  void Signal(int signal) { ::kill(pid_, signal); }

  // Waits for the end; the exit status, or 128 plus the signal that ended it.
  int Wait() {
    if (pid_ > 0) {
      int status = 0;
      while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
      }
      status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      pid_ = -1;
      reader_.join();
    }
    return status_;
  }

  std::string Out() const {
    const std::lock_guard lock(mutex_);
    return out_;
  }
  std::string Err() const {
    const std::lock_guard lock(mutex_);
    return err_;
  }

  // Line index (from 0) of the standard output, without its newline, once it is
  // written; "" when the output ends before it, or after a minute, so that a broken
  // program fails the test instead of hanging it.
  std::string OutLine(std::size_t index) const {
    std::unique_lock lock(mutex_);
    std::string line;
    output_changed_.wait_for(lock, std::chrono::minutes(1), [&] {
      std::size_t start = 0;
      for (std::size_t skipped = 0; skipped < index && start != std::string::npos; ++skipped) {
        start = out_.find('\n', start);
        if (start != std::string::npos) ++start;
      }
      const std::size_t end = start == std::string::npos ? start : out_.find('\n', start);
      if (end == std::string::npos) return output_ended_;
      line = out_.substr(start, end - start);
      return true;
    });
    return line;
  }

 private:
  void Read(int out, int err) {
    pollfd fds[2] = {{out, POLLIN, 0}, {err, POLLIN, 0}};
    for (int open = 2; open > 0;) {
      if (::poll(fds, 2, -1) < 0) {
        if (errno == EINTR) continue;
        break;
      }
      for (pollfd& fd : fds) {
        if (fd.fd < 0 || fd.revents == 0) continue;
        char buffer[4096];
        const ssize_t n = ::read(fd.fd, buffer, sizeof buffer);
        if (n > 0) {
          const std::lock_guard lock(mutex_);
          (fd.fd == out ? out_ : err_).append(buffer, static_cast<std::size_t>(n));
          output_changed_.notify_all();
        } else if (n == 0 || errno != EINTR) {
          ::close(fd.fd);
          fd.fd = -1;
          --open;
        }
      }
    }
    const std::lock_guard lock(mutex_);
    output_ended_ = true;
    output_changed_.notify_all();
  }

  pid_t pid_ = -1;
  int status_ = -1;
  std::thread reader_;
  mutable std::mutex mutex_;
  mutable std::condition_variable output_changed_;
  bool output_ended_ = false;
  std::string out_;
  std::string err_;
};

// The id of a process that is gone: a child that ended at once, reaped.
inline pid_t GonePid() {
  const pid_t child = ::fork();
  if (child == 0) _exit(0);
  ::waitpid(child, nullptr, 0);
  return child;
}

}  // namespace kavron::testing
