#include <cmath>
#include <cstdio>
#include <limits>

#include <gtest/gtest.h>

#include "nibunhou.h"

namespace {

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

}  // namespace
