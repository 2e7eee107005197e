// kakutyou (extended): the arithmetic of the search. Doubles are what the program stores; every
// sum, difference and product on the way is formed in the 80-bit x87 extended format: a sign, a
// 15-bit exponent and a 64-bit significand with an explicit integer bit, rounded to nearest with
// ties to even. That format is part of what the program computes, not a property of one chip.
//
// This header holds the choice of the type that forms it, kakutyou. Where long double is that
// format (x86 and x86-64 with GCC, Clang or mingw-w64: the x86 targets of cmake/targets.txt and
// 64-bit Windows), kakutyou is long double and the x87 unit does the work. Everywhere else (the
// other targets of cmake/targets.txt, WebAssembly, MSVC, Apple silicon) kakutyou is the software
// type of kakutyou_soft.h, nibunhou_soft::Kakutyou, which forms the same bits with integers.
// Defining NIBUNHOU_SOFT_EXTENDED forces the software type on x86 too.
//
// The code that computes reads the same for both:
//   kakutyou v = x;               exact, from a double
//   v * w, v + w, v - w            rounded to the 64-bit significand
//   hanbun(v)                      v / 2
//   zettaiti(v)                    |v|
//   v == w, v < w, v > w           false when either is a NaN; -0 equals +0
//   marume(v)                      to double, rounded to nearest even, with subnormal results
#ifndef NIBUNHOU_KAKUTYOU_H
#define NIBUNHOU_KAKUTYOU_H

#include <cfloat>

#ifdef __FAST_MATH__
#error "nibunhou must not be built with -ffast-math: its floating-point results are exact"
#endif

// The software type is declared in every build: the tests compare it with the x87 unit's.
#include "kakutyou_soft.h"

// Whether long double is the x87 format itself, which the tests also ask to find a reference.
#if (defined(__i386__) || defined(__x86_64__)) && FLT_RADIX == 2 && LDBL_MANT_DIG == 64 && \
    LDBL_MAX_EXP == 16384 && LDBL_MIN_EXP == -16381
#define NIBUNHOU_X87_LONG_DOUBLE 1
#endif

#if defined(NIBUNHOU_X87_LONG_DOUBLE) && !defined(NIBUNHOU_SOFT_EXTENDED)
#define NIBUNHOU_HARDWARE_EXTENDED 1

#include <cmath>

using kakutyou = long double;

inline long double hanbun(long double a) { return a / 2.0L; }
inline long double zettaiti(long double a) { return std::fabs(a); }
inline double marume(long double a) {
#if defined(FLT_EVAL_METHOD) && FLT_EVAL_METHOD != 0
  // Where double expressions live in x87 registers (32-bit x86), a conversion may keep the
  // extra bits; a store through memory rounds for certain.
  const volatile double rounded = static_cast<double>(a);
  return rounded;
#else
  return static_cast<double>(a);
#endif
}

#else

using kakutyou = nibunhou_soft::Kakutyou;
using nibunhou_soft::hanbun;
using nibunhou_soft::marume;
using nibunhou_soft::zettaiti;

#endif

#endif
