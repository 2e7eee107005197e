// The plot pipe, gnuyobidasi, called in this test's own process: against the recording stand-in
// for gnuplot's front end (it sends the plot command to pgnuplot -persist, with SIGPIPE at its
// default in the front end, and waits for it to end), without a file descriptor left for the
// pipe, against the real gnuplot behind our own front end (plot/pgnuplot), and against front ends
// that end at once, with its writes held back until they have ended (helpers/write_late.cpp).
// The nibunhou-plot command, which reports what the pipe met, is plot_command_test.cpp's.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "child_process.h"
#include "nibunhou.h"
#include "plot_scratch.h"
#include "program_texts.h"

namespace {

namespace fs = std::filesystem;
using plot_scratch::expect_drawn;
using plot_scratch::slurp;
using plot_scratch::write_script;

// The scratch folder, with what the calls in this process find on PATH put first.
class PlotPipe : public plot_scratch::ScratchFolder {
 protected:
  static void first_on_path(const fs::path& folder) {
    const char* path = std::getenv("PATH");
    ::setenv("PATH", (folder.string() + ":" + (path ? path : "/usr/bin:/bin")).c_str(), 1);
  }
  // The recorder, first on PATH.
  void put_recording_stand_in() {
    fs::create_directory(dir_ / "bin");
    plot_scratch::put_recorder(dir_ / "bin" / "pgnuplot");
    first_on_path(dir_ / "bin");
    ::setenv("RECORD", dir_.c_str(), 1);
  }
};

TEST_F(PlotPipe, SendsThePlotCommandToPgnuplotPersistAndWaitsForItToEnd) {
  put_recording_stand_in();
  // As in the program: SIGPIPE at its default when the call starts the front end.
  const auto old_action = ::signal(SIGPIPE, SIG_DFL);
  EXPECT_EQ(gnuyobidasi(), 0);
  ::signal(SIGPIPE, old_action);
  // The front end starts with SIGPIPE at its default too: the call ignores it only once the
  // pipe is open.
  const std::string ignored = slurp(dir_ / "ignored");
  ASSERT_FALSE(ignored.empty()) << "the stand-in recorded no signal mask";
  EXPECT_EQ(std::stoull(ignored, nullptr, 16) & (1ULL << (SIGPIPE - 1)), 0u)
      << "pgnuplot was started with SIGPIPE ignored";
  expect_drawn(dir_);
}

// With no file descriptor left for a pipe, the call neither writes nor closes anything, starts
// nothing, and still returns 0. Done in a child, whose limit on open files is set to leave room
// for one descriptor only.
TEST_F(PlotPipe, WithoutRoomForAPipeStartsNothingAndReturnsZero) {
  put_recording_stand_in();
  std::fflush(nullptr);
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    const int lowest_free = ::dup(0);
    ::close(lowest_free);
    rlimit saved{};
    if (::getrlimit(RLIMIT_NOFILE, &saved) != 0) ::_exit(10);
    rlimit limit = saved;
    limit.rlim_cur = static_cast<rlim_t>(lowest_free) + 1;
    if (::setrlimit(RLIMIT_NOFILE, &limit) != 0) ::_exit(10);
    int fds[2];
    if (::pipe(fds) == 0) ::_exit(11);  // the limit did not take away the pipe
    const int result = gnuyobidasi();
    // The limit lifted again for the way out, where a coverage or sanitizer build opens files.
    if (::setrlimit(RLIMIT_NOFILE, &saved) != 0) ::_exit(10);
    // exit, not _exit: a coverage build writes its counts on the way out.
    std::exit(result == 0 ? 0 : 12);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status)) << "the child died of signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_FALSE(fs::exists(dir_ / "args")) << "a plotting program was started";
}

