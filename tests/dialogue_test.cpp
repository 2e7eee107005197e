// The program as its users meet it: the built binary, real standard input, the exact bytes of
// standard output and the exit status. The texts are those of the tests' table of them
// (program-texts.txt).
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "child_process.h"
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
  const char* name;
  std::string input;
  std::string output;
  int status;
  // The outcome table's: how many halvings the run takes, which the traced build counts.
  int iterations = -1;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

std::string case_name(const testing::TestParamInfo<Case>& info) { return info.param.name; }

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

// Every outcome, with the number of halvings each run takes.
const Case kOutcomes[] = {
    {"Typical", "0\n5\nq\n", dialogue(root("4.119828"), "q"), 0, 23},
    {"Reversed", "5\n0\nq\n", dialogue(root("4.119828"), "q"), 0, 23},
    {"MinusTenToTen", "-10\n10\nq\n", dialogue(root("4.119828"), "q"), 0, 25},
    {"FourToFourAndAHalf", "4\n4.5\nq\n", dialogue(root("4.119828"), "q"), 0, 19},
    {"MinusToPlusAMillion", "-1e6\n1e6\nq\n", dialogue(root("4.119828"), "q"), 0, 41},
    // f is -inf and +inf at these ends; in plain double it would be NaN and never converge.
    {"MinusToPlus1e100", "-1e100\n1e100\nq\n", dialogue(root("4.119829"), "q"), 0, 354},
    // "A little more than a thousand", well inside the limit.
    {"NearlyTheWholeDoubleRange", "-1.7e308\n1.7e308\nq\n", dialogue(root("4.119828"), "q"), 0,
     1045},
    {"MinusFiveTo4_12", "-5\n4.12\nq\n", dialogue(root("4.119829"), "q"), 0, 24},
    // The width is tested only after a first halving.
    {"AlreadyNarrowerThanTheTolerance", "4.1198282\n4.1198283\nq\n",
     dialogue(root("4.119828"), "q"), 0, 1},
    // The range error comes in the first iteration.
    {"SameSignAtBothEnds", "0\n1\nq\n", dialogue(kRangeError, "q"), 0, 1},
    {"PlusInfinityAtBothEnds", "1e100\n2e100\nq\n", dialogue(kRangeError, "q"), 0, 1},
    {"EqualEnds", "4\n4\nq\n", dialogue(kRangeError, "q"), 0, 1},
    // A NaN or infinite end runs to the limit.
    {"NaNLeftEnd", "nan\n5\nq\n", dialogue(kNotConverged, "q"), 1, 2000},
    {"NaNRightEnd", "0\nnan\nq\n", dialogue(kNotConverged, "q"), 1, 2000},
    {"InfiniteLeftEnd", "inf\n0\nq\n", dialogue(kNotConverged, "q"), 1, 2000},
    {"InfiniteRightEnd", "0\n-inf\nq\n", dialogue(kNotConverged, "q"), 1, 2000},
    {"BothEndsInfinite", "-inf\ninf\nq\n", dialogue(kNotConverged, "q"), 1, 2000},
    {"NumberBeyondTheDoubleRange", "1e400\n0\nq\n", dialogue(kNotConverged, "q"), 1, 2000},
    {"HexFloatEnds", "0x0p0\n0x5p0\nq\n", dialogue(root("4.119828"), "q"), 0, 23}};

INSTANTIATE_TEST_SUITE_P(Outcomes, Dialogue, testing::ValuesIn(kOutcomes), case_name);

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
    case_name);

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
    case_name);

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
    case_name);

// ---------------------------------------------------------------------------------------------
// How many iterations each run of the outcome table takes, seen through the evaluations of f in
// the traced build: the two ends once each, then one midpoint per iteration.

class IterationCount : public testing::TestWithParam<Case> {};

TEST_P(IterationCount, EvaluatesTheEndsAndOneMidpointPerIteration) {
  const Case& c = GetParam();
  ASSERT_GE(c.iterations, 0) << "the outcome table gives every run's iterations";
  const child::Result r = child::run({NIBUNHOU_TRACED_BIN}, c.input);
  ASSERT_FALSE(r.timed_out);
  EXPECT_EQ(r.out, c.output) << "the traced build is the program";
  long calls = -1;
  ASSERT_EQ(std::sscanf(r.err.c_str(), "f evaluated %ld times", &calls), 1) << r.err;
  EXPECT_EQ(calls - 2, c.iterations);
}

INSTANTIATE_TEST_SUITE_P(Traced, IterationCount, testing::ValuesIn(kOutcomes), case_name);

// ---------------------------------------------------------------------------------------------

// Driven through pipes as another program would: each prompt arrives before it must be
// answered, and Enter alone does not end the closing prompt.
TEST(Driven, AnswersEachPromptAfterSeeingIt) {
  const milliseconds limit(10000);
  const auto shown = platform_text;
  child::Process p(program());
  ASSERT_TRUE(p.wait_for_output(shown(kLeft), limit)) << p.out();
  EXPECT_EQ(p.out(), shown(kLeft));
  p.send("0\n");
  ASSERT_TRUE(p.wait_for_output(shown(kRight), limit)) << p.out();
  EXPECT_EQ(p.out(), shown(kLeft + kRight));
  p.send("5\n");
  ASSERT_TRUE(p.wait_for_output(shown(kClosing), limit)) << p.out();
  EXPECT_EQ(p.out(), shown(kLeft + kRight + root("4.119828") + kClosing));

  p.send("\n\n");
  const std::string echo = program_texts::around_value("echo").first;
  EXPECT_FALSE(p.wait_for_output(echo, milliseconds(300))) << "Enter alone ended the prompt";
  EXPECT_TRUE(p.running());

  p.send("q\n");
  const child::Result r = p.finish(limit);
  ASSERT_FALSE(r.timed_out);
  EXPECT_EQ(r.out, shown(dialogue(root("4.119828"), "q")));
  EXPECT_EQ(r.exit_code, 0);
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

}  // namespace
