// The observer of the browser page's build (NIBUNHOU_OBSERVE): each halving the dialogue makes,
// written as one line to file descriptor 3, which the page reads beside standard output. The
// line holds, in this order, the bit patterns of the interval's left and right ends, its
// midpoint, f at the midpoint, the width of the interval and half of it (16 hexadecimal digits
// each), then the first five as printf's %a writes them:
//
//   LEFT RIGHT MID F_MID WIDTH HALF_WIDTH %a(LEFT) %a(RIGHT) %a(MID) %a(F_MID) %a(WIDTH)
//
// The width is formed as the dialogue forms it, |left - right| in the extended format, and then
// rounded to double; beyond the double range (the interval from -1.7e308 to 1.7e308, say) that is
// an infinity, and half of it, rounded to double after an exact halving, is still the width's.
// Nothing is written to standard output, and a write that fails is left at that: the program's
// own output and exit status are the same as without the observer.
//
// nibunhou_f is the program's f, for the page's plot of f over the interval.
#include <unistd.h>

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "kakutyou.h"
#include "kansoku.h"
#include "nibunhou.h"

namespace {

std::uint64_t bits_of(double x) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, &x, sizeof bits);
  return bits;
}

}  // namespace

void kansoku(double left, double right, double mid, double f_mid) {
  const kakutyou width = zettaiti(kakutyou(left) - right);
  const double rounded = marume(width);
  const double half = marume(hanbun(width));
  // 6 x 17 characters of bits, and 5 values of at most 24 characters with a space each.
  char line[256];
  const int length =
      std::snprintf(line, sizeof line,
                    "%016" PRIx64 " %016" PRIx64 " %016" PRIx64 " %016" PRIx64 " %016" PRIx64
                    " %016" PRIx64 " %a %a %a %a %a\n",
                    bits_of(left), bits_of(right), bits_of(mid), bits_of(f_mid), bits_of(rounded),
                    bits_of(half), left, right, mid, f_mid, rounded);
  if (length > 0 && static_cast<std::size_t>(length) < sizeof line) {
    (void)!write(3, line, static_cast<std::size_t>(length));
  }
}

extern "C" double nibunhou_f(double x) { return f(x); }
