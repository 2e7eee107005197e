// The software extended format (kakutyou): against the x87 unit, bit for bit, the same operands
// through both and every result compared in its 80-bit encoding (NaNs included, payload and
// sign), one test a family of the cases of kakutyou_cases.h, which the cross targets check too,
// through vectors; and what the format must give on any machine, with or without an x87 unit.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "bits.h"
#include "kakutyou.h"
#include "kakutyou_cases.h"
#include "x87.h"

namespace {

using nibunhou_soft::Kakutyou;
using namespace kakutyou_cases;  // NOLINT(google-build-using-namespace): the test's vocabulary

#ifdef NIBUNHOU_TEST_X87

// Runs the operations through both and counts them; stops at the first few mismatches.
class BothUnits {
 public:
  ~BothUnits() {
    std::printf("%llu operations compared\n", static_cast<unsigned long long>(count_));
  }
  [[nodiscard]] bool failed() const { return failures_ >= 5; }

  Kakutyou mul(Kakutyou a, Kakutyou b) { return check("*", a, b, a * b, X87Unit::mul(a, b)); }
  Kakutyou add(Kakutyou a, Kakutyou b) { return check("+", a, b, a + b, X87Unit::add(a, b)); }
  Kakutyou sub(Kakutyou a, Kakutyou b) { return check("-", a, b, a - b, X87Unit::sub(a, b)); }
  Kakutyou half(Kakutyou a) { return check("/2", a, a, hanbun(a), X87Unit::half(a)); }
  Kakutyou abs(Kakutyou a) { return check("abs", a, a, zettaiti(a), X87Unit::abs(a)); }
  Kakutyou load(double d) {
    const Kakutyou soft = d;
    const Kakutyou hard = X87Unit::load(d);
    if (!same(soft, hard)) {
      ++failures_;
      ADD_FAILURE() << "from double " << std::hexfloat << d << ": " << describe(soft) << ", x87 "
                    << describe(hard);
    }
    ++count_;
    return soft;
  }
  double store(Kakutyou a) {
    const double soft = marume(a);
    const double hard = X87Unit::store(a);
    if (double_bits::bits_of(soft) != double_bits::bits_of(hard)) {
      ++failures_;
      ADD_FAILURE() << "to double " << describe(a) << ": " << std::hexfloat << soft << ", x87 "
                    << hard;
    }
    ++count_;
    return soft;
  }
  void compare(Kakutyou a, Kakutyou b) {
    const unsigned hard = X87Unit::compare(a, b);
    const bool soft[3] = {a == b, a<b, a> b};
    for (int i = 0; i < 3; ++i) {
      if (soft[i] != (((hard >> i) & 1U) != 0)) {
        ++failures_;
        ADD_FAILURE() << "comparison "
                      << "=<>"[i] << " of " << describe(a) << " and " << describe(b) << ": "
                      << soft[i] << ", x87 " << !soft[i];
      }
    }
    count_ += 3;
  }
  [[nodiscard]] std::uint64_t count() const { return count_; }

 private:
  Kakutyou check(const char* op, Kakutyou a, Kakutyou b, Kakutyou soft, Kakutyou hard) {
    ++count_;
    if (!same(soft, hard)) {
      ++failures_;
      ADD_FAILURE() << describe(a) << " " << op << " " << describe(b) << ": " << describe(soft)
                    << ", x87 " << describe(hard);
    }
    return soft;
  }

