// Every halving of the browser page's program, the WebAssembly build that observes its search
// (src/kansoku.h, web/port/observer.cpp), against the x87 unit's: the same dialogue and observer
// built natively. The page's runs are made as the page makes them (web/port/run.js, through
// tests/wasm/runs.js --halvings, which NIBUNHOU_RUNS_PROGRAM names, on the module NIBUNHOU_PROGRAM
// names); each halving is one line on file descriptor 3. For the outcome table's runs
// (tests/outcomes.txt) and the streams of a property shard, every line is the same, bit for bit,
// and the console's bytes and exit status are those of the program built without the observer.
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "bits.h"
#include "child_process.h"
#include "outcomes.h"
#include "program_texts.h"
#include "streams.h"

namespace {

using double_bits::bits_of;
using double_bits::double_of;
using program_texts::text;
using property_streams::printable;
using std::chrono::milliseconds;

// One halving as the observer writes it: the bits of left, right, mid, f(mid), the width and
// half of it, f(left), f(right), the kept interval's left and right end and its width.
constexpr int kFields = 11;
struct Halving {
  std::uint64_t bits[kFields] = {};
  std::string line;
};

std::vector<Halving> halvings_of(const std::string& records) {
  std::vector<Halving> all;
  size_t begin = 0;
  while (begin < records.size()) {
    const size_t end = records.find('\n', begin);
    if (end == std::string::npos) throw std::runtime_error("a halving without its newline");
    Halving h;
    h.line = records.substr(begin, end - begin);
    bool good = h.line.size() == kFields * 17 - 1;
    for (int k = 0; good && k < kFields; ++k) {
      int length = 0;
      const size_t at = 17 * static_cast<size_t>(k);
      good = std::sscanf(h.line.c_str() + at, "%16" SCNx64 "%n", &h.bits[k], &length) == 1 &&
             length == 16 && (k == kFields - 1 || h.line[at + 16] == ' ');
    }
    if (!good) throw std::runtime_error("not a halving: \"" + h.line + "\"");
    all.push_back(h);
    begin = end + 1;
  }
  return all;
}

bool is_nan(std::uint64_t bits) { return (bits & ~(std::uint64_t{1} << 63)) > 0x7ff0000000000000; }

// An end as text that scanf reads as exactly these bits. A NaN is read with no payload (neither
// C library's scanf takes the parenthesised form), which is the only NaN a read gives.
std::string exact_text(std::uint64_t bits) {
  if (is_nan(bits)) return (bits >> 63) != 0 ? "-nan" : "nan";
  char text[64];
  std::snprintf(text, sizeof text, "%a", double_of(bits));
  return text;
}

// What holds for the halvings of any run, whichever build made them: each interval after the
// first is a half of the one before, the midpoint is between the ends, and the half width is the
// width's.
void expect_consistent(const std::vector<Halving>& all) {
  for (size_t i = 0; i < all.size(); ++i) {
    const Halving& h = all[i];
    SCOPED_TRACE("halving " + std::to_string(i + 1) + ": " + h.line);
    const double left = double_of(h.bits[0]);
    const double right = double_of(h.bits[1]);
    const double mid = double_of(h.bits[2]);
    if (!is_nan(h.bits[2]) && !is_nan(h.bits[0]) && !is_nan(h.bits[1])) {
      EXPECT_TRUE((left <= mid && mid <= right) || (right <= mid && mid <= left));
    }
    const double width = double_of(h.bits[4]);
    const double half = double_of(h.bits[5]);
    if (width < 1e300) {
      EXPECT_EQ(width, half * 2);
    }
    if (i > 0) {
      const Halving& before = all[i - 1];
      const bool left_half = h.bits[0] == before.bits[0] && h.bits[1] == before.bits[2];
      const bool right_half = h.bits[0] == before.bits[2] && h.bits[1] == before.bits[1];
      EXPECT_TRUE(left_half || right_half) << "after " << before.line;
      // The interval the halving before says it keeps, and its width, are this one's; f at its
      // ends is f where the dialogue took them.
      EXPECT_EQ(h.bits[0], before.bits[8]);
      EXPECT_EQ(h.bits[1], before.bits[9]);
      EXPECT_EQ(h.bits[4], before.bits[10]);
      EXPECT_EQ(h.bits[6], left_half ? before.bits[6] : before.bits[3]);
      EXPECT_EQ(h.bits[7], left_half ? before.bits[3] : before.bits[7]);
    }
  }
}

// The page's halvings are the x87 unit's, bit for bit: as many, and every field of each the same.
void expect_the_same(const std::vector<Halving>& mine, const std::vector<Halving>& theirs) {
  ASSERT_EQ(mine.size(), theirs.size());
  for (size_t i = 0; i < mine.size(); ++i) {
    for (int k = 0; k < kFields; ++k) {
      ASSERT_EQ(mine[i].bits[k], theirs[i].bits[k])
          << "halving " << i + 1 << ", field " << k + 1 << "\n  page " << mine[i].line
          << "\n  x87  " << theirs[i].line;
    }
  }
}

struct Observed {
  std::string out;
  int status = -1;
  std::string halvings;
};

// The native program with the observer: its halvings, written to file descriptor 3, arrive on
// standard error.
Observed native_observed(const std::string& input) {
  const child::Result r =
      child::run({"/bin/sh", "-c", "exec \"$0\" 3>&2", NIBUNHOU_OBSERVED_BIN}, input);
  if (r.timed_out) throw std::runtime_error("the observed program did not end");
  return {r.out, r.exit_code, r.err};
}

Observed native_plain(const std::string& input) {
  const child::Result r = child::run({NIBUNHOU_BIN}, input);
  if (r.timed_out) throw std::runtime_error("the program did not end");
  return {r.out, r.exit_code, r.err};
}

// Many runs of a WebAssembly build in one node process, as the page makes them
// (tests/wasm/runs.js --halvings).
class PageRuns {
 public:
  explicit PageRuns(const char* program_variable) {
    std::vector<std::string> argv = child::under_test("", "NIBUNHOU_RUNS_PROGRAM");
    const char* program = std::getenv(program_variable);
    if (argv.empty() || argv.back().empty() || program == nullptr) {
      throw std::runtime_error(std::string("NIBUNHOU_RUNS_PROGRAM and ") + program_variable +
                               " name the runs program and the module");
    }
    argv.emplace_back(program);
    argv.emplace_back("--halvings");
    runs_ = std::make_unique<child::Process>(argv);
  }

