// Thousands of generated standard-input streams, from a fixed seed, against the built program.
// Whatever the input, a run ends by itself with a status of 0, 1 or 2, writes both prompts, one
// outcome and the closing prompt with its echo, and says "not a number" exactly when an end
// could not be read. What the reads take from the stream is worked out with the C library's own
// scanf over the same bytes, so the expectations do not depend on the program's code; and for
// finite ends, whether the run must give the root or the range error, from the sign of f at both
// ends, worked out by the x87 unit.
#include <cctype>
#include <cinttypes>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "bits.h"
#include "child_process.h"
#include "program_texts.h"
#include "streams.h"
#include "three_reads.h"
#include "x87.h"

namespace {

using double_bits::bits_of;
using double_bits::double_of;
using program_texts::text;

using property_streams::kSeed;
using property_streams::kShards;
using property_streams::kStreamsPerShard;
using property_streams::printable;
using property_streams::Streams;

const std::string kPrompts = text("left_prompt") + text("right_prompt");
const std::string kClosing = text("closing_prompt");

// What the program's three reads take from `input` (three_reads.h): whether both ends were read,
// the two ends, and the word.
struct Reads {
  bool numbers = false;
  double left = 0, right = 0;
  std::string word;
};

// This test's own reads, with its C library.
Reads read_like_the_program(const std::string& input) {
  std::string copy = input;
  three_reads::Reads reads;
  if (!three_reads::read_like_the_program(copy.data(), copy.size(), &reads)) {
    throw std::runtime_error("cannot open a memory stream");
  }
  Reads r;
  r.numbers = reads.left_read && reads.right_read;
  r.left = reads.left;
  r.right = reads.right;
  r.word = reads.word;
  return r;
}

// Where the C library under test is not this test's own (musl, in the WebAssembly build), the
// environment variable NIBUNHOU_READS_PROGRAM names that build of tests/programs/reads.cpp, which
// makes the three reads with that library's scanf. A reads program is started once for all the
// streams it reads (by NIBUNHOU_RUNNER when that is set), and gets each stream as its length and
// its bytes.
class Reader {
 public:
  // This test's own reads, or those of the reads program NIBUNHOU_READS_PROGRAM names.
  Reader() {
    if (std::getenv("NIBUNHOU_READS_PROGRAM") != nullptr) {
      argv_ = child::under_test("", "NIBUNHOU_READS_PROGRAM");
    }
  }
  // The reads of the reads program `argv`.
  explicit Reader(std::vector<std::string> argv) : argv_(std::move(argv)) {}

  Reads operator()(const std::string& input) {
    if (argv_.empty()) return read_like_the_program(input);
    if (!program_) program_ = std::make_unique<child::Process>(argv_);
    program_->send(std::to_string(input.size()) + "\n" + input);
    const std::string end = "\n#" + std::to_string(++count_) + "\n";
    if (!program_->wait_for_output(end, std::chrono::milliseconds(20000))) {
      throw std::runtime_error("the reads program wrote \"" + program_->out() + "\"");
    }
    const std::string& out = program_->out();
    const size_t stop = out.find(end, begin_);
    const size_t end_of_line = out.find('\n', begin_);
    int left = 0;
    int right = 0;
    std::uint64_t left_bits = 0;
    std::uint64_t right_bits = 0;
    if (std::sscanf(out.c_str() + begin_, "%d %d %" SCNx64 " %" SCNx64, &left, &right, &left_bits,
                    &right_bits) != 4 ||
        end_of_line >= stop) {
      throw std::runtime_error("the reads program wrote \"" + out.substr(begin_) + "\"");
    }
    Reads reads;
    reads.numbers = left == 1 && right == 1;
    reads.left = double_of(left_bits);
    reads.right = double_of(right_bits);
    reads.word = out.substr(end_of_line + 1, stop - end_of_line - 1);
    begin_ = stop + end.size();
    return reads;
  }

 private:
  std::vector<std::string> argv_;
  std::unique_ptr<child::Process> program_;
  int count_ = 0;
  size_t begin_ = 0;
};

// The program's runs, one a stream: each a process of its own with the stream as its standard
// input. Where NIBUNHOU_RUNS_PROGRAM is set, it names a program that makes many runs of the
// program in one process, each with the stream as its input: runs of the program under test
// (NIBUNHOU_PROGRAM, its one argument, where that is set) as the browser page makes them
// (tests/wasm/runs.js), or runs of the program's own objects, each in a child forked for it
// (tests/programs/runs.cpp, for a target under qemu-user). That one is started once for all the
// streams of a shard (by NIBUNHOU_RUNNER when that is set), and gets each stream as its length
// and its bytes.
class Runs {
 public:
  // The runs of the environment's program, as above.
  Runs() = default;
  // The runs that the runs program `argv` makes.
  explicit Runs(std::vector<std::string> argv) : many_(true), runs_argv_(std::move(argv)) {}