  std::uint64_t count_ = 0;
  int failures_ = 0;
};

// A family of kakutyou_cases.h, and how many operations its share must compare at the least.
struct Family {
  const char* name;
  void (*run)(BothUnits&, int rounds);
  std::uint64_t at_least;
};

void PrintTo(const Family& family, std::ostream* os) { *os << family.name; }

// Each family runs its share of the ten million operations, or more.
constexpr int kRounds = 300000;
const Family kFamilies[] = {
    {"AnyOperandsOfEveryKind", any_operands_of_every_kind<BothUnits>, 2000000},
    {"ExponentGapsAroundTheSignificandWidth", exponent_gaps_around_the_significand_width<BothUnits>,
     4000000},
    {"CancellationAndCarriesAtTheEdges", cancellation_and_carries_at_the_edges<BothUnits>, 1000000},
    {"ProductsOnTiesAndBesideThem", products_on_ties_and_beside_them<BothUnits>, 1000000},
    {"ConversionsToDoubleOnTies", conversions_to_double_on_ties<BothUnits>, 2000000},
    {"ZerosInfinitiesNaNsAndDenormals", zeros_infinities_nans_and_denormals<BothUnits>, 2000000},
    {"ChainsShapedLikeThePolynomialAndTheLoop",
     chains_shaped_like_the_polynomial_and_the_loop<BothUnits>, 1000000}};

class Differential : public testing::TestWithParam<Family> {};

TEST_P(Differential, AgreesWithTheX87Unit) {
  const Family& family = GetParam();
  BothUnits d;
  family.run(d, kRounds);
  EXPECT_GE(d.count(), family.at_least);
}

// No name before the suite's: the tests are Differential.AgreesWithTheX87Unit/FAMILY, of the
// suite Differential as the fixed case below.
INSTANTIATE_TEST_SUITE_P(, Differential, testing::ValuesIn(kFamilies),
                         [](const testing::TestParamInfo<Family>& info) {
                           return std::string(info.param.name);
                         });

// The extremes the program can meet: products of up to five doubles stay far inside the
// format's range, so nothing the program computes overflows or underflows it.
TEST_F(Differential, ProductsOfFiveDoublesStayInsideTheRange) {
  BothUnits d;
  for (const double x : {1.7976931348623157e308, -1.7976931348623157e308, 4.9e-324, -4.9e-324,
                         2.2250738585072014e-308}) {
    const Kakutyou v = d.load(x);
    const Kakutyou five = d.mul(d.mul(d.mul(d.mul(v, v), v), v), v);
    EXPECT_TRUE(five.e > 1 && five.e < 32766) << describe(five);
    d.store(five);
  }
}

#else

TEST(Differential, AgainstTheX87Unit) {
  GTEST_SKIP() << "skipped: this build has no x87 unit to compare against";
}

#endif

// The program's type, whichever the target gave it (long double, or the software type), holds
// the x87 format: a 64-bit significand, with the bit below it rounded to nearest even, and a
// 15-bit exponent. Were long double taken where it is another format, this would fail: a double
// (53 bits) loses the 64th bit, IEEE quadruple (113 bits) and double-double (106 bits and more)
// keep the 65th, and a double's exponent overflows long before 2^16383.
TEST(TheProgramsType, IsTheX87Format) {
  const kakutyou one = 1.0;
  EXPECT_EQ(marume((one + 0x1p-63) - one), 0x1p-63);
  EXPECT_EQ(marume((one + 0x1p-64) - one), 0.0) << "a tie rounds to even";
  EXPECT_EQ(marume((one + 0x1.8p-64) - one), 0x1p-63) << "above a tie rounds up";
  kakutyou top = 0x1p15;  // 2^16383, the largest power of two of the format
  kakutyou tiny = 1.0;    // 2^-16000
  for (int i = 0; i < 16; ++i) {
    top = top * 0x1p1023;
    tiny = tiny * 0x1p-1000;
  }
  EXPECT_EQ(marume(top * tiny), 0x1p383);
  EXPECT_EQ(marume(top * 2.0 * tiny), HUGE_VAL) << "2^16384 overflows";
}

// Independent of the x87 unit: values the software type must give on any machine.
TEST(SoftExtended, KnownValues) {
  const Kakutyou three = 3.0;
  EXPECT_EQ(marume(three * three), 9.0);
  EXPECT_EQ(marume(Kakutyou(0.1) + 0.2), 0.30000000000000004);
  EXPECT_EQ(marume(Kakutyou(1e308) * 10.0 * 0.1), 1e308);  // no overflow in between
  EXPECT_EQ(marume(Kakutyou(1.7976931348623157e308) * 2.0), HUGE_VAL);
  EXPECT_TRUE(std::isnan(marume(Kakutyou(HUGE_VAL) - HUGE_VAL)));
  EXPECT_TRUE(std::isnan(marume(Kakutyou(HUGE_VAL) * 0.0)));
  EXPECT_TRUE(std::signbit(marume(Kakutyou(-2.0) * 0.0)));
  EXPECT_FALSE(std::signbit(marume(Kakutyou(2.0) - 2.0)));
  EXPECT_TRUE(Kakutyou(-0.0) == Kakutyou(0.0));
  EXPECT_FALSE(Kakutyou(NAN) == Kakutyou(NAN));
  EXPECT_FALSE(Kakutyou(NAN) < Kakutyou(1.0));
  EXPECT_FALSE(Kakutyou(NAN) > Kakutyou(1.0));
  EXPECT_EQ(marume(hanbun(Kakutyou(4.9e-324) + 4.9e-324)), 4.9e-324);
  // 1 + 2^-64 is a tie between 1 and 1 + 2^-63: to even, 1.
  const Kakutyou tie = Kakutyou(1.0) + 0x1p-64;
  EXPECT_EQ(tie.m, kTop);
  const Kakutyou above = Kakutyou(1.0) + 0x1.000002p-64;
  EXPECT_EQ(above.m, kTop + 1);
}

}  // namespace
