// Runs a program as its users meet it: real pipes on standard input, output and error, the exact
// bytes it writes, and its exit status.
#ifndef NIBUNHOU_TESTS_CHILD_PROCESS_H
#define NIBUNHOU_TESTS_CHILD_PROCESS_H

#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

namespace child {

using std::chrono::milliseconds;

struct Options {
  // When set, standard output goes to this file (for example /dev/full) instead of a pipe.
  std::string stdout_path;
  // When set, standard output is a pipe whose reading end is already closed, as when the program
  // is piped into one that has ended.
  bool stdout_closed_pipe = false;
  // The same for standard error.
  bool stderr_closed_pipe = false;
  // Extra "NAME=value" entries for the child's environment.
  std::vector<std::string> env;
};

struct Result {
  std::string out;
  std::string err;
  int exit_code = -1;  // -1 unless the child exited normally
  int signal = 0;      // the signal that ended it, if one did
  bool timed_out = false;
};

class Process {
 public:
  explicit Process(const std::vector<std::string>& argv, const Options& options = {});
  ~Process();
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;

  // Queues bytes for the child's standard input; they are written while the child runs.
  void send(const std::string& bytes);
  // Closes the child's standard input once everything queued has been written.
  void close_input();
  // Runs until the standard output read so far contains `text`; false if the output ends or the
  // time runs out first.
  bool wait_for_output(const std::string& text, milliseconds limit);
  // The same, until the standard output read so far is at least `size` bytes long.
  bool wait_for_size(size_t size, milliseconds limit);
  // True while the child has not exited.
  bool running();
  // Runs until the child has closed its output and exited; kills it when the time runs out.
  Result finish(milliseconds limit);

  [[nodiscard]] const std::string& out() const { return out_; }

 private:
  template <typename Done>
  void pump(Done done, std::chrono::steady_clock::time_point deadline);
  void reap(bool block);

  pid_t pid_ = -1;
  int in_ = -1;
  int out_fd_ = -1;
  int err_fd_ = -1;
  bool closing_ = false;
  bool exited_ = false;
  int wait_status_ = 0;
  std::string pending_;
  std::string out_;
  std::string err_;
};

// The command line of a program under test: `native`, the build of this tree, unless the
// environment variable `variable` names another build of it (a cross build, say), which is then
// started by NIBUNHOU_RUNNER when that is set (qemu-user, wine).
std::vector<std::string> under_test(const std::string& native, const char* variable);

// The strings as posix_spawn takes its argv and envp: a pointer to each one's bytes, then a null
// pointer. The strings must outlive what is returned.
std::vector<char*> c_strings(const std::vector<std::string>& strings);

// Runs argv with `input` as its whole standard input.
Result run(const std::vector<std::string>& argv, const std::string& input,
           const Options& options = {}, milliseconds limit = milliseconds(20000));

}  // namespace child

#endif
