// The plot pipe against a recording stand-in for gnuplot's front end, against front ends that
// end at once, and against the real gnuplot behind our own front end; and the nibunhou-plot
// command, which reports what the pipe met.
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
#include <iterator>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "child_process.h"
#include "nibunhou.h"
#include "program_texts.h"

namespace {

namespace fs = std::filesystem;

const std::string kPlotCommand = program_texts::text("plot_command");

std::string slurp(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write_script(const fs::path& file, const std::string& text) {
  std::ofstream(file, std::ios::binary) << text;
  fs::permissions(file, fs::perms::owner_all);
}

// A stand-in pgnuplot that records in the folder RECORD names its arguments, the signals it was
// started with ignored (the mask of /proc/PID/status) and its input, takes its time, and leaves a
// marker as the last thing it does; its tools by their full names, for a PATH without the usual
// folders.
const char kRecorder[] =
    "#!/bin/sh\n"
    "printf '%s\\n' \"$#\" \"$@\" > \"$RECORD/args\"\n"
    "/bin/sed -n 's/^SigIgn:[[:space:]]*//p' /proc/$$/status > \"$RECORD/ignored\"\n"
    "/bin/cat > \"$RECORD/input\"\n"
    "/bin/sleep 1\n"
    ": > \"$RECORD/done\"\n";

// What the recorder in RECORD shows of a drawing: it was given the one argument -persist and
// exactly the plot command, and it had ended before the call did.
void expect_drawn(const fs::path& record) {
  EXPECT_TRUE(fs::exists(record / "done")) << "ended before the plotting program did";
  EXPECT_EQ(slurp(record / "args"), "1\n-persist\n");
  EXPECT_EQ(slurp(record / "input"), kPlotCommand);
}

// A scratch folder, put first on PATH, and the environment restored afterwards.
class PlotPipe : public testing::Test {
 protected:
  void SetUp() override {
    char name[] = "/tmp/nibunhou-plot-XXXXXX";
    ASSERT_NE(::mkdtemp(name), nullptr);
    dir_ = name;
    for (const char* var : {"PATH", "HOME", "GNUTERM", "RECORD"}) {
      const char* value = std::getenv(var);
      saved_.emplace_back(var, value ? std::optional<std::string>(value) : std::nullopt);
    }
    ::unsetenv("GNUTERM");
  }
  void TearDown() override {
    for (const auto& [var, value] : saved_) {
      if (value) {
        ::setenv(var.c_str(), value->c_str(), 1);
      } else {
        ::unsetenv(var.c_str());
      }
    }
    fs::remove_all(dir_);
  }
  static void first_on_path(const fs::path& folder) {
    const char* path = std::getenv("PATH");
    ::setenv("PATH", (folder.string() + ":" + (path ? path : "/usr/bin:/bin")).c_str(), 1);
  }
  // The recorder, first on PATH.
  void put_recording_stand_in() {
    fs::create_directory(dir_ / "bin");
    write_script(dir_ / "bin" / "pgnuplot", kRecorder);
    first_on_path(dir_ / "bin");
    ::setenv("RECORD", dir_.c_str(), 1);
  }

  fs::path dir_;
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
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

bool on_path(const char* program) {
  const char* path = std::getenv("PATH");
  std::string rest = path ? path : "";
  for (size_t start = 0;;) {
    const size_t end = rest.find(':', start);
    const fs::path candidate = fs::path(rest.substr(start, end - start)) / program;
    if (::access(candidate.c_str(), X_OK) == 0) return true;
    if (end == std::string::npos) return false;
    start = end + 1;
  }
}

// The real gnuplot, started through our own front end, draws the polynomial into a PNG file.
// The terminal and the output file are set in gnuplot's start-up file, which it reads before
// the plot command arrives. The picture must be the very one gnuplot draws when it is given the
// polynomial directly.
TEST_F(PlotPipe, RealGnuplotDrawsThePolynomial) {
  if (!on_path("gnuplot")) {
    const char* ci = std::getenv("CI");
    if (ci != nullptr && std::strcmp(ci, "true") == 0) FAIL() << "gnuplot is missing in CI";
    GTEST_SKIP() << "gnuplot is not installed (Debian package gnuplot-nox)";
  }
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
      child::run({"gnuplot", "-e", "set output '" + reference.string() + "'", "-"}, kPlotCommand);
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

// The nibunhou-plot command as its users meet it (NIBUNHOU_PLOT_PROGRAM may name another build
// of it, run by NIBUNHOU_RUNNER). It is copied into a scratch folder of its own, so that what
// lies beside it is what each case puts there; so is the build whose writes can be held back.
class PlotCommand : public PlotPipe {
 protected:
  void SetUp() override {
    PlotPipe::SetUp();
    fs::create_directory(dir_ / "bin");
    fs::create_directory(dir_ / "beside");
    argv_ = child::under_test(NIBUNHOU_PLOT_BIN, "NIBUNHOU_PLOT_PROGRAM");
    fs::copy_file(argv_.back(), dir_ / "beside" / "nibunhou-plot");
    argv_.back() = (dir_ / "beside" / "nibunhou-plot").string();
    fs::copy_file(NIBUNHOU_PLOT_LATE_BIN, dir_ / "beside" / "nibunhou-plot-late");
  }
  // Runs the command with PATH holding only the scratch bin folder; LATE: the build whose writes
  // wait until the front end has ended.
  child::Result run(bool late = false) {
    const std::vector<std::string> argv =
        late ? std::vector<std::string>{(dir_ / "beside" / "nibunhou-plot-late").string()} : argv_;
    std::vector<std::string> env = {"PATH=" + (dir_ / "bin").string(), "RECORD=" + dir_.string()};
    if (late) env.emplace_back("NIBUNHOU_WRITE_LATE=1");
    child::Options options;
    options.env = env;
    return child::run(argv, "", options);
  }

  std::vector<std::string> argv_;
};

// Standard error may be a pipe that nobody reads: the one line is lost then, and the command still
// ends with 1, not by SIGPIPE; with no pgnuplot anywhere, and with one that fails.
TEST_F(PlotCommand, WithStandardErrorAClosedPipeEndsWithOneNotByASignal) {
  for (const bool with_front_end : {false, true}) {
    SCOPED_TRACE(with_front_end ? "a pgnuplot that exits with 3" : "no pgnuplot");
    if (with_front_end) write_script(dir_ / "bin" / "pgnuplot", "#!/bin/sh\nexit 3\n");
    child::Options options;
    options.env = {"PATH=" + (dir_ / "bin").string()};
    options.stderr_closed_pipe = true;
    const child::Result r = child::run(argv_, "", options);
    ASSERT_FALSE(r.timed_out);
    EXPECT_EQ(r.signal, 0);
    EXPECT_EQ(r.exit_code, 1);
  }
}

std::string last_line(const std::string& text) {
  const size_t start = text.size() < 2 ? std::string::npos : text.rfind('\n', text.size() - 2);
  return start == std::string::npos ? text : text.substr(start + 1);
}

// pgnuplot beside the command but not on PATH (as where the zip or an archive is unpacked):
// the command finds it there and draws.
TEST_F(PlotCommand, FindsThePgnuplotBesideItWhenPathHasNone) {
  write_script(dir_ / "beside" / "pgnuplot", kRecorder);
  const child::Result r = run();
  EXPECT_EQ(r.signal, 0);
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out, "");
  expect_drawn(dir_);
}

// The pgnuplot on PATH comes first; the one beside the command is left alone.
TEST_F(PlotCommand, TakesThePgnuplotOnPathFirst) {
  write_script(dir_ / "bin" / "pgnuplot", kRecorder);
  write_script(dir_ / "beside" / "pgnuplot", "#!/bin/sh\nexit 9\n");
  const child::Result r = run();
  EXPECT_EQ(r.exit_code, 0) << r.err;
  expect_drawn(dir_);
}

// Every way the front end can fail: the command says so in exactly one line of its own on
// standard error, after whatever the shell or the front end wrote, and exits with 1, never by a
// signal: in each of 40 runs as they come, and, where the front end ends without reading, in 3
// runs with the write held back until it has ended.
struct Failure {
  const char* name;
  const char* script;  // the pgnuplot on PATH; nullptr: none anywhere
  const char* line;    // the command's own line
  bool alone;          // nothing else is written to standard error
  bool raced;          // as it comes, the plot command may also reach it: the line differs
  bool ends_at_once;   // without reading: the write can be held back until it has ended
};
const char kNotFound[] =
    "nibunhou-plot: pgnuplot -persist failed with exit status 127 (a command was not found: is "
    "gnuplot installed, and on PATH?)\n";
const Failure kFailures[] = {
    {"NoPgnuplot", nullptr,
     "nibunhou-plot: cannot start pgnuplot: it is neither on PATH nor beside nibunhou-plot\n", true,
     false, true},
    {"ExitsThreeAtOnce", "#!/bin/sh\nexit 3\n",
     "nibunhou-plot: pgnuplot -persist failed with exit status 3\n", true, false, true},
    {"InterpreterMissing", "#!/nonexistent/interpreter\n", kNotFound, false, false, true},
    {"GnuplotMissing", "#!/bin/sh\nexec gnuplot-that-is-not-there \"$@\"\n", kNotFound, false,
     false, true},
    {"ReadsThenFails", "#!/bin/sh\n/bin/cat > /dev/null\necho 'gnuplot: no terminal' >&2\nexit 1\n",
     "nibunhou-plot: pgnuplot -persist failed with exit status 1\n", false, false, false},
    // Exits with 0 but never read the command: the command says so when the write failed.
    {"ExitsZeroAtOnce", "#!/bin/sh\nexit 0\n",
     "nibunhou-plot: pgnuplot -persist ended before it read the plot command: Broken pipe\n", true,
     true, true},
};

void PrintTo(const Failure& failure, std::ostream* os) { *os << failure.name; }
std::string failure_name(const testing::TestParamInfo<Failure>& info) { return info.param.name; }

class PlotCommandFailure : public PlotCommand, public testing::WithParamInterface<Failure> {};

TEST_P(PlotCommandFailure, SaysSoInOneLineAndExitsWithOne) {
  const Failure& failure = GetParam();
  if (failure.script != nullptr) write_script(dir_ / "bin" / "pgnuplot", failure.script);
  for (int i = 0; i < (failure.ends_at_once ? 43 : 40); ++i) {
    const bool late = i >= 40;
    const child::Result r = run(late);
    SCOPED_TRACE((late ? "held back, run " : "run ") + std::to_string(i) + ":\n" + r.err);
    ASSERT_EQ(r.signal, 0) << "killed by signal " << r.signal;
    ASSERT_EQ(r.out, "");
    if (failure.raced && !late && r.exit_code == 0 && r.err.empty()) continue;
    ASSERT_EQ(r.exit_code, 1);
    ASSERT_EQ(last_line(r.err), failure.line);
    if (failure.alone) {
      ASSERT_EQ(r.err, failure.line);
    }
    size_t own = 0;
    for (size_t at = r.err.find("nibunhou-plot:"); at != std::string::npos;
         at = r.err.find("nibunhou-plot:", at + 1)) {
      ++own;
    }
    ASSERT_EQ(own, 1u);
  }
}

INSTANTIATE_TEST_SUITE_P(Plot, PlotCommandFailure, testing::ValuesIn(kFailures), failure_name);

// Started with SIGCHLD ignored, which a program keeps through exec (here from env), the command
// has its plotting program reaped by the system: pclose waits for it to end and then finds no
// status to report. The plot command has reached pgnuplot, and the command says in its one line
// that it cannot tell how pgnuplot ended, and exits with 1.
TEST_F(PlotCommand, WithSigchldIgnoredSaysItCannotLearnHowPgnuplotEnded) {
  write_script(dir_ / "bin" / "pgnuplot", kRecorder);
  std::vector<std::string> argv = {"/usr/bin/env", "--ignore-signal=CHLD"};
  argv.insert(argv.end(), argv_.begin(), argv_.end());
  child::Options options;
  options.env = {"PATH=" + (dir_ / "bin").string(), "RECORD=" + dir_.string()};
  const child::Result r = child::run(argv, "", options);
  ASSERT_FALSE(r.timed_out);
  EXPECT_EQ(r.signal, 0);
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.err, "nibunhou-plot: cannot learn how pgnuplot -persist ended: " +
                       std::string(std::strerror(ECHILD)) + "\n");
  EXPECT_EQ(r.out, "");
  expect_drawn(dir_);
}

// The real gnuplot behind the real front end, as the manual page tells: with GNUTERM naming a
// file terminal it writes the picture to the command's standard output, and the command exits
// with 0; with a terminal that gnuplot does not know, gnuplot fails, and so does the command.
class RealGnuplot : public PlotCommand {
 protected:
  void SetUp() override {
    PlotCommand::SetUp();
    if (!on_path("gnuplot")) {
      const char* ci = std::getenv("CI");
      if (ci != nullptr && std::strcmp(ci, "true") == 0) FAIL() << "gnuplot is missing in CI";
      GTEST_SKIP() << "gnuplot is not installed (Debian package gnuplot-nox)";
    }
    fs::copy_file(fs::path(PGNUPLOT_DIR) / "pgnuplot", dir_ / "beside" / "pgnuplot");
  }
  child::Result run_with(const std::string& gnuterm) {
    const char* path = std::getenv("PATH");
    child::Options options;
    options.env = {"GNUTERM=" + gnuterm, "HOME=" + dir_.string(),
                   std::string("PATH=") + (path ? path : "/usr/bin:/bin")};
    return child::run(argv_, "", options);
  }
};

TEST_F(RealGnuplot, WritesAPngToStandardOutputWithGnuterm) {
  const child::Result r = run_with("png size 800,500");
  EXPECT_EQ(r.signal, 0);
  ASSERT_EQ(r.exit_code, 0) << r.err;
  ASSERT_GE(r.out.size(), 24u) << "no PNG was written";
  EXPECT_EQ(r.out.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
  // 800 by 500, big-endian.
  EXPECT_EQ(r.out.substr(12, 12), std::string("IHDR\0\0\x03\x20\0\0\x01\xf4", 12));
  EXPECT_GT(r.out.size(), 3000u);
}

TEST_F(RealGnuplot, FailsInOneLineWhenGnuplotFails) {
  const child::Result r = run_with("no-such-terminal");
  EXPECT_EQ(r.signal, 0);
  EXPECT_EQ(r.exit_code, 1) << r.err;
  EXPECT_NE(r.err.find("unknown or ambiguous terminal"), std::string::npos) << r.err;
  EXPECT_EQ(last_line(r.err), "nibunhou-plot: pgnuplot -persist failed with exit status 1\n");
  EXPECT_EQ(r.out, "");
}

}  // namespace
