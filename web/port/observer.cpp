// The observer of the browser page's build (NIBUNHOU_OBSERVE): each halving the dialogue makes,
// written as one line to file descriptor 3, which the page reads beside standard output. The
// line holds the bit patterns of the interval's left and right ends, its midpoint, f at the
// midpoint, the width of the interval and half of it, in this order, as 16 hexadecimal digits
// each with a space between them.
//
// The width is formed as the dialogue forms it, |left - right| in the extended format, and then
// rounded to double; beyond the double range (the interval from -1.7e308 to 1.7e308, say) that is
// an infinity, and half of it, rounded to double after an exact halving, is still the width's.
// Nothing is written to standard output, and a write that fails is left at that: the program's
// own output and exit status are the same as without the observer.
//
// nibunhou_f is the program's f, for the page's plot of f over the interval.
#include <unistd.h>

#include <cstdint>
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
  const std::uint64_t fields[] = {bits_of(left),          bits_of(right),
                                  bits_of(mid),           bits_of(f_mid),
                                  bits_of(marume(width)), bits_of(marume(hanbun(width)))};
  // Written out digit by digit, which costs less than snprintf.
  static const char digits[] = "0123456789abcdef";
  char line[sizeof fields / sizeof *fields * 17];
  std::size_t at = 0;
  for (const std::uint64_t bits : fields) {
    for (int shift = 60; shift >= 0; shift -= 4) line[at++] = digits[(bits >> shift) & 0xfU];
    line[at++] = ' ';
  }
  line[at - 1] = '\n';
  (void)!write(3, line, at);
}

extern "C" double nibunhou_f(double x) { return f(x); }