  child::Result operator()(const std::string& input) {
    if (!many_) return child::run(program_, input);
    if (!runs_) {
      std::vector<std::string> argv = runs_argv_;
      if (argv.empty()) {
        argv = child::under_test("", "NIBUNHOU_RUNS_PROGRAM");
        const char* program = std::getenv("NIBUNHOU_PROGRAM");
        if (program != nullptr) argv.emplace_back(program);
      }
      runs_ = std::make_unique<child::Process>(argv);
    }
    runs_->send(std::to_string(input.size()) + "\n" + input);
    const auto limit = std::chrono::milliseconds(20000);
    const std::string& out = runs_->out();
    child::Result r;
    const auto failed = [&] {
      r.timed_out = true;
      r.err = "the runs program wrote \"" + out.substr(begin_) + "\"";
      return r;
    };
    size_t end_of_line = 0;
    while ((end_of_line = out.find('\n', begin_)) == std::string::npos) {
      if (!runs_->wait_for_size(out.size() + 1, limit)) return failed();
    }
    size_t out_size = 0;
    size_t err_size = 0;
    if (std::sscanf(out.c_str() + begin_, "%d %zu %zu", &r.exit_code, &out_size, &err_size) != 3 ||
        !runs_->wait_for_size(end_of_line + 1 + out_size + err_size, limit)) {
      return failed();
    }
    r.out = out.substr(end_of_line + 1, out_size);
    r.err = out.substr(end_of_line + 1 + out_size, err_size);
    begin_ = end_of_line + 1 + out_size + err_size;
    return r;
  }

