// nibunhou: finds the real root of x^5 - 3x^4 - 3x^3 - 8x^2 + 8x - 10 by bisection.
#ifndef NIBUNHOU_H
#define NIBUNHOU_H

#include <limits>

// Every sum, difference and product of the search is formed in the x87 extended format and only
// the stored values are doubles. Another long double would quietly give other results (for very
// wide intervals, another outcome altogether), so such a target is refused here.
static_assert(std::numeric_limits<long double>::radix == 2 &&
                  std::numeric_limits<long double>::digits == 64 &&
                  std::numeric_limits<long double>::max_exponent == 16384 &&
                  std::numeric_limits<long double>::min_exponent == -16381,
              "nibunhou needs long double in the 80-bit x87 extended format "
              "(64-bit significand, 15-bit exponent), as on x86-64 with GCC or Clang");
#ifdef __FAST_MATH__
#error "nibunhou must not be built with -ffast-math: its floating-point results are exact"
#endif

// The word typed at the closing prompt.
extern char tekitousuuji[100];

// The closing prompt: announces the end, waits for a word and echoes it.
void syuuryoumati();

// The target polynomial.
double f(double x);

// The whole dialogue. Returns only when the search has converged; every other outcome ends
// the process.
int nibunhou();

// Sends the plot command for the polynomial to gnuplot through a pipe. Always 0.
int gnuyobidasi();

// Ends the process with the outcome's status, or with 2 when standard output could not be
// written, so that lost output is never reported as success.
[[noreturn]] void owari(int status);

#endif
