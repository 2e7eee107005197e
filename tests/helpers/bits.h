// A double's bit pattern, and the double of a bit pattern: how the tests and their programs
// compare doubles exactly (NaNs and the sign of zero included) and carry them as text.
#ifndef NIBUNHOU_TESTS_BITS_H
#define NIBUNHOU_TESTS_BITS_H

#include <cstdint>
#include <cstring>

namespace double_bits {

inline std::uint64_t bits_of(double d) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, &d, sizeof bits);
  return bits;
}

inline double double_of(std::uint64_t bits) {
  double d = 0;
  std::memcpy(&d, &bits, sizeof d);
  return d;
}

}  // namespace double_bits

#endif
