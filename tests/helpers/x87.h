// The x87 unit's own 80-bit type, the reference of the tests that compare with it: long double
// where that is the x87 format, GCC's __float80 where long double is another format on x86
// (-mlong-double-64). NIBUNHOU_TEST_X87 is defined where there is one.
#ifndef NIBUNHOU_TESTS_X87_H
#define NIBUNHOU_TESTS_X87_H

#include <cstdint>
#include <cstring>

#include "kakutyou.h"

#if defined(NIBUNHOU_X87_LONG_DOUBLE)
#define NIBUNHOU_TEST_X87 1
using X87 = long double;
#elif (defined(__i386__) || defined(__x86_64__)) && defined(__GNUC__) && !defined(__clang__)
#define NIBUNHOU_TEST_X87 1
__extension__ using X87 = __float80;
#endif

// The polynomial as f forms it, term by term and each product from left to right, in the type T:
// the tests' references form it in the arithmetic of their choice.
template <typename T>
T polynomial_in(T v) {
  T s = v * v * v * v * v;
  s = s - v * 3.0 * v * v * v;
  s = s - v * 3.0 * v * v;
  s = s - v * 8.0 * v;
  s = s + v * 8.0;
  s = s - 10.0;
  return s;
}

#ifdef NIBUNHOU_TEST_X87

// The polynomial as the x87 unit forms it, whichever arithmetic the build's f uses.
inline double x87_f(double x) {
  const volatile X87 v = x;
  const volatile auto rounded = static_cast<double>(polynomial_in<X87>(v));
  return rounded;
}

// The software type's fields in the x87 unit's encoding, and back.
inline X87 to_x87(nibunhou_soft::Kakutyou a) {
  unsigned char bytes[sizeof(X87)] = {};
  const std::uint16_t se = a.sign_exponent();
  std::memcpy(bytes, &a.m, 8);
  std::memcpy(bytes + 8, &se, 2);
  X87 x = 0;
  std::memcpy(&x, bytes, sizeof x);
  return x;
}

inline nibunhou_soft::Kakutyou from_x87(X87 x) {
  unsigned char bytes[sizeof(X87)];
  std::memcpy(bytes, &x, sizeof x);
  std::uint64_t m = 0;
  std::uint16_t se = 0;
  std::memcpy(&m, bytes, 8);
  std::memcpy(&se, bytes + 8, 2);
  return nibunhou_soft::Kakutyou::from_encoding(se, m);
}

// The operations of the differential test and the vectors, as the x87 unit carries them out on
// the software type's operands: through memory, so that nothing is kept in wider registers.
struct X87Unit {
  using Kakutyou = nibunhou_soft::Kakutyou;
  static Kakutyou mul(Kakutyou a, Kakutyou b) {
    const volatile X87 x = to_x87(a);
    const volatile X87 y = to_x87(b);
    return from_x87(x * y);
  }
  static Kakutyou add(Kakutyou a, Kakutyou b) {
    const volatile X87 x = to_x87(a);
    const volatile X87 y = to_x87(b);
    return from_x87(x + y);
  }
  static Kakutyou sub(Kakutyou a, Kakutyou b) {
    const volatile X87 x = to_x87(a);
    const volatile X87 y = to_x87(b);
    return from_x87(x - y);
  }
  static Kakutyou half(Kakutyou a) {
    const volatile X87 x = to_x87(a);
    return from_x87(x / 2);
  }
  static Kakutyou abs(Kakutyou a) {
    X87 x = to_x87(a);
    asm("fabs" : "+t"(x));  // the x87 instruction itself, whatever long double is
    return from_x87(x);
  }
  static Kakutyou load(double d) {
    const volatile double v = d;
    return from_x87(static_cast<X87>(v));
  }
  static double store(Kakutyou a) {
    const volatile X87 x = to_x87(a);
    const volatile auto rounded = static_cast<double>(x);
    return rounded;
  }
  // a == b, a < b, a > b as bits 0, 1 and 2.
  static unsigned compare(Kakutyou a, Kakutyou b) {
    const volatile X87 x = to_x87(a);
    const volatile X87 y = to_x87(b);
    return (x == y ? 1U : 0U) | (x < y ? 2U : 0U) | (x > y ? 4U : 0U);
  }
};

#endif

#endif
