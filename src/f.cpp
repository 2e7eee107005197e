#include "kakutyou.h"
#include "nibunhou.h"

// Term by term in the expanded form, each product from left to right. Products and partial sums
// stay in the extended format, so for any finite x the value is finite or an infinity with the
// sign of x, never the NaN that infinity minus infinity would give in plain double.
double f(double x) {
  const kakutyou v = x;
  kakutyou s = v * v * v * v * v;
  s = s - v * 3.0 * v * v * v;
  s = s - v * 3.0 * v * v;
  s = s - v * 8.0 * v;
  s = s + v * 8.0;
  s = s - 10.0;
  return marume(s);
}
