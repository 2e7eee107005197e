#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "bits.h"
#include "child_process.h"
#include "kakutyou.h"
#include "nibunhou.h"
#include "x87.h"

namespace {

using double_bits::bits_of;
using double_bits::double_of;

constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(Polynomial, ExactValuesAtSmallPoints) {
  const struct {
    double x, value;
  } cases[] = {{0, -10},  {1, -15}, {-1, -27},        {2, -66},
               {3, -139}, {4, -42}, {4.5, 205.71875}, {5, 705}};
  for (const auto& c : cases) {
    EXPECT_EQ(f(c.x), c.value) << "x = " << c.x;
  }
}

// x^5 alone leaves the double range above about 4.5e61. Formed in long double, the later terms
// cannot turn the overflowing sum into infinity minus infinity.
TEST(Polynomial, BeyondTheDoubleRangeIsAnInfinityWithTheSignOfX) {
  for (double x : {1e62, 1e100, 1e200, std::numeric_limits<double>::max()}) {
    EXPECT_EQ(f(x), kInf) << "x = " << x;
    EXPECT_EQ(f(-x), -kInf) << "x = " << -x;
  }
  EXPECT_TRUE(std::isfinite(f(4e61)));
}

TEST(Polynomial, InfiniteArgumentsGiveNaN) {
  EXPECT_TRUE(std::isnan(f(kInf)));
  EXPECT_TRUE(std::isnan(f(-kInf)));
  EXPECT_TRUE(std::isnan(f(std::numeric_limits<double>::quiet_NaN())));
}

TEST(Polynomial, NegativeBelowTheRootAndPositiveAbove) {
  for (double x : {-1e300, -1e6, -1.0, 0.0, 2.5, 4.0, 4.1198}) EXPECT_LT(f(x), 0.0) << "x = " << x;
  for (double x : {4.1199, 4.5, 5.0, 1e6, 1e300}) EXPECT_GT(f(x), 0.0) << "x = " << x;
}

// The dialogue's exact-root messages rest on this: no double is an exact root. Walk down to the
// two adjacent doubles around the root and look at both.
TEST(Polynomial, NoDoubleIsAnExactRoot) {
  double below = 4.0;
  double above = 5.0;
  while (std::nextafter(below, above) != above) {
    const double m = below + (above - below) / 2;
    ASSERT_NE(f(m), 0.0) << "x = " << m;
    (f(m) < 0 ? below : above) = m;
  }
  EXPECT_LT(f(below), 0.0);
  EXPECT_GT(f(above), 0.0);
  EXPECT_LT(std::fabs(f(below)), 1e-12);
  EXPECT_LT(std::fabs(f(above)), 1e-12);
  char text[32];
  std::snprintf(text, sizeof text, "%f", below);
  EXPECT_STREQ(text, "4.119828");
}

// ---------------------------------------------------------------------------------------------
// The polynomial of a build under test, run as the program nibunhou_values (this tree's, or the
// one NIBUNHOU_VALUES_PROGRAM names, a cross build under NIBUNHOU_RUNNER): its values must be
// the x87 unit's, bit for bit, at the exact points above, at the extremes of the double range and
// at thousands of doubles of every magnitude. The build under test forms them with the x87 unit
// (x86 and Windows) or with the software type (every other target, and where it is forced); so
// each value is also formed here with the software type, which must give the x87 unit's bits:
// whichever arithmetic the build uses, one of the two references is the other one.

std::vector<double> points() {
  std::vector<double> xs = {0,
                            1,
                            -1,
                            2,
                            3,
                            4,
                            4.5,
                            5,
                            4.119828,
                            4.11982825,
                            1e62,
                            4e61,
                            1e100,
                            -1e100,
                            1.7976931348623157e308,
                            -1.7976931348623157e308,
                            4.9e-324,
                            -4.9e-324,
                            2.2250738585072014e-308,
                            -0.0,
                            kInf,
                            -kInf,
                            std::numeric_limits<double>::quiet_NaN()};
  // NOLINTNEXTLINE(cert-msc32-c,cert-msc51-cpp): a fixed seed gives the same points every run
  std::mt19937_64 random(20261220);
  for (int i = 0; i < 4000; ++i) {
    const std::uint64_t bits = random();
    double x = 0;
    if (i % 4 == 0) {
      x = double_of(bits);  // any pattern
    } else {
      const auto exponent = static_cast<int>(bits % 2100) - 1075;
      x = std::ldexp(static_cast<double>(bits >> 11) * 0x1p-53,
                     i % 4 == 1 ? exponent % 40 : exponent);
      if (bits & 1) x = -x;
    }
    xs.push_back(x);
  }
  return xs;
}

#ifdef NIBUNHOU_TEST_X87

// The polynomial as the software type forms it, whichever arithmetic the build's f uses.
double soft_f(double x) { return nibunhou_soft::marume(polynomial_in<nibunhou_soft::Kakutyou>(x)); }

TEST(Polynomial, TheProgramGivesTheX87UnitsBits) {
  const std::vector<double> xs = points();
  std::string input;
  for (const double x : xs) {
    char line[32];
    std::snprintf(line, sizeof line, "%016" PRIx64 "\n", bits_of(x));
    input += line;
  }
  const child::Result r =
      child::run(child::under_test(NIBUNHOU_VALUES_BIN, "NIBUNHOU_VALUES_PROGRAM"), input);
  ASSERT_FALSE(r.timed_out);
  ASSERT_EQ(r.exit_code, 0) << r.err;
  std::string out = r.out;
  out.erase(std::remove(out.begin(), out.end(), '\r'), out.end());  // Windows' line ends
  ASSERT_EQ(out.size(), xs.size() * 17) << "one line per value";
  for (size_t i = 0; i < xs.size(); ++i) {
    const std::uint64_t x87 = bits_of(x87_f(xs[i]));
    ASSERT_EQ(bits_of(soft_f(xs[i])), x87)
        << "the software type is not the x87 unit at x = " << std::hexfloat << xs[i];
    char want[32];
    std::snprintf(want, sizeof want, "%016" PRIx64 "\n", x87);
    ASSERT_EQ(out.substr(i * 17, 17), want) << "x = " << std::hexfloat << xs[i];
  }
}

#else

TEST(Polynomial, TheProgramGivesTheX87UnitsBits) {
  GTEST_SKIP() << "skipped: this build has no x87 unit to compare against";
}

#endif

}  // namespace
