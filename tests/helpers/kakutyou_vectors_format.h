// The vectors of the software extended format: operations with their operands and the x87
// unit's result, written on x86 at test time (programs/write_kakutyou_vectors.cpp) and checked on
// every target (programs/check_kakutyou_vectors.cpp). A record is 31 bytes: the operation, then
// three values of 10 bytes each, the sign and exponent word and the significand of the 80-bit
// encoding, least significant byte first, whatever the byte order of the machine. A double (the
// operand of a load, the result of a store) is held in the significand, the three outcomes of a
// comparison (==, <, >) in its lowest bits.
#ifndef NIBUNHOU_TESTS_KAKUTYOU_VECTORS_H
#define NIBUNHOU_TESTS_KAKUTYOU_VECTORS_H

#include <cstddef>
#include <cstdint>

namespace kakutyou_vectors {

enum Operation : unsigned char {
  kMul = '*',
  kAdd = '+',
  kSub = '-',
  kHalf = 'h',
  kAbs = 'a',
  kLoad = 'l',
  kStore = 's',
  kCompare = 'c',
};

struct Value {
  std::uint16_t sign_exponent;
  std::uint64_t significand;
};

struct Record {
  unsigned char operation;
  Value a, b, result;
};

constexpr std::size_t kRecordSize = 31;

inline void put(unsigned char* bytes, Value v) {
  for (int i = 0; i < 2; ++i) bytes[i] = static_cast<unsigned char>(v.sign_exponent >> (8 * i));
  for (int i = 0; i < 8; ++i) bytes[2 + i] = static_cast<unsigned char>(v.significand >> (8 * i));
}

inline Value get(const unsigned char* bytes) {
  Value v{0, 0};
  for (int i = 0; i < 2; ++i) v.sign_exponent |= static_cast<std::uint16_t>(bytes[i] << (8 * i));
  for (int i = 0; i < 8; ++i) v.significand |= std::uint64_t{bytes[2 + i]} << (8 * i);
  return v;
}

inline void encode(const Record& r, unsigned char* bytes) {
  bytes[0] = r.operation;
  put(bytes + 1, r.a);
  put(bytes + 11, r.b);
  put(bytes + 21, r.result);
}

inline Record decode(const unsigned char* bytes) {
  return {bytes[0], get(bytes + 1), get(bytes + 11), get(bytes + 21)};
}

}  // namespace kakutyou_vectors

#endif
