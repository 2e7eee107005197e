#include <cstdio>

#include "nibunhou.h"

char tekitousuuji[100];

void syuuryoumati() {
  std::puts("end, input moji-key and enter-key, wo osite kudasai");
  std::fflush(stdout);
  // "%99s" skips white space, empty lines included, and stores at most 99 characters. At end of
  // input nothing is stored and the buffer, read nowhere else, is still empty.
  if (std::scanf("%99s", tekitousuuji) != 1) {
    tekitousuuji[0] = '\0';
  }
  std::printf("syuuryou simasu, input key %s", tekitousuuji);
}
