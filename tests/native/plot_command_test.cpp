// The nibunhou-plot command as its users meet it, the built program with real pipes: where it
// finds pgnuplot (on PATH first, then beside itself), what it says in its one line on standard
// error and its exit status for every way the front end can fail (its lines are those of the
// table tests/program_texts.txt), with standard error a pipe nobody reads and with SIGCHLD
// ignored; and the real gnuplot behind the real front end, as the manual page tells. The plot
// pipe within it, gnuyobidasi, is plot_pipe_test.cpp's.
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "child_process.h"
#include "plot_scratch.h"
#include "program_texts.h"

namespace {

namespace fs = std::filesystem;
using plot_scratch::expect_drawn;
using plot_scratch::write_script;
using program_texts::text;

// What begins each of the command's own lines: its name, as in the table's first line of it.
const std::string kOwnLine = [] {
  const std::string& line = text("plot_no_pgnuplot");
  return line.substr(0, line.find(':') + 1);
}();

// The nibunhou-plot command as its users meet it (NIBUNHOU_PLOT_PROGRAM may name another build
// of it, run by NIBUNHOU_RUNNER). It is copied into a scratch folder of its own, so that what
// lies beside it is what each case puts there; so is the build whose writes can be held back.
class PlotCommand : public plot_scratch::ScratchFolder {
 protected:
  void SetUp() override {
    ScratchFolder::SetUp();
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
  plot_scratch::put_recorder(dir_ / "beside" / "pgnuplot");
  const child::Result r = run();
  EXPECT_EQ(r.signal, 0);
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out, "");
  expect_drawn(dir_);
}

// The pgnuplot on PATH comes first; the one beside the command is left alone.
TEST_F(PlotCommand, TakesThePgnuplotOnPathFirst) {
  plot_scratch::put_recorder(dir_ / "bin" / "pgnuplot");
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
  std::string line;    // the command's own line
  bool alone;          // nothing else is written to standard error
  bool raced;          // as it comes, the plot command may also reach it: the line differs
  bool ends_at_once;   // without reading: the write can be held back until it has ended
};
const std::string kNotFound = text("plot_not_found", "127");
const Failure kFailures[] = {
    {"NoPgnuplot", nullptr, text("plot_no_pgnuplot"), true, false, true},
    {"ExitsThreeAtOnce", "#!/bin/sh\nexit 3\n", text("plot_failed", "3"), true, false, true},
    {"InterpreterMissing", "#!/nonexistent/interpreter\n", kNotFound, false, false, true},
    {"GnuplotMissing", "#!/bin/sh\nexec gnuplot-that-is-not-there \"$@\"\n", kNotFound, false,
     false, true},
    {"ReadsThenFails", "#!/bin/sh\n/bin/cat > /dev/null\necho 'gnuplot: no terminal' >&2\nexit 1\n",
     text("plot_failed", "1"), false, false, false},
    // Exits with 0 but never read the command: the command says so when the write failed.
    {"ExitsZeroAtOnce", "#!/bin/sh\nexit 0\n", text("plot_unread", std::strerror(EPIPE)), true,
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
    for (size_t at = r.err.find(kOwnLine); at != std::string::npos;
         at = r.err.find(kOwnLine, at + 1)) {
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
  plot_scratch::put_recorder(dir_ / "bin" / "pgnuplot");
  std::vector<std::string> argv = {"/usr/bin/env", "--ignore-signal=CHLD"};
  argv.insert(argv.end(), argv_.begin(), argv_.end());
  child::Options options;
  options.env = {"PATH=" + (dir_ / "bin").string(), "RECORD=" + dir_.string()};
  const child::Result r = child::run(argv, "", options);
  ASSERT_FALSE(r.timed_out);
  EXPECT_EQ(r.signal, 0);
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.err, text("plot_unknown_end", std::strerror(ECHILD)));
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
    NIBUNHOU_NEEDS_GNUPLOT();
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
  EXPECT_EQ(last_line(r.err), text("plot_failed", "1"));
  EXPECT_EQ(r.out, "");
}

}  // namespace