// The real gnuplot, started through our own front end, draws the polynomial into a PNG file.
// The terminal and the output file are set in gnuplot's start-up file, which it reads before
// the plot command arrives. The picture must be the very one gnuplot draws when it is given the
// polynomial directly.
TEST_F(PlotPipe, RealGnuplotDrawsThePolynomial) {
  NIBUNHOU_NEEDS_GNUPLOT();
  const fs::path png = dir_ / "plot.png";
  std::ofstream(dir_ / ".gnuplot") << "set terminal png size 640,480\n"
                                   << "set output '" << png.string() << "'\n";
  ::setenv("HOME", dir_.c_str(), 1);
  first_on_path(PGNUPLOT_DIR);

  EXPECT_EQ(gnuyobidasi(), 0);

  const std::string picture = slurp(png);
  ASSERT_GE(picture.size(), 24u) << "no PNG was drawn";
  EXPECT_EQ(picture.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
  // The header chunk: width and height, big-endian, as the terminal was told.
  EXPECT_EQ(picture.substr(12, 12), std::string("IHDR\0\0\x02\x80\0\0\x01\xe0", 12));
  // An empty frame with its axes is about 2.3 kB; the curve and its key add to that.
  EXPECT_GT(picture.size(), 3000u);

  const fs::path reference = dir_ / "reference.png";
  const child::Result direct =
      child::run({"gnuplot", "-e", "set output '" + reference.string() + "'", "-"},
                 program_texts::text("plot_command"));
  ASSERT_EQ(direct.exit_code, 0) << direct.err;
  EXPECT_TRUE(picture == slurp(reference)) << "the picture is not the polynomial's plot";
}

// Front ends that end at once, without reading the plot command: one that exits with 0, one
// that exits with 3, one whose interpreter is missing and none on PATH (in these two the shell
// that starts it ends at once). Whether the plot command is written before they end is a race:
// each is run 40 times as it comes, and 5 times with the writes held back until the front end
// has ended (write_late.cpp), the case in which the write meets a pipe without a reader. The call
// must come back with 0 every time, never end the process by SIGPIPE, and leave SIGPIPE's action
// as it found it; what it met is the front end's exit status, and EPIPE when the write was late.
// Done in a child with SIGPIPE at its default, as in the program.
struct EarlyEnd {
  const char* name;
  const char* script;  // nullptr: no pgnuplot on PATH at all
  int exit_code;       // the status pclose reports
};
const EarlyEnd kEarlyEnds[] = {
    {"ExitsZero", "#!/bin/sh\nexit 0\n", 0},
    {"ExitsThree", "#!/bin/sh\nexit 3\n", 3},
    {"InterpreterMissing", "#!/nonexistent/interpreter\n", 127},
    {"NotOnPath", nullptr, 127},
};

void PrintTo(const EarlyEnd& end, std::ostream* os) { *os << end.name; }
std::string early_end_name(const testing::TestParamInfo<EarlyEnd>& info) { return info.param.name; }

class EarlyEndingFrontEnd : public PlotPipe, public testing::WithParamInterface<EarlyEnd> {};

void on_sigpipe(int /*signal*/) {}

// In the child: the runs, and the exit status that tells the parent what went wrong.
enum ChildFailure { kNotZero = 12, kActionLost = 13, kOutcome = 14, kNoEpipe = 15 };
int early_end_runs(int runs, bool late, int exit_code) {
  for (int run = 0; run < runs; ++run) {
    // The default action, and a handler of the caller's own: both are there after the call.
    for (const auto action : {SIG_DFL, on_sigpipe}) {
      ::signal(SIGPIPE, action);
      if (gnuyobidasi() != 0) return kNotZero;
      if (::signal(SIGPIPE, SIG_DFL) != action) return kActionLost;
      const GnuyobidasiKekka kekka = gnuyobidasi_kekka();
      if (!kekka.started || kekka.close_status == -1 || !WIFEXITED(kekka.close_status) ||
          WEXITSTATUS(kekka.close_status) != exit_code) {
        return kOutcome;
      }
      if (late && kekka.write_error != EPIPE) return kNoEpipe;
    }
  }
  return 0;
}

TEST_P(EarlyEndingFrontEnd, GnuyobidasiReturnsZeroAndIsNotKilledBySigpipe) {
  const EarlyEnd& end = GetParam();
  fs::create_directory(dir_ / "bin");
  if (end.script != nullptr) write_script(dir_ / "bin" / "pgnuplot", end.script);
  ::setenv("PATH", (dir_ / "bin").c_str(), 1);
  for (const bool late : {false, true}) {
    SCOPED_TRACE(late ? "writes held back" : "writes as they come");
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      if (late) ::setenv("NIBUNHOU_WRITE_LATE", "1", 1);
      std::exit(early_end_runs(late ? 5 : 40, late, end.exit_code));
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_FALSE(WIFSIGNALED(status)) << "the process was killed by signal " << WTERMSIG(status);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_NE(WEXITSTATUS(status), kNotZero) << "gnuyobidasi did not return 0";
    EXPECT_NE(WEXITSTATUS(status), kActionLost) << "SIGPIPE's action was not restored";
    EXPECT_NE(WEXITSTATUS(status), kOutcome) << "the outcome is not the front end's status";
    EXPECT_NE(WEXITSTATUS(status), kNoEpipe) << "the late write did not report EPIPE";
    EXPECT_EQ(WEXITSTATUS(status), 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Plot, EarlyEndingFrontEnd, testing::ValuesIn(kEarlyEnds), early_end_name);

}  // namespace