 private:
  const bool many_ = std::getenv("NIBUNHOU_RUNS_PROGRAM") != nullptr;
  const std::vector<std::string> runs_argv_{};
  // The native build, or the one NIBUNHOU_PROGRAM names (a cross build under qemu-user).
  const std::vector<std::string> program_ = child::under_test(NIBUNHOU_BIN, "NIBUNHOU_PROGRAM");
  std::unique_ptr<child::Process> runs_;
  size_t begin_ = 0;
};

#ifdef NIBUNHOU_TEST_X87
// Whether the program must reject finite ends: f has the same sign at both, that is, the product
// of its values there, formed in the extended format by the x87 unit, is above zero. Otherwise
// the root lies between them and the search converges to it.
bool same_sign_at_both_ends(double left, double right) {
  const volatile X87 product = static_cast<X87>(x87_f(left)) * x87_f(right);
  return product > 0;
}
#endif

// Whether `line` is the root's line, with the root as "%f" prints it (digits, a point and six
// decimals); the root is then in `root`.
bool root_line(const std::string& line, double* root) {
  const auto [head, tail] = program_texts::around_value("root");
  if (line.size() <= head.size() + tail.size() || line.compare(0, head.size(), head) != 0 ||
      line.compare(line.size() - tail.size(), tail.size(), tail) != 0) {
    return false;
  }
  const std::string number = line.substr(head.size(), line.size() - head.size() - tail.size());
  const size_t point = number.find('.');
  if (point == 0 || point == std::string::npos || number.size() - point - 1 != 6) return false;
  for (size_t i = 0; i < number.size(); ++i) {
    if (i != point && std::isdigit(static_cast<unsigned char>(number[i])) == 0) return false;
  }
  *root = std::stod(number);
  return true;
}

class GeneratedInput : public testing::TestWithParam<int> {};

TEST_P(GeneratedInput, EveryRunEndsWithOneOutcomeAndTheClosingPrompt) {
#ifndef NIBUNHOU_TEST_X87
  GTEST_SKIP() << "skipped: this build has no x87 unit to work out the outcomes with";
#else
  Streams streams(kSeed + static_cast<unsigned>(GetParam()));
  Reader reads_of;
  Runs run;
  int seen[4] = {0, 0, 0, 0};  // not a number, not converged, a root, the range error
  for (int i = 0; i < kStreamsPerShard; ++i) {
    const std::string input = streams.next();
    SCOPED_TRACE("input \"" + printable(input) + "\"");
    const Reads reads = reads_of(input);
    const child::Result r = run(input);

    ASSERT_FALSE(r.timed_out) << r.err;
    ASSERT_EQ(r.signal, 0);
    ASSERT_EQ(r.err, "");
    const std::string ending = kClosing + text("echo", reads.word);
    ASSERT_GE(r.out.size(), kPrompts.size() + ending.size()) << printable(r.out);
    ASSERT_EQ(r.out.substr(0, kPrompts.size()), kPrompts);
    ASSERT_EQ(r.out.substr(r.out.size() - ending.size()), ending);
    const std::string outcome =
        r.out.substr(kPrompts.size(), r.out.size() - kPrompts.size() - ending.size());

    if (!reads.numbers) {
      ++seen[0];
      EXPECT_EQ(outcome, text("not_a_number"));
      EXPECT_EQ(r.exit_code, 2);
    } else if (!std::isfinite(reads.left) || !std::isfinite(reads.right)) {
      // Only an infinite or NaN end reaches the iteration limit.
      ++seen[1];
      EXPECT_EQ(outcome, text("not_converged"));
      EXPECT_EQ(r.exit_code, 1);
    } else if (same_sign_at_both_ends(reads.left, reads.right)) {
      ++seen[3];
      EXPECT_EQ(outcome, text("range_error"));
      EXPECT_EQ(r.exit_code, 0);
    } else {
      ++seen[2];
      // The polynomial has one real root, near 4.11982825; the result is the last midpoint,
      // within 10^-6 of it, and printed to six decimals.
      double printed = 0;
      ASSERT_TRUE(root_line(outcome, &printed)) << printable(outcome);
      EXPECT_NEAR(printed, 4.11982825, 1.5e-6) << printable(outcome);
      EXPECT_EQ(r.exit_code, 0);
    }
    if (HasFailure()) return;
  }
  // The streams reach every outcome, so that none of the checks above goes unused.
  std::printf("not a number %d, not converged %d, a root %d, range error %d\n", seen[0], seen[1],
              seen[2], seen[3]);
  for (int n : seen) EXPECT_GT(n, 0);
#endif
}

INSTANTIATE_TEST_SUITE_P(Shards, GeneratedInput, testing::Range(0, kShards));

// This build's reads program over the streams of every shard, against this test's own reads:
// with the same C library, it takes from each stream what the test takes, to the bit. So the
// expectations of the WebAssembly build's streams, which come from its reads program, are the
// ones this test would work out with that build's C library.
TEST(ReadsProgram, TakesFromEveryStreamWhatThisTestTakes) {
  Reader program({NIBUNHOU_READS_BIN});
  for (int shard = 0; shard < kShards; ++shard) {
    Streams streams(kSeed + static_cast<unsigned>(shard));
    for (int i = 0; i < kStreamsPerShard; ++i) {
      const std::string input = streams.next();
      SCOPED_TRACE("input \"" + printable(input) + "\"");
      const Reads theirs = program(input);
      const Reads ours = read_like_the_program(input);
      ASSERT_EQ(theirs.numbers, ours.numbers);
      ASSERT_EQ(bits_of(theirs.left), bits_of(ours.left));
      ASSERT_EQ(bits_of(theirs.right), bits_of(ours.right));
      ASSERT_EQ(theirs.word, ours.word);
    }
  }
}

// This build's runs program (tests/programs/runs.cpp), with which the targets under qemu-user
// run their property streams, over the streams of a shard, against the program itself started
// for each stream: every run writes the same bytes to each output and ends with the same status.
// The streams of one shard reach every outcome (GeneratedInput checks that). Where
// NIBUNHOU_RUNS_PROGRAM and NIBUNHOU_PROGRAM are set, they name the runs program and the program
// instead: a release build's, on a target that this machine runs (tests/targets/targets.cmake).
TEST(RunsProgram, RunsEveryStreamAsTheProgramDoes) {
  Runs runs(child::under_test(NIBUNHOU_RUNS_BIN, "NIBUNHOU_RUNS_PROGRAM"));
  const std::vector<std::string> program = child::under_test(NIBUNHOU_BIN, "NIBUNHOU_PROGRAM");
  Streams streams(kSeed);
  for (int i = 0; i < kStreamsPerShard; ++i) {
    const std::string input = streams.next();
    SCOPED_TRACE("input \"" + printable(input) + "\"");
    const child::Result theirs = runs(input);
    const child::Result program_run = child::run(program, input);
    ASSERT_FALSE(theirs.timed_out) << theirs.err;
    ASSERT_FALSE(program_run.timed_out);
    ASSERT_EQ(program_run.signal, 0);
    ASSERT_EQ(theirs.out, program_run.out);
    ASSERT_EQ(theirs.err, program_run.err);
    ASSERT_EQ(theirs.exit_code, program_run.exit_code);
  }
}

// A run that a signal ends is reported as no status at all, with the signal in its errors, and
// the runs after it are made as before: the runs program built with a stand-in polynomial that
// aborts at 13 (tests/programs/aborting.cpp).
TEST(RunsProgram, ReportsARunThatASignalEndedAsAFailure) {
  Runs runs({NIBUNHOU_RUNS_ABORTING_BIN});
  for (int round = 0; round < 2; ++round) {
    const child::Result ended = runs("13 20 q");
    EXPECT_FALSE(ended.timed_out) << ended.err;
    EXPECT_EQ(ended.exit_code, -1);
    EXPECT_EQ(ended.out, kPrompts);
    EXPECT_EQ(ended.err,
              "nibunhou_runs: the run was ended by signal " + std::to_string(SIGABRT) + "\n");
    const child::Result after = runs("x");
    std::string expected = kPrompts;
    expected += text("not_a_number");
    expected += kClosing;
    expected += text("echo", "x");
    EXPECT_EQ(after.exit_code, 2);
    EXPECT_EQ(after.out, expected);
    EXPECT_EQ(after.err, "");
  }
}

}  // namespace
