// Many runs of the program in one process, for the property streams of a target whose programs
// run under an emulator (tests/targets/targets.cmake), where starting qemu-user costs more than
// the run itself. Linked with the program's own objects, its entry (src/main.cpp) unchanged
// among them, and with -Wl,--wrap=main: the C library starts __wrap_main below, and __real_main
// is the program's main. Each input comes on standard input as its length in decimal, a newline
// and its bytes. For each, a child is forked, with a pipe that carries exactly the input as its
// standard input and pipes as its standard output and error, and runs the program's main, which
// ends it; standard output then gets the line "STATUS OUTPUT-LENGTH ERROR-LENGTH", the bytes the
// run wrote to its standard output, then those it wrote to its standard error. A run that a
// signal ended has the status -1 and the signal's number in its errors.
//
// The child starts as a process of the program does: this process never touches the program's
// data nor the C library's standard streams (it reads and writes its own with read(2) and
// write(2)), so that no buffer or state of its own reaches the child, and the child's signals are
// the defaults.
// usage: nibunhou_runs
#include <fcntl.h>
#include <poll.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "nibunhou.h"

// NOLINTNEXTLINE(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp): the linker's name
extern "C" int __real_main();

namespace {

[[noreturn]] void fail(const char* what) {
  const std::string message = std::string("nibunhou_runs: ") + what + "\n";
  // Whether the message could be written or not, this process ends the same.
  const ssize_t written = ::write(2, message.data(), message.size());
  static_cast<void>(written);
  std::_Exit(2);
}

void write_all(int fd, const std::string& bytes) {
  for (size_t done = 0; done < bytes.size();) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) fail("cannot write the results");
    done += static_cast<size_t>(n);
  }
}

// The protocol's input, read with read(2) only.
class Input {
 public:
  // The next input into `stream`; false at the end of the protocol's input.
  bool next(std::string* stream) {
    size_t newline = 0;
    while ((newline = pending_.find('\n')) == std::string::npos) {
      if (!more()) {
        if (!pending_.empty()) fail("the input ends inside a length");
        return false;
      }
    }
    const std::string digits = pending_.substr(0, newline);
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos ||
        digits.size() > 9) {
      fail("not a length");
    }
    const size_t length = std::stoul(digits);
    while (pending_.size() < newline + 1 + length) {
      if (!more()) fail("the input ends inside a stream");
    }
    *stream = pending_.substr(newline + 1, length);
    pending_.erase(0, newline + 1 + length);
    return true;
  }

 private:
  bool more() {
    char chunk[65536];
    for (;;) {
      const ssize_t n = ::read(0, chunk, sizeof chunk);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) fail("cannot read the input");
      pending_.append(chunk, static_cast<size_t>(n));
      return n > 0;
    }
  }

  std::string pending_;
};

void close_fd(int fd) {
  if (fd >= 0) ::close(fd);
}

// In the child: the pipes as its standard streams, nothing else of this process's open, the
// signals and errno as a fresh process has them, then the program.
[[noreturn]] void be_the_program(const int in[2], const int out[2], const int err[2]) {
  if (::dup2(in[0], 0) < 0 || ::dup2(out[1], 1) < 0 || ::dup2(err[1], 2) < 0) std::_Exit(126);
  for (const int* pipe : {in, out, err}) {
    for (int end = 0; end < 2; ++end) {
      if (pipe[end] > 2) ::close(pipe[end]);
    }
  }
  ::signal(SIGPIPE, SIG_DFL);
  errno = 0;
  std::exit(__real_main());
}

// Under qemu-user, a process translates the guest code it runs once, and a child inherits the
// translations its parent made before the fork, but not those of another child. Each run reads
// its two numbers and a word and writes its lines with the C library, whose code is most of what
// a run translates; so this process makes the same reads and writes once, on streams of its own
// in memory that it closes again, and the polynomial's evaluations, before the first fork: the
// same calls, with texts of its own (the inputs' own bytes for a line, as the prompts are). The
// C library's standard streams, and the program's data, are left as they were.
void translate_ahead() {
  static const char* const inputs[] = {"0 5 q", "1e-3 0x1.8p2 w", "nan( inf -1 ",
                                       "\v\f-1\r\n2\n\n\n"};
  for (const char* const text : inputs) {
    std::string bytes(text);
    std::FILE* in = fmemopen(bytes.data(), bytes.size(), "r");
    if (in == nullptr) return;
    double left = 0;
    double right = 0;
    char word[100] = "";
    const bool numbers = std::fscanf(in, "%lf", &left) == 1 && std::fscanf(in, "%lf", &right) == 1;
    const bool read_word = std::fscanf(in, "%99s", word) == 1;
    std::fclose(in);
    char* written = nullptr;
    size_t size = 0;
    std::FILE* out = open_memstream(&written, &size);
    if (out == nullptr) return;
    std::fputs(text, out);
    std::fputc('\n', out);
    std::fflush(out);
    std::fprintf(out, " %f %s\n", numbers ? f(left) * f(right) : f(4.0), read_word ? word : "");
    std::fclose(out);
    std::free(written);
  }
}

