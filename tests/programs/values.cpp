// The polynomial of this build, as a program: reads the bit patterns of doubles, one a line in
// hexadecimal, and writes the bit pattern of f at each. Built for every target, so that the tests
// can compare its values with the x87 unit's under qemu-user or wine.
#include <cinttypes>
#include <cstdint>
#include <cstdio>

#include "bits.h"
#include "nibunhou.h"

int main() {
  std::uint64_t bits = 0;
  while (std::scanf("%" SCNx64, &bits) == 1) {
    std::printf("%016" PRIx64 "\n", double_bits::bits_of(f(double_bits::double_of(bits))));
  }
  return 0;
}