  Observed operator()(const std::string& input) {
    runs_->send(std::to_string(input.size()) + "\n" + input);
    const auto limit = milliseconds(20000);
    const std::string& out = runs_->out();
    size_t end_of_line = 0;
    while ((end_of_line = out.find('\n', begin_)) == std::string::npos) {
      if (!runs_->wait_for_size(out.size() + 1, limit)) throw failed();
    }
    Observed r;
    size_t sizes[3] = {};
    if (std::sscanf(out.c_str() + begin_, "%d %zu %zu %zu", &r.status, &sizes[0], &sizes[1],
                    &sizes[2]) != 4 ||
        !runs_->wait_for_size(end_of_line + 1 + sizes[0] + sizes[1] + sizes[2], limit)) {
      throw failed();
    }
    size_t at = end_of_line + 1;
    r.out = out.substr(at, sizes[0]);
    at += sizes[0];
    if (sizes[1] != 0) throw std::runtime_error("standard error: " + out.substr(at, sizes[1]));
    at += sizes[1];
    r.halvings = out.substr(at, sizes[2]);
    begin_ = at + sizes[2];
    return r;
  }

 private:
  [[nodiscard]] std::runtime_error failed() const {
    return std::runtime_error("the runs program wrote \"" + runs_->out().substr(begin_) + "\"");
  }