struct Run {
  int status = 0;
  std::string out;
  std::string err;
};

Run run(const std::string& input) {
  int in[2];
  int out[2];
  int err[2];
  if (::pipe(in) != 0 || ::pipe(out) != 0 || ::pipe(err) != 0) fail("pipe");
  // Nothing of this process's C library streams is pending (it writes none of them), and none
  // is to be written again by the child.
  std::fflush(nullptr);
  const pid_t pid = ::fork();
  if (pid < 0) fail("fork");
  if (pid == 0) be_the_program(in, out, err);
  ::close(in[0]);
  ::close(out[1]);
  ::close(err[1]);

  // The input is written while the outputs are read, so that neither side waits on a full pipe;
  // the input's pipe is closed once it is all written, or once the child has stopped reading.
  Run r;
  int fds[3] = {in[1], out[0], err[0]};
  std::string* into[3] = {nullptr, &r.out, &r.err};
  size_t written = 0;
  if (input.empty()) {
    ::close(fds[0]);
    fds[0] = -1;
  } else {
    ::fcntl(fds[0], F_SETFL, ::fcntl(fds[0], F_GETFL) | O_NONBLOCK);
  }
  while (fds[1] >= 0 || fds[2] >= 0) {
    pollfd polled[3];
    for (int i = 0; i < 3; ++i)
      polled[i] = {fds[i], static_cast<short>(i == 0 ? POLLOUT : POLLIN), 0};
    if (::poll(polled, 3, -1) < 0) {
      if (errno == EINTR) continue;
      fail("poll");
    }
    if (fds[0] >= 0 && polled[0].revents != 0) {
      const ssize_t n = ::write(fds[0], input.data() + written, input.size() - written);
      if (n > 0) written += static_cast<size_t>(n);
      if ((n < 0 && errno != EAGAIN && errno != EINTR) || written == input.size()) {
        ::close(fds[0]);
        fds[0] = -1;
      }
    }
    for (int i = 1; i < 3; ++i) {
      if (fds[i] < 0 || polled[i].revents == 0) continue;
      char chunk[4096];
      const ssize_t n = ::read(fds[i], chunk, sizeof chunk);
      if (n < 0 && errno == EINTR) continue;
      if (n > 0) {
        into[i]->append(chunk, static_cast<size_t>(n));
      } else {
        ::close(fds[i]);
        fds[i] = -1;
      }
    }
  }
  close_fd(fds[0]);

  int wait_status = 0;
  while (::waitpid(pid, &wait_status, 0) < 0) {
    if (errno != EINTR) fail("waitpid");
  }
  if (WIFEXITED(wait_status)) {
    r.status = WEXITSTATUS(wait_status);
  } else {
    r.status = -1;
    r.err += "nibunhou_runs: the run was ended by signal " +
             std::to_string(WIFSIGNALED(wait_status) ? WTERMSIG(wait_status) : 0) + "\n";
  }
  return r;
}

}  // namespace

// NOLINTNEXTLINE(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp): the linker's name
extern "C" int __wrap_main(int argc, char** /*argv*/) {
  if (argc > 1) fail("usage: nibunhou_runs");
  // A child that stops reading its input early must not end this process with SIGPIPE.
  ::signal(SIGPIPE, SIG_IGN);
  translate_ahead();
  Input input;
  std::string stream;
  while (input.next(&stream)) {
    const Run r = run(stream);
    write_all(1, std::to_string(r.status) + " " + std::to_string(r.out.size()) + " " +
                     std::to_string(r.err.size()) + "\n" + r.out + r.err);
  }
  return 0;
}
