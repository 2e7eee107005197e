#include <cerrno>
#include <csignal>
#include <cstdio>

#include "nibunhou.h"

namespace {

// Process pipes are _popen/_pclose on Windows and popen/pclose on POSIX systems. On Windows a
// pipe opened as "w" is a text stream that would turn the newline into CR LF, so it is opened as
// "wb" there: the bytes that reach gnuplot are the same on both.
std::FILE* paipu_hiraku(const char* command) {
#ifdef _WIN32
  return _popen(command, "wb");
#else
  return popen(command, "w");
#endif
}

int paipu_tojiru(std::FILE* pipe) {
#ifdef _WIN32
  return _pclose(pipe);
#else
  return pclose(pipe);
#endif
}

// A plotting program that ends without reading its input would make the write raise SIGPIPE,
// which ends the process. While the plot command is written and the pipe closed, SIGPIPE is
// ignored, so the write fails with EPIPE instead; the action it had before is restored after.
// Set only once the pipe is open: a child started with SIGPIPE ignored would keep it ignored.
// Windows has no SIGPIPE: there a write to a closed pipe fails with an error.
#if defined(SIGPIPE) && !defined(_WIN32)
using SigpipeAction = struct sigaction;

bool sigpipe_musi(SigpipeAction* old) {
  SigpipeAction ignore{};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  return sigaction(SIGPIPE, &ignore, old) == 0;
}

void sigpipe_modosu(const SigpipeAction* old) { sigaction(SIGPIPE, old, nullptr); }
#else
struct SigpipeAction {};

bool sigpipe_musi(SigpipeAction*) { return false; }

void sigpipe_modosu(const SigpipeAction*) {}
#endif

// The polynomial, term by term as f writes it, as a gnuplot plot command.
constexpr char kPlotCommand[] = "plot x*x*x*x*x-3*x*x*x*x-3*x*x*x-8*x*x+8*x-10\n";
static_assert(sizeof kPlotCommand - 1 == 46, "the plot command is 46 bytes, newline included");

GnuyobidasiKekka last_kekka;

}  // namespace

int gnuyobidasi() {
  last_kekka = GnuyobidasiKekka{};
  std::FILE* pipe = paipu_hiraku("pgnuplot -persist");
  // Without a pipe there is nothing to write to or close.
  if (pipe == nullptr) {
    last_kekka.open_error = errno;
    return 0;
  }
  last_kekka.started = true;
  SigpipeAction old_action{};
  const bool ignored = sigpipe_musi(&old_action);
  // One block of 46 bytes, sent by the flush; what the flush reports is the write's outcome.
  errno = 0;
  if (std::fwrite(kPlotCommand, 1, sizeof kPlotCommand - 1, pipe) != sizeof kPlotCommand - 1 ||
      std::fflush(pipe) != 0) {
    last_kekka.write_error = errno != 0 ? errno : EIO;
  }
  // Waits for the plotting program to end. Its status is kept for whoever asks
  // (gnuyobidasi_kekka); gnuyobidasi itself does not act on it.
  last_kekka.close_status = paipu_tojiru(pipe);
  if (last_kekka.close_status == -1) last_kekka.close_error = errno;
  if (ignored) sigpipe_modosu(&old_action);
  return 0;
}

GnuyobidasiKekka gnuyobidasi_kekka() { return last_kekka; }
