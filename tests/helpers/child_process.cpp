#include "child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <stdexcept>
#include <thread>

namespace child {

namespace {

void fail(const char* what) {
  throw std::runtime_error(std::string(what) + ": " + std::strerror(errno));
}

void close_fd(int& fd) {
  if (fd >= 0) {
    ::close(fd);
    fd = -1;
  }
}

// The child's environment: this process's own, with `extra` ("NAME=value") put over it.
std::vector<std::string> environment(const std::vector<std::string>& extra) {
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) env.emplace_back(*e);
  for (const std::string& entry : extra) {
    const std::string name = entry.substr(0, entry.find('=') + 1);
    const auto same = std::find_if(env.begin(), env.end(), [&](const std::string& e) {
      return e.compare(0, name.size(), name) == 0;
    });
    if (same != env.end()) {
      *same = entry;
    } else {
      env.push_back(entry);
    }
  }
  return env;
}

// The program `name` names, looked up as execvp looks it up: on the child's PATH unless the name
// holds a slash.
std::string program_path(const std::string& name, const std::vector<std::string>& env) {
  if (name.find('/') != std::string::npos) return name;
  std::string path = "/usr/bin:/bin";
  for (const std::string& e : env) {
    if (e.compare(0, 5, "PATH=") == 0) path = e.substr(5);
  }
  size_t begin = 0;
  for (;;) {
    const size_t end = path.find(':', begin);
    std::string dir =
        path.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
    std::string candidate = (dir.empty() ? "." : dir) + "/" + name;
    if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    if (end == std::string::npos) return name;
    begin = end + 1;
  }
}

}  // namespace

std::vector<char*> c_strings(const std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  pointers.reserve(strings.size() + 1);
  std::transform(strings.begin(), strings.end(), std::back_inserter(pointers),
                 [](const std::string& s) { return const_cast<char*>(s.c_str()); });
  pointers.push_back(nullptr);
  return pointers;
}

// The child is started with posix_spawn, which does not copy this process's memory as fork does:
// thousands of runs a test, under sanitizers too, start the sooner.
Process::Process(const std::vector<std::string>& argv, const Options& options) {
  // A child that exits before reading all its input must not kill the test with SIGPIPE.
  ::signal(SIGPIPE, SIG_IGN);
  // No transparent huge pages for the children, which inherit this through exec: qemu-user asks
  // for them for its translation buffer, and zeroing the first 2 MB page of it cost each of the
  // thousands of short emulated runs more than the code it translates there needs.
  ::prctl(PR_SET_THP_DISABLE, 1, 0, 0, 0);
  int in[2];
  int output[2];
  int error[2];
  if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(output, O_CLOEXEC) != 0 ||
      ::pipe2(error, O_CLOEXEC) != 0) {
    fail("pipe");
  }
  int closed[2] = {-1, -1};
  if (options.stdout_closed_pipe || options.stderr_closed_pipe) {
    if (::pipe2(closed, O_CLOEXEC) != 0) fail("pipe");
    close_fd(closed[0]);
  }
  int file = -1;
  if (!options.stdout_path.empty())
    file = ::open(options.stdout_path.c_str(), O_WRONLY | O_CLOEXEC);

  const std::vector<std::string> env = environment(options.env);
  const std::vector<char*> args = c_strings(argv);
  const std::vector<char*> envp = c_strings(env);

  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attributes;
  sigset_t default_signals;
  ::posix_spawn_file_actions_init(&actions);
  ::posix_spawnattr_init(&attributes);
  sigemptyset(&default_signals);
  sigaddset(&default_signals, SIGPIPE);
  ::posix_spawnattr_setsigdefault(&attributes, &default_signals);
  ::posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
  ::posix_spawn_file_actions_adddup2(&actions, in[0], 0);
  if (options.stdout_closed_pipe) {
    ::posix_spawn_file_actions_adddup2(&actions, closed[1], 1);
  } else if (options.stdout_path.empty()) {
    ::posix_spawn_file_actions_adddup2(&actions, output[1], 1);
  } else {
    ::posix_spawn_file_actions_adddup2(&actions, file, 1);
  }
  ::posix_spawn_file_actions_adddup2(&actions, options.stderr_closed_pipe ? closed[1] : error[1],
                                     2);
  // A runner that says what its emulator did (NIBUNHOU_RUNNER_SAYS=3: wine-run.sh) says it on
  // descriptor 3, a copy of this test's own standard error, apart from the program's streams.
  const char* runner = std::getenv("NIBUNHOU_RUNNER");
  const char* says = std::getenv("NIBUNHOU_RUNNER_SAYS");
  int own_error = -1;
  if (runner != nullptr && argv.at(0) == runner && says != nullptr && std::string(says) == "3") {
    own_error = ::fcntl(2, F_DUPFD_CLOEXEC, 10);
    if (own_error >= 0) ::posix_spawn_file_actions_adddup2(&actions, own_error, 3);
  }
  // As a child that could not start would have: 126 when its output cannot be opened, 127 when
  // the program cannot be run.
  int started = -1;
  if (options.stdout_path.empty() || file >= 0) {
    const std::string program = program_path(argv.at(0), env);
    started =
        ::posix_spawn(&pid_, program.c_str(), &actions, &attributes, args.data(), envp.data());
  }
  ::posix_spawn_file_actions_destroy(&actions);
  ::posix_spawnattr_destroy(&attributes);
  if (started != 0) {
    pid_ = -1;
    exited_ = true;
    wait_status_ = (started < 0 ? 126 : 127) << 8;
  }
  close_fd(file);
  close_fd(own_error);
  close_fd(closed[1]);
  ::close(in[0]);
  ::close(output[1]);
  ::close(error[1]);
  in_ = in[1];
  out_fd_ = output[0];
  err_fd_ = error[0];
  ::fcntl(in_, F_SETFL, ::fcntl(in_, F_GETFL) | O_NONBLOCK);
}

