#include <cstdio>
#include <cstdlib>

#include "kakutyou.h"
#include "kansoku.h"
#include "nibunhou.h"

namespace {

// Writes a prompt and reads one end with "%lf". Output is flushed first, so that a program
// driving us through pipes sees the prompt before it has to answer.
bool yomu(const char* prompt, double* value) {
  std::puts(prompt);
  std::fflush(stdout);
  return std::scanf("%lf", value) == 1;
}

}  // namespace

void owari(int status) {
  if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0) {
    status = 2;
  }
  std::exit(status);
}

int nibunhou() {
  double left = 0.0;
  double right = 0.0;
  // Both prompts are written and both reads tried, whatever the first one gave: a word that
  // fails the first read fails the second too, and stays in the input for the closing prompt.
  const bool left_read = yomu("left number", &left);
  const bool right_read = yomu("right number", &right);
  if (!left_read || !right_read) {
    std::puts("error ,suuji wo nyuuryoku site kudasai");
    syuuryoumati();
    owari(2);
  }

  // f has no side effects, so each point is evaluated once and its value travels with it. The
  // sums, products and the width below are formed in the extended format: for finite doubles
  // they neither overflow nor underflow it, so a product is zero only when a factor is zero.
  // Every comparison with a NaN is false, which sends a NaN to the second branch of the update
  // and never counts it as a root.
  const kakutyou zero = 0.0;
  const kakutyou tolerance = kTolerance;
  double f_left = f(left);
  double f_right = f(right);
  for (int count = 1;; ++count) {
    // (left + right) / 2.0: halving is exact, and the midpoint is rounded to double once.
    const double mid = marume(hanbun(kakutyou(left) + right));
    const double f_mid = f(mid);

    if (f_left == 0.0) {
      std::printf("kai ha left number desu\n %f\n", left);
      syuuryoumati();
      owari(0);
    }
    if (f_right == 0.0) {
      std::printf("kai ha riget number desu\n %f\n", right);
      syuuryoumati();
      owari(0);
    }
    const kakutyou f_left_wide = f_left;
    const kakutyou left_by_mid = f_left_wide * f_mid;
    if (left_by_mid == zero) {
      std::printf("kai ha ireta atai no hanbun desu\n %f\n", mid);
      syuuryoumati();
      owari(0);
    }
    if (f_left_wide * f_right > zero) {
      std::puts("error ,han-i wo minaosite kudasai \n");
      syuuryoumati();
      owari(0);
    }

    NIBUNHOU_KANSOKU(left, right, mid, f_left, f_right, f_mid, left_by_mid < zero);
    if (left_by_mid < zero) {
      right = mid;
      f_right = f_mid;
    } else {
      left = mid;
      f_left = f_mid;
    }

    // The limit is tested before the width: the last iteration allowed ends the run even when
    // its interval is already narrow enough.
    if (count == kIterationLimit) {
      std::puts("not syusoku");
      syuuryoumati();
      owari(1);
    }
    if (zettaiti(kakutyou(left) - right) < tolerance) {
      std::printf("kai %f\n", mid);
      return 0;
    }
  }
}
