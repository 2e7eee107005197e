// The program as its users meet it: the built binary, real standard input, the exact bytes of
// standard output and the exit status. The texts are those of the tests' table of them
// (program_texts.txt), the outcome runs those of the table of them (outcomes.txt).
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "child_process.h"
#include "outcomes.h"
#include "program_texts.h"

namespace {

using program_texts::text;
using std::chrono::milliseconds;

const std::string kLeft = text("left_prompt");
const std::string kRight = text("right_prompt");
const std::string kClosing = text("closing_prompt");
const std::string kRangeError = text("range_error");
const std::string kNotANumber = text("not_a_number");
const std::string kNotConverged = text("not_converged");

// The root's line, with the root as the program prints it.
std::string root(const char* printed) { return text("root", printed); }

// The whole output of a run: both prompts, the outcome, the closing prompt and its echo.
std::string dialogue(const std::string& outcome, const std::string& word) {
  return kLeft + kRight + outcome + kClosing + text("echo", word);
}

struct Case {
  std::string name;
  std::string input;
  std::string output;
  int status;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// The whole output of a run of the outcome table.
std::string dialogue(const outcomes::Outcome& run) {
  return dialogue(outcomes::outcome_text(run), run.word);
}

// A case's name, or a run's, as the test's.
template <typename Param>
std::string case_name(const testing::TestParamInfo<Param>& info) {
  return info.param.name;
}

// The program under test: the native build, or another build of it named by NIBUNHOU_PROGRAM
// and started by NIBUNHOU_RUNNER (a cross build under qemu-user, the Windows build under wine).
std::vector<std::string> program() { return child::under_test(NIBUNHOU_BIN, "NIBUNHOU_PROGRAM"); }

// Windows writes text streams with CR LF line ends: under NIBUNHOU_CRLF=1 every newline the
// program writes is expected as CR LF, and nothing else changes.
std::string platform_text(const std::string& bytes) {
  const char* crlf = std::getenv("NIBUNHOU_CRLF");
  if (crlf == nullptr || std::string(crlf) != "1") return bytes;
  std::string converted;
  for (char c : bytes) {
    if (c == '\n') converted += '\r';
    converted += c;
  }
  return converted;
}

child::Result run_program(const std::string& input, const child::Options& options = {}) {
  return child::run(program(), input, options);
}

// ---------------------------------------------------------------------------------------------

class Dialogue : public testing::TestWithParam<Case> {};

TEST_P(Dialogue, WritesExactlyTheseBytesAndExitsWithThisStatus) {
  const Case& c = GetParam();
  const child::Result r = run_program(c.input);
  ASSERT_FALSE(r.timed_out);
  EXPECT_EQ(r.out, platform_text(c.output));
  EXPECT_EQ(r.exit_code, c.status);
  EXPECT_EQ(r.err, "") << "the program writes to standard output only";
}

// Every outcome: the runs of the outcome table.
std::vector<Case> outcome_runs() {
  std::vector<Case> cases;
  std::transform(outcomes::all().begin(), outcomes::all().end(), std::back_inserter(cases),
                 [](const outcomes::Outcome& run) {
                   return Case{run.name, run.input, dialogue(run), run.status};
                 });
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Outcomes, Dialogue, testing::ValuesIn(outcome_runs()), case_name<Case>);

INSTANTIATE_TEST_SUITE_P(
    ClosingPrompt, Dialogue,
    testing::Values(
        Case{"EchoesTheWord", "0\n5\nabc\n", dialogue(root("4.119828"), "abc"), 0},
        Case{"WaitsThroughEmptyLines", "0\n5\n\n\n   \n\nabc\n", dialogue(root("4.119828"), "abc"),
             0},
        Case{"EchoesOnlyTheFirstOfTwoWords", "0\n5\nab cd\n", dialogue(root("4.119828"), "ab"), 0},
        Case{"EndOfInputInsteadOfAWord", "0\n5\n", dialogue(root("4.119828"), ""), 0},
        Case{"EndOfInputWithoutAnyNewline", "0 5", dialogue(root("4.119828"), ""), 0},
        Case{"KeepsTheFirst99CharactersOfALongWord", "0\n5\n" + std::string(150, 'w') + "\n",
             dialogue(root("4.119828"), std::string(99, 'w')), 0},
        Case{"TakesAWordLeftOnTheLineOfTheEnds", "0 5 q\n", dialogue(root("4.119828"), "q"), 0},
        Case{"TakesAWordLeftAfterARangeError", "0 1 again\n", dialogue(kRangeError, "again"), 0},
        Case{"TakesAWordLeftAfterTheIterationLimit", "nan 5 x y\n", dialogue(kNotConverged, "x"),
             1}),
    case_name<Case>);

INSTANTIATE_TEST_SUITE_P(
    UnreadableNumber, Dialogue,
    testing::Values(
        // The word that fails both reads stays in the input for the closing prompt.
        Case{"WordForTheLeftEnd", "abc\n", dialogue(kNotANumber, "abc"), 2},
        Case{"WordForTheRightEnd", "0\nabc\n", dialogue(kNotANumber, "abc"), 2},
        Case{"TrailingLettersAfterANumber", "5abc\n", dialogue(kNotANumber, "abc"), 2},
        Case{"EndOfInputAtTheLeftPrompt", "", dialogue(kNotANumber, ""), 2},
        Case{"EndOfInputAtTheRightPrompt", "5\n", dialogue(kNotANumber, ""), 2},
        Case{"OnlyWhiteSpace", "\n\n  \n", dialogue(kNotANumber, ""), 2}),
    case_name<Case>);

// ---------------------------------------------------------------------------------------------
// The exact-root messages, which the real polynomial never reaches: the same dialogue linked
// against a stand-in f = (x - 1)^2 (x - 2), zero at exactly 1 (a negative zero) and 2.

class ExactRoot : public testing::TestWithParam<Case> {};

TEST_P(ExactRoot, WritesExactlyTheseBytesAndExitsWithThisStatus) {
  const Case& c = GetParam();
  const child::Result r = child::run({NIBUNHOU_EXACT_ROOTS_BIN}, c.input);
  ASSERT_FALSE(r.timed_out);
  EXPECT_EQ(r.out, c.output);
  EXPECT_EQ(r.exit_code, c.status);
}

// The exact root's lines, with the root as the program prints it.
std::string at_left(const char* printed) { return text("root_at_left", printed); }
std::string at_right(const char* printed) { return text("root_at_right", printed); }
std::string at_midpoint(const char* printed) { return text("root_at_midpoint", printed); }

INSTANTIATE_TEST_SUITE_P(
    StandInPolynomial, ExactRoot,
    testing::Values(
        // f(1) is a negative zero, which counts as zero.
        Case{"AtTheLeftEnd", "1 5 q", dialogue(at_left("1.000000"), "q"), 0},
        Case{"AtTheRightEnd", "0 1 q", dialogue(at_right("1.000000"), "q"), 0},
        Case{"AtTheFirstMidpoint", "0 4 q", dialogue(at_midpoint("2.000000"), "q"), 0},
        Case{"AtALaterMidpoint", "1.5 5.5 q", dialogue(at_midpoint("2.000000"), "q"), 0},
        // Order of the tests: left beats right, right beats midpoint, midpoint beats the range
        // error (f is negative at both 0.5 and 1.5).
        Case{"LeftBeatsRight", "2 1 q", dialogue(at_left("2.000000"), "q"), 0},
        Case{"RightBeatsMidpoint", "0 2 q", dialogue(at_right("2.000000"), "q"), 0},
        Case{"MidpointBeatsRangeError", "0.5 1.5 q", dialogue(at_midpoint("1.000000"), "q"), 0}),
    case_name<Case>);

// ---------------------------------------------------------------------------------------------
// How many iterations each run of the outcome table takes, seen through the evaluations of f in
// the traced build: the two ends once each, then one midpoint per iteration, of which each
// halves the interval but the one that ends in the range error.

class IterationCount : public testing::TestWithParam<outcomes::Outcome> {};

TEST_P(IterationCount, EvaluatesTheEndsAndOneMidpointPerIteration) {
  const outcomes::Outcome& run = GetParam();
  const child::Result r = child::run({NIBUNHOU_TRACED_BIN}, run.input);
  ASSERT_FALSE(r.timed_out);
  EXPECT_EQ(r.out, dialogue(run)) << "the traced build is the program";
  EXPECT_EQ(r.exit_code, run.status);
  long calls = -1;
  ASSERT_EQ(std::sscanf(r.err.c_str(), "f evaluated %ld times", &calls), 1) << r.err;
  const int without_halving = run.outcome == "range_error" ? 1 : 0;
  EXPECT_EQ(calls, 2 + run.halvings + without_halving);
}

INSTANTIATE_TEST_SUITE_P(Traced, IterationCount, testing::ValuesIn(outcomes::all()),
                         case_name<outcomes::Outcome>);

// ---------------------------------------------------------------------------------------------

// Driven through pipes as another program would, the outcome table's typical run a line at a
// time: each prompt arrives before it must be answered, and Enter alone does not end the closing
// prompt.
TEST(Driven, AnswersEachPromptAfterSeeingIt) {
  const outcomes::Outcome& run = outcomes::named("Typical");
  std::vector<std::string> lines;  // the left end, the right end, the word
  for (size_t begin = 0, end = 0; begin < run.input.size(); begin = end + 1) {
    end = run.input.find('\n', begin);
    ASSERT_NE(end, std::string::npos) << "the typical run's input ends with its newline";
    lines.push_back(run.input.substr(begin, end + 1 - begin));
  }
  ASSERT_EQ(lines.size(), 3U) << "the typical run's input is the two ends and the word";
  const milliseconds limit(10000);
  const auto shown = platform_text;
  child::Process p(program());
  ASSERT_TRUE(p.wait_for_output(shown(kLeft), limit)) << p.out();
  EXPECT_EQ(p.out(), shown(kLeft));
  p.send(lines[0]);
  ASSERT_TRUE(p.wait_for_output(shown(kRight), limit)) << p.out();
  EXPECT_EQ(p.out(), shown(kLeft + kRight));
  p.send(lines[1]);
  ASSERT_TRUE(p.wait_for_output(shown(kClosing), limit)) << p.out();
  EXPECT_EQ(p.out(), shown(kLeft + kRight + outcomes::outcome_text(run) + kClosing));

  p.send("\n\n");
  const std::string echo = program_texts::around_value("echo").first;
  EXPECT_FALSE(p.wait_for_output(echo, milliseconds(300))) << "Enter alone ended the prompt";
  EXPECT_TRUE(p.running());

  p.send(lines[2]);
  const child::Result r = p.finish(limit);
  ASSERT_FALSE(r.timed_out);
  EXPECT_EQ(r.out, shown(dialogue(run)));
  EXPECT_EQ(r.exit_code, run.status);
}

// Output that cannot be written is never reported as success, whatever the outcome: a full
// device, or a pipe whose reader has gone (nibunhou | true), which ends the run with status 2
// and not with SIGPIPE.
TEST(UnwritableOutput, EndsWithStatusTwo) {
  child::Options to_full;
  to_full.stdout_path = "/dev/full";
  child::Options to_closed_pipe;
  to_closed_pipe.stdout_closed_pipe = true;
  for (const child::Options& options : {to_full, to_closed_pipe}) {
    for (const char* input : {"0 5 q\n", "0 1 q\n", "nan 5 q\n", "abc\n"}) {
      const child::Result r = run_program(input, options);
      ASSERT_FALSE(r.timed_out);
      const char* to = options.stdout_closed_pipe ? "a closed pipe" : options.stdout_path.c_str();
      EXPECT_EQ(r.signal, 0) << "to " << to << ", input: " << input;
      EXPECT_EQ(r.exit_code, 2) << "to " << to << ", input: " << input;
      EXPECT_EQ(r.err, "");
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Output lost on the way is not reported as success, even when the last write goes through.
// Standard output is a non-blocking pipe (as a parent that made it so hands it down), full when
// the first prompt is flushed: that write fails with EAGAIN, and the C library drops the prompt.
// The pipe is emptied while the program waits for the rest of the left end, and everything after
// it reaches the reader, the last write included; the run, a typical one, still ends with 2.

// Reads fd until it has given `size` bytes or its output ends, waiting at most 10 s for each read.
std::string read_from(int fd, size_t size) {
  std::string text;
  char buffer[4096];
  while (text.size() < size) {
    pollfd ready = {fd, POLLIN, 0};
    if (::poll(&ready, 1, 10000) != 1) break;
    const ssize_t n = ::read(fd, buffer, std::min(sizeof buffer, size - text.size()));
    if (n <= 0) break;
    text.append(buffer, static_cast<size_t>(n));
  }
  return text;
}

// The pipes and the child, closed and ended whichever way the test ends.
class LostOutput : public testing::Test {
 protected:
  void TearDown() override {
    for (const int fd : {in_[0], in_[1], out_[0], out_[1]}) {
      if (fd >= 0) ::close(fd);
    }
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
  }
  static void close_fd(int& fd) {
    ::close(fd);
    fd = -1;
  }

  int in_[2] = {-1, -1};
  int out_[2] = {-1, -1};
  pid_t pid_ = -1;
};

TEST_F(LostOutput, AnEarlierWriteThatFailedEndsTheRunWithStatusTwo) {
  ::signal(SIGPIPE, SIG_IGN);
  ASSERT_EQ(::pipe2(in_, O_CLOEXEC), 0);
  ASSERT_EQ(::pipe2(out_, O_CLOEXEC), 0);
  ASSERT_EQ(::fcntl(out_[1], F_SETFL, ::fcntl(out_[1], F_GETFL) | O_NONBLOCK), 0);
  // Full to the last byte: a page at a time, then a byte at a time.
  const std::string page(4096, '#');
  size_t filled = 0;
  for (const size_t size : {page.size(), size_t{1}}) {
    ssize_t n = 0;
    while ((n = ::write(out_[1], page.data(), size)) > 0) filled += static_cast<size_t>(n);
    ASSERT_EQ(errno, EAGAIN);
  }
  // The left end, and nothing after it yet.
  ASSERT_EQ(::write(in_[1], "0", 1), 1);

  const std::vector<std::string> argv = program();
  const std::vector<char*> args = child::c_strings(argv);
  posix_spawn_file_actions_t actions;
  ::posix_spawn_file_actions_init(&actions);
  ::posix_spawn_file_actions_adddup2(&actions, in_[0], 0);
  ::posix_spawn_file_actions_adddup2(&actions, out_[1], 1);
  const int started = ::posix_spawnp(&pid_, args[0], &actions, nullptr, args.data(), environ);
  ::posix_spawn_file_actions_destroy(&actions);
  ASSERT_EQ(started, 0);
  close_fd(in_[0]);
  close_fd(out_[1]);

  // Once the "0" is taken, the first prompt has been flushed, and the program waits for what
  // follows the number.
  int unread = 1;
  for (int waited = 0; unread > 0 && waited < 10000; ++waited) {
    ASSERT_EQ(::ioctl(in_[1], FIONREAD, &unread), 0);
    if (unread > 0) std::this_thread::sleep_for(milliseconds(1));
  }
  ASSERT_EQ(unread, 0) << "the program did not read the left end";
  // Nothing of the program's came through: the pipe holds the filler alone.
  EXPECT_EQ(read_from(out_[0], filled), std::string(filled, '#'));

  const std::string rest = " 5 q\n";
  ASSERT_EQ(::write(in_[1], rest.data(), rest.size()), static_cast<ssize_t>(rest.size()));
  close_fd(in_[1]);
  EXPECT_EQ(read_from(out_[0], SIZE_MAX), kRight + root("4.119828") + kClosing + text("echo", "q"));
  int status = 0;
  ASSERT_EQ(::waitpid(pid_, &status, 0), pid_);
  pid_ = -1;
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 2);
}

}  // namespace