Process::~Process() {
  close_fd(in_);
  close_fd(out_fd_);
  close_fd(err_fd_);
  if (!exited_ && pid_ > 0) {
    ::kill(pid_, SIGKILL);
    reap(true);
  }
}

void Process::send(const std::string& bytes) { pending_ += bytes; }

void Process::close_input() { closing_ = true; }

void Process::reap(bool block) {
  if (exited_) return;
  int status = 0;
  pid_t r;
  do {
    r = ::waitpid(pid_, &status, block ? 0 : WNOHANG);
  } while (r < 0 && errno == EINTR);
  if (r == pid_) {
    exited_ = true;
    wait_status_ = status;
  }
}

bool Process::running() {
  reap(false);
  return !exited_;
}

template <typename Done>
void Process::pump(Done done, std::chrono::steady_clock::time_point deadline) {
  for (;;) {
    if (in_ >= 0 && pending_.empty() && closing_) close_fd(in_);
    if (done()) return;
    pollfd fds[3];
    int n = 0;
    if (in_ >= 0 && !pending_.empty()) fds[n++] = {in_, POLLOUT, 0};
    if (out_fd_ >= 0) fds[n++] = {out_fd_, POLLIN, 0};
    if (err_fd_ >= 0) fds[n++] = {err_fd_, POLLIN, 0};
    if (n == 0) return;
    const auto left =
        std::chrono::duration_cast<milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return;
    const int ready = ::poll(fds, n, static_cast<int>(left.count()));
    if (ready < 0 && errno == EINTR) continue;
    if (ready < 0) fail("poll");
    for (int i = 0; i < n; ++i) {
      if (fds[i].revents == 0) continue;
      if (fds[i].fd == in_) {
        const ssize_t w = ::write(in_, pending_.data(), pending_.size());
        if (w > 0) {
          pending_.erase(0, static_cast<size_t>(w));
        } else if (w < 0 && errno != EAGAIN && errno != EINTR) {
          // The child has closed its input: what it did not take is dropped.
          pending_.clear();
          close_fd(in_);
        }
        continue;
      }
      char buf[4096];
      const ssize_t r = ::read(fds[i].fd, buf, sizeof buf);
      if (r < 0 && errno == EINTR) continue;
      if (r <= 0) {
        close_fd(fds[i].fd == out_fd_ ? out_fd_ : err_fd_);
      } else {
        (fds[i].fd == out_fd_ ? out_ : err_).append(buf, static_cast<size_t>(r));
      }
    }
  }
}

bool Process::wait_for_output(const std::string& text, milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  pump([&] { return out_.find(text) != std::string::npos; }, deadline);
  return out_.find(text) != std::string::npos;
}

bool Process::wait_for_size(size_t size, milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  pump([&] { return out_.size() >= size; }, deadline);
  return out_.size() >= size;
}

Result Process::finish(milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  pump([&] { return out_fd_ < 0 && err_fd_ < 0; }, deadline);
  Result result;
  // Output closed: the exit follows at once; otherwise the time is up.
  while (!exited_ && std::chrono::steady_clock::now() < deadline) {
    reap(false);
    if (!exited_) std::this_thread::sleep_for(milliseconds(1));
  }
  if (!exited_) {
    result.timed_out = true;
    ::kill(pid_, SIGKILL);
    reap(true);
  }
  if (WIFEXITED(wait_status_)) result.exit_code = WEXITSTATUS(wait_status_);
  if (WIFSIGNALED(wait_status_)) result.signal = WTERMSIG(wait_status_);
  result.out = out_;
  result.err = err_;
  return result;
}

std::vector<std::string> under_test(const std::string& native, const char* variable) {
  const char* other = std::getenv(variable);
  if (other == nullptr) return {native};
  const char* runner = std::getenv("NIBUNHOU_RUNNER");
  if (runner == nullptr) return {other};
  return {runner, other};
}

Result run(const std::vector<std::string>& argv, const std::string& input, const Options& options,
           milliseconds limit) {
  Process p(argv, options);
  p.send(input);
  p.close_input();
  return p.finish(limit);
}

}  // namespace child
