// The polynomial of this build, as a program: reads the bit patterns of doubles, one a line in
// hexadecimal, and writes the bit pattern of f at each. Built for every target, so that the tests
// can compare its values with the x87 unit's under qemu-user or wine.
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "nibunhou.h"

int main() {
  std::uint64_t bits = 0;
  while (std::scanf("%" SCNx64, &bits) == 1) {
    double x = 0;
    std::memcpy(&x, &bits, sizeof x);
    const double value = f(x);
    std::memcpy(&bits, &value, sizeof bits);
    std::printf("%016" PRIx64 "\n", bits);
  }
  return 0;
}
