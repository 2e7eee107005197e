// The observer of the browser page's build (NIBUNHOU_OBSERVE): each halving the dialogue makes,
// written as one line to file descriptor 3, which the page reads beside standard output. The
// line holds the bit patterns of the interval's left and right ends, its midpoint, f at the
// midpoint, the width of the interval and half of it, then f at the left and at the right end,
// the interval the halving keeps (its left and right end) and that interval's width, in this
// order, as 16 hexadecimal digits each with a space between them.
//
// The width is formed as the dialogue forms it, |left - right| in the extended format, and then
// rounded to double; beyond the double range (the interval from -1.7e308 to 1.7e308, say) that is
// an infinity, and half of it, rounded to double after an exact halving, is still the width's.
// The interval kept is the dialogue's own choice, which it passes: the right end moves to the
// midpoint, or else the left end. f at the ends is the dialogue's f_left and f_right, the values
// it carries with the ends; and the kept width is the one the dialogue compares with its
// tolerance after the halving: so the last halving's line holds the width that ended the search.
// (Each line's kept interval and width are the next line's interval and width, which the tests
// check.)
//
// Nothing is written to standard output, and a write that fails is left at that: the program's
// own output and exit status are the same as without the observer.
//
// nibunhou_f is the program's f, for the page's plot of f over the interval; nibunhou_yomu reads
// two ends from the text in nibunhou_yomu_basho() with the C library's "%lf", as the dialogue
// reads them from its input, for the page to say what a run that halved nothing was given;
// nibunhou_tolerance and nibunhou_iteration_limit are the dialogue's own kTolerance and
// kIterationLimit, for what the page says of a search's end.
#include <unistd.h>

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

void kansoku(double left, double right, double mid, double f_left, double f_right, double f_mid,
             bool right_moves) {
  const kakutyou width = zettaiti(kakutyou(left) - right);
  const double kept_left = right_moves ? left : mid;
  const double kept_right = right_moves ? mid : right;
  const kakutyou kept = zettaiti(kakutyou(kept_left) - kept_right);
  const std::uint64_t fields[] = {
      bits_of(left),       bits_of(right),         bits_of(mid),
      bits_of(f_mid),      bits_of(marume(width)), bits_of(marume(hanbun(width))),
      bits_of(f_left),     bits_of(f_right),       bits_of(kept_left),
      bits_of(kept_right), bits_of(marume(kept))};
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
extern "C" double nibunhou_tolerance() { return kTolerance; }
extern "C" int nibunhou_iteration_limit() { return kIterationLimit; }

namespace {
char yomu_text[256];
double yomu_ends[2];
}  // namespace

extern "C" char* nibunhou_yomu_basho() { return yomu_text; }
// How many ends were read (0, 1 or 2, or EOF); the ends in nibunhou_yomu_end(0) and (1).
extern "C" int nibunhou_yomu() {
  yomu_text[sizeof yomu_text - 1] = '\0';
  return std::sscanf(yomu_text, "%lf%lf", &yomu_ends[0], &yomu_ends[1]);
}
extern "C" double nibunhou_yomu_end(int i) { return yomu_ends[i & 1]; }
