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

// The polynomial, term by term as f writes it, as a gnuplot plot command.
constexpr char kPlotCommand[] = "plot x*x*x*x*x-3*x*x*x*x-3*x*x*x-8*x*x+8*x-10\n";
static_assert(sizeof kPlotCommand - 1 == 46, "the plot command is 46 bytes, newline included");

}  // namespace

int gnuyobidasi() {
  std::FILE* pipe = paipu_hiraku("pgnuplot -persist");
  // Without a pipe there is nothing to write to or close.
  if (pipe == nullptr) {
    return 0;
  }
  std::fwrite(kPlotCommand, 1, sizeof kPlotCommand - 1, pipe);
  // Waits for the plotting program to end; what it reports is not ours to act on.
  paipu_tojiru(pipe);
  return 0;
}