  std::unique_ptr<child::Process> runs_;
  size_t begin_ = 0;
};

// The line that ends the halvings' part of the output: what the search came to.
std::string outcome_of(const std::string& out) {
  const std::string prompts = text("left_prompt") + text("right_prompt");
  const size_t closing = out.find(text("closing_prompt"));
  if (out.compare(0, prompts.size(), prompts) != 0 || closing == std::string::npos) return out;
  return out.substr(prompts.size(), closing - prompts.size());
}

TEST(Halvings, OfTheOutcomeTableAreTheX87UnitsBitForBit) {
  PageRuns page("NIBUNHOU_PROGRAM");
  PageRuns plain_page("NIBUNHOU_PLAIN_PROGRAM");
  for (const outcomes::Outcome& c : outcomes::all()) {
    SCOPED_TRACE(c.name + ", input \"" + printable(c.input) + "\"");
    const Observed ours = page(c.input);
    const Observed x87 = native_observed(c.input);
    const Observed plain = native_plain(c.input);
    const Observed plain_ours = plain_page(c.input);
    // The console is the program's, observed or not, natively and in the page.
    EXPECT_EQ(x87.out, plain.out);
    EXPECT_EQ(x87.status, plain.status);
    EXPECT_EQ(ours.out, plain_ours.out);
    EXPECT_EQ(ours.status, plain_ours.status);
    EXPECT_EQ(ours.out, plain.out);
    EXPECT_EQ(ours.status, plain.status);
    EXPECT_EQ(outcome_of(plain.out), outcomes::outcome_text(c));
    EXPECT_EQ(plain.status, c.status);
    EXPECT_EQ(plain_ours.halvings, "") << "the program without the observer writes none";

    const std::vector<Halving> theirs = halvings_of(x87.halvings);
    const std::vector<Halving> mine = halvings_of(ours.halvings);
    EXPECT_EQ(static_cast<int>(theirs.size()), c.halvings);
    ASSERT_NO_FATAL_FAILURE(expect_the_same(mine, theirs));
    expect_consistent(theirs);
    expect_consistent(mine);
    // The root printed is the midpoint of the last halving.
    if (c.halvings > 0 && plain.status == 0) {
      char printed[64];
      std::snprintf(printed, sizeof printed, "%f", double_of(mine.back().bits[2]));
      EXPECT_EQ(outcome_of(ours.out), text("root", printed));
    }
    if (HasFailure()) return;
  }
}

// A shard of the property streams, as the page's module reads them (musl's scanf, which reads
// some malformed numbers differently from the GNU C library's): the x87 unit's run is given the
// same ends, exactly as the page's run read them (its first halving's interval).
class PropertyStreams : public testing::TestWithParam<int> {};

TEST_P(PropertyStreams, HalvingsAreTheX87UnitsBitForBit) {
  property_streams::Streams streams(property_streams::kSeed + static_cast<unsigned>(GetParam()));
  PageRuns page("NIBUNHOU_PROGRAM");
  PageRuns plain_page("NIBUNHOU_PLAIN_PROGRAM");
  int compared = 0;
  long rows = 0;
  for (int i = 0; i < property_streams::kStreamsPerShard; ++i) {
    const std::string input = streams.next();
    SCOPED_TRACE("input \"" + printable(input) + "\"");
    const Observed ours = page(input);
    const Observed plain_ours = plain_page(input);
    ASSERT_EQ(ours.out, plain_ours.out);
    ASSERT_EQ(ours.status, plain_ours.status);
    const std::vector<Halving> mine = halvings_of(ours.halvings);
    expect_consistent(mine);
    if (mine.empty()) {
      // No halving: the ends were no numbers, or f has the same sign at both.
      const std::string outcome = outcome_of(ours.out);
      EXPECT_TRUE(outcome == text("not_a_number") || outcome == text("range_error"))
          << printable(outcome);
      if (HasFailure()) return;
      continue;
    }
    const std::string ends = exact_text(mine[0].bits[0]) + " " + exact_text(mine[0].bits[1]);
    double left = 0;
    double right = 0;
    ASSERT_EQ(std::sscanf(ends.c_str(), "%lf %lf", &left, &right), 2) << ends;
    ASSERT_EQ(bits_of(left), mine[0].bits[0]) << ends;
    ASSERT_EQ(bits_of(right), mine[0].bits[1]) << ends;
    const Observed x87 = native_observed(ends + " q\n");
    EXPECT_EQ(x87.status, ours.status);
    EXPECT_EQ(outcome_of(x87.out), outcome_of(ours.out));
    const std::vector<Halving> theirs = halvings_of(x87.halvings);
    {
      SCOPED_TRACE("ends " + ends);
      ASSERT_NO_FATAL_FAILURE(expect_the_same(mine, theirs));
    }
    ++compared;
    rows += static_cast<long>(mine.size());
    if (HasFailure()) return;
  }
  std::printf("%d runs that halved, %ld halvings compared\n", compared, rows);
  EXPECT_GT(compared, 0);
}

INSTANTIATE_TEST_SUITE_P(Shards, PropertyStreams, testing::Range(0, property_streams::kShards));

}  // namespace
