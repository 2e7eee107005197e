// The software extended format, nibunhou_soft::Kakutyou: the 80-bit x87 extended format formed
// with integers, bit for bit as the x87 unit forms it (a sign, a 15-bit exponent and a 64-bit
// significand with an explicit integer bit, rounded to nearest with ties to even), for every
// build where long double is not that format. kakutyou.h chooses between it and long double;
// the tests use it everywhere, against the x87 unit where there is one. The inline operations
// here cover every case the search meets; the rare ones go out of line to kakutyou.cpp.
//
// It offers what long double offers the search:
//   Kakutyou v = x;               exact, from a double
//   v * w, v + w, v - w            rounded to the 64-bit significand
//   hanbun(v)                      v / 2
//   zettaiti(v)                    |v|
//   v == w, v < w, v > w           false when either is a NaN; -0 equals +0
//   marume(v)                      to double, rounded to nearest even, with subnormal results
#ifndef NIBUNHOU_KAKUTYOU_SOFT_H
#define NIBUNHOU_KAKUTYOU_SOFT_H

#include <cstdint>
#include <cstring>
#include <utility>

// A 64 x 64 -> 128-bit product and a count of leading zeros come from the compiler where it has
// them; NIBUNHOU_PORTABLE_WIDE selects the portable C++ below them instead, which is what MSVC
// and 32-bit targets get anyway.
#if !defined(NIBUNHOU_PORTABLE_WIDE) && defined(__SIZEOF_INT128__)
#define NIBUNHOU_WIDE_INT128 1
#endif
#if !defined(NIBUNHOU_PORTABLE_WIDE) && (defined(__GNUC__) || defined(__clang__))
#define NIBUNHOU_WIDE_BUILTINS 1
#endif

namespace nibunhou_soft {

namespace detail {

#ifdef NIBUNHOU_WIDE_INT128
__extension__ using u128 = unsigned __int128;
#endif

constexpr std::uint64_t kTop = std::uint64_t{1} << 63;    // the integer bit
constexpr std::uint64_t kHalf = std::uint64_t{1} << 63;   // half of the last place, in the rest
constexpr std::uint64_t kQuiet = std::uint64_t{1} << 62;  // the quiet bit of a NaN
constexpr std::int32_t kBias = 16383;
constexpr std::int32_t kInfNan = 32767;  // the exponent field of infinities (and NaNs)
constexpr std::int32_t kNaN = 32768;     // a NaN's e here, which the encoding writes as 32767

// hi:lo = a * b.
inline void mul64(std::uint64_t a, std::uint64_t b, std::uint64_t& hi, std::uint64_t& lo) {
#ifdef NIBUNHOU_WIDE_INT128
  const u128 p = static_cast<u128>(a) * b;
  hi = static_cast<std::uint64_t>(p >> 64);
  lo = static_cast<std::uint64_t>(p);
#else
  const std::uint64_t a0 = a & 0xffffffffU;
  const std::uint64_t a1 = a >> 32;
  const std::uint64_t b0 = b & 0xffffffffU;
  const std::uint64_t b1 = b >> 32;
  const std::uint64_t p00 = a0 * b0;
  const std::uint64_t p01 = a0 * b1;
  const std::uint64_t p10 = a1 * b0;
  const std::uint64_t p11 = a1 * b1;
  const std::uint64_t middle = (p00 >> 32) + (p01 & 0xffffffffU) + (p10 & 0xffffffffU);
  lo = (middle << 32) | (p00 & 0xffffffffU);
  hi = p11 + (p01 >> 32) + (p10 >> 32) + (middle >> 32);
#endif
}

// Leading zero bits of x, which is not zero.
inline int clz64(std::uint64_t x) {
#ifdef NIBUNHOU_WIDE_BUILTINS
  return __builtin_clzll(x);
#else
  int n = 0;
  for (int step = 32; step > 0; step /= 2) {
    if ((x >> (64 - step)) == 0) {
      n += step;
      x <<= step;
    }
  }
  return n;
#endif
}

// Whether a significand m with the bits below its last place in rest (left-aligned) rounds up:
// to nearest, ties to even.
inline bool rounds_up(std::uint64_t m, std::uint64_t rest) {
  return rest > kHalf || (rest == kHalf && (m & 1U) != 0);
}

inline double double_of(std::uint64_t bits) {
  double d = 0;
  std::memcpy(&d, &bits, sizeof d);
  return d;
}

}  // namespace detail

// A value in the x87 extended format, its fields held apart: the sign s (0 or 1), the exponent
// field e and the significand m, as in the 80-bit encoding. A finite non-zero value is
// (-1)^s * m * 2^(max(e, 1) - 16383 - 63):
//   e in 1..32766   normal, the integer bit (bit 63) of m set;
//   e = 0           zero (m = 0) or denormal (bit 63 clear);
//   e = 32767       infinity (m = 2^63);
//   e = 32768       NaN (bit 63 of m set and a non-zero fraction): the encoding's exponent field
//                   is 32767 as for infinity, but a NaN of its own tells apart in one comparison.
// Those are the encodings the x87 unit produces; its unsupported ones (an unnormal, a
// pseudo-NaN) never arise here and are not given a meaning. Results beyond the exponent range
// overflow to infinity and results below it underflow gradually, as on the x87 unit, although
// the program never meets either: a product of five doubles lies between 2^-5370 and 2^5120,
// far inside the range of 2^-16445 to 2^16384.
struct Kakutyou {
  std::uint64_t m;
  std::int32_t e;
  std::uint32_t s;

  constexpr Kakutyou(std::uint64_t significand, std::int32_t exponent, std::uint32_t sign)
      : m(significand), e(exponent), s(sign) {}
  // Exact: every double is a value of the format. The arithmetic below reads doubles this way.
  // cppcheck-suppress noExplicitConstructor ; implicit on purpose, as long double's is
  Kakutyou(double x);  // NOLINT(google-explicit-constructor,hicpp-explicit-conversions)

  // The 80-bit encoding: the sign and exponent word and the significand.
  [[nodiscard]] std::uint16_t sign_exponent() const {
    const std::uint32_t field = e == 32768 ? 32767U : static_cast<std::uint32_t>(e);
    return static_cast<std::uint16_t>((s << 15) | field);
  }
  static Kakutyou from_encoding(std::uint16_t sign_exponent, std::uint64_t significand) {
    auto field = static_cast<std::int32_t>(sign_exponent & 0x7fffU);
    if (field == 32767 && significand != (std::uint64_t{1} << 63)) field = 32768;
    return {significand, field, static_cast<std::uint32_t>(sign_exponent >> 15)};
  }
};

namespace detail {

// The operations take inline every case the search meets: normal operands, zeros, infinities
// and NaNs (a search from -1.7e308 to 1.7e308 adds zeros and multiplies infinities in every
// iteration; one from a NaN end meets nothing but NaNs). Denormals, two different NaNs and
// results outside the normal range go out of line to kakutyou.cpp, as cold calls that take the
// fields one by one. The operators, hanbun, the conversion from double and the helpers of their
// inline cases are forced inline: each stands for one instruction of the x87 unit and is used
// in two functions. Left to themselves, GCC at -O2 (which allows a third of the size it allows
// at -O3) and Clang at -O2 judged them too costly and called them, and the long runs of the
// benchmark cost several times what they cost under GCC at -O3.
// The coverage build (NIBUNHOU_COVERAGE) leaves them plain inline functions, called and not
// copied into each caller, so that each branch has one set of counters. It also declares the
// cold calls nothrow, which they are, so that no call carries an exception edge: gcov marks
// such an edge only in a copy of a function that ran, and gcovr took the edges of the copies
// that never did (those the linker drops, those of programs the suite does not run) for
// branches never taken.
#if defined(NIBUNHOU_COVERAGE)
#define NIBUNHOU_COLD __attribute__((cold, noinline, nothrow))
#define NIBUNHOU_INLINE inline
#elif defined(__GNUC__) || defined(__clang__)
#define NIBUNHOU_COLD __attribute__((cold, noinline))
#define NIBUNHOU_INLINE inline __attribute__((always_inline))
#elif defined(_MSC_VER)
#define NIBUNHOU_COLD __declspec(noinline)
#define NIBUNHOU_INLINE __forceinline
#else
#define NIBUNHOU_COLD
#define NIBUNHOU_INLINE inline
#endif
NIBUNHOU_COLD Kakutyou round_pack_special(std::uint32_t s, std::int32_t e, std::uint64_t m,
                                          std::uint64_t rest);
NIBUNHOU_COLD Kakutyou propagate_nan(std::uint64_t ma, std::uint32_t sa, std::uint64_t mb,
                                     std::uint32_t sb);
NIBUNHOU_COLD Kakutyou multiply_special(std::uint64_t ma, std::int32_t ea, std::uint64_t mb,
                                        std::int32_t eb, std::uint32_t s);
NIBUNHOU_COLD Kakutyou add_special(std::uint64_t ma, std::int32_t ea, std::uint32_t sa,
                                   std::uint64_t mb, std::int32_t eb, std::uint32_t sb);
NIBUNHOU_COLD Kakutyou halve_special(std::uint64_t m, std::int32_t e, std::uint32_t s);
NIBUNHOU_COLD double to_double_special(std::uint64_t m, std::int32_t e, std::uint32_t s);

constexpr Kakutyou kDefaultNaN{kTop | kQuiet, kNaN, 1};  // the x87 "real indefinite"

inline bool is_normal(std::int32_t e) { return static_cast<std::uint32_t>(e - 1) < 32766U; }
inline bool is_nan(const Kakutyou& a) { return a.e == kNaN; }
inline bool is_zero(const Kakutyou& a) { return a.e == 0 && a.m == 0; }

// The inline operations below take their operands by reference and write their result into r
// field by field, also what an out-of-line call returns (set), and the operators return r
// rebuilt from its fields. A Kakutyou that is passed by value, stored whole or returned from
// several places travels as two 64-bit words with the exponent and the sign packed into one;
// Clang merges such words before it unpacks them, and every operation in a chain then paid for
// packing and unpacking and tested again what the one before already knew.
NIBUNHOU_INLINE void set(Kakutyou& r, std::uint64_t m, std::int32_t e, std::uint32_t s) {
  r.m = m;
  r.e = e;
  r.s = s;
}
NIBUNHOU_INLINE void set(Kakutyou& r, const Kakutyou& t) { set(r, t.m, t.e, t.s); }

// The result of an operation whose first operand a is a NaN: a made quiet, unless b is another
// NaN, which propagate_nan chooses between. Two equal operands are tested for first: in a
// chain from a NaN end, both are mostly the same NaN.
NIBUNHOU_INLINE void nan_of(Kakutyou& r, const Kakutyou& a, const Kakutyou& b) {
  if ((a.m == b.m && a.s == b.s) || !is_nan(b)) {
    set(r, a.m | kQuiet, kNaN, a.s);
  } else {
    set(r, propagate_nan(a.m, a.s, b.m, b.s));
  }
}

// The normalized significand m (bit 63 set) with the bits below it in rest, rounded to nearest
// even, at exponent e, which may lie outside the normal range before rounding.
NIBUNHOU_INLINE void round_pack(Kakutyou& r, std::uint32_t s, std::int32_t e, std::uint64_t m,
                                std::uint64_t rest) {
  if (!is_normal(e)) {
    set(r, round_pack_special(s, e, m, rest));
    return;
  }
  if (rounds_up(m, rest)) {
    // cppcheck-suppress knownConditionTrueFalse ; true for m = 2^64 - 1 (cppcheck assumes less)
    if (++m == 0) {
      m = kTop;
      if (++e == kInfNan) {
        set(r, kTop, kInfNan, s);
        return;
      }
    }
  }
  set(r, m, e, s);
}

// The product of two normalized significands with exponents ea and eb, which may lie below the
// normal range (denormal operands, normalized).
NIBUNHOU_INLINE void multiply_normalized(Kakutyou& r, std::uint32_t s, std::int32_t ea,
                                         std::uint64_t ma, std::int32_t eb, std::uint64_t mb) {
  std::uint64_t hi = 0;
  std::uint64_t lo = 0;
  mul64(ma, mb, hi, lo);
  // The product of two significands in [2^63, 2^64) lies in [2^126, 2^128): at most one place
  // to normalize.
  std::int32_t e = ea + eb - kBias + 1;
  if ((hi & kTop) == 0) {
    hi = (hi << 1) | (lo >> 63);
    lo <<= 1;
    --e;
  }
  round_pack(r, s, e, hi, lo);
}

// The sum of two normalized, non-zero values with signs sa and sb.
NIBUNHOU_INLINE void add_normalized(Kakutyou& r, std::uint32_t sa, std::int32_t ea,
                                    std::uint64_t ma, std::uint32_t sb, std::int32_t eb,
                                    std::uint64_t mb) {
  if (ea < eb || (ea == eb && ma < mb)) {
    std::swap(sa, sb);
    std::swap(ea, eb);
    std::swap(ma, mb);
  }
  // |a| >= |b|. More than 65 places below a, b is less than half of a's last place, also of
  // the place below when a is a power of two and b is subtracted: the sum rounds to a.
  const auto gap = static_cast<std::uint32_t>(ea - eb);
  if (gap > 65) {
    round_pack(r, sa, ea, ma, 0);
    return;
  }
  // Align b below a in hi:lo. There are 64 bits of room below the significand, so up to 64
  // places nothing falls off; at 65 the one bit that does is kept as a sticky bit. A
  // normalization shift after a subtraction keeps the sticky bit below the rounding position.
  std::uint64_t hi = mb;
  std::uint64_t lo = 0;
  if (gap == 65) {
    hi = 0;
    lo = (mb >> 1) | (mb & 1U);
  } else if (gap != 0) {
    hi = (mb >> 1) >> (gap - 1);
    lo = mb << (64 - gap);
  }
  std::int32_t e = ea;
  if (sa == sb) {
    const std::uint64_t sum = ma + hi;
    if (sum < ma) {
      lo = (sum << 63) | (lo >> 1) | (lo & 1U);
      hi = (sum >> 1) | kTop;
      ++e;
    } else {
      hi = sum;
    }
    round_pack(r, sa, e, hi, lo);
    return;
  }
  const std::uint64_t borrow = lo != 0;
  lo = 0 - lo;
  hi = ma - hi - borrow;
  // cppcheck-suppress knownConditionTrueFalse ; lo is 0 only when b lost no bits (cppcheck
  // assumes it always is)
  if (hi == 0 && lo == 0) {
    set(r, 0, 0, 0);  // exact cancellation gives +0
    return;
  }
  if ((hi & kTop) == 0) {
    if (hi != 0) {
      const int n = clz64(hi);
      hi = (hi << n) | (lo >> (64 - n));
      lo <<= n;
      e -= n;
    } else {
      const int n = clz64(lo);
      hi = lo << n;
      lo = 0;
      e -= 64 + n;
    }
  }
  round_pack(r, sa, e, hi, lo);
}

// a * b.
NIBUNHOU_INLINE void multiply(Kakutyou& r, const Kakutyou& a, const Kakutyou& b) {
  if (is_normal(a.e) && is_normal(b.e)) {
    multiply_normalized(r, a.s ^ b.s, a.e, a.m, b.e, b.m);
  } else if (is_nan(a)) {
    nan_of(r, a, b);
  } else if (is_nan(b)) {
    set(r, b.m | kQuiet, kNaN, b.s);
  } else if (a.e == kInfNan || b.e == kInfNan) {
    if (is_zero(a) || is_zero(b)) {
      set(r, kDefaultNaN);  // zero times infinity
    } else {
      set(r, kTop, kInfNan, a.s ^ b.s);
    }
  } else if (is_zero(a) || is_zero(b)) {
    set(r, 0, 0, a.s ^ b.s);
  } else {
    set(r, multiply_special(a.m, a.e, b.m, b.e, a.s ^ b.s));
  }
}

// a + b, or a - b with flip = 1. A NaN keeps its sign, also when it is subtracted.
NIBUNHOU_INLINE void add(Kakutyou& r, const Kakutyou& a, const Kakutyou& b, std::uint32_t flip) {
  if (is_normal(a.e) && is_normal(b.e)) {
    add_normalized(r, a.s, a.e, a.m, b.s ^ flip, b.e, b.m);
  } else if (is_nan(a)) {
    nan_of(r, a, b);
  } else if (is_nan(b)) {
    set(r, b.m | kQuiet, kNaN, b.s);
  } else if (a.e == kInfNan || b.e == kInfNan) {
    if (a.e != kInfNan) {
      set(r, kTop, kInfNan, b.s ^ flip);
    } else if (b.e == kInfNan && a.s != (b.s ^ flip)) {
      set(r, kDefaultNaN);  // infinity minus infinity
    } else {
      set(r, a);
    }
  } else if (is_zero(b)) {
    if (is_zero(a)) {
      set(r, 0, 0, a.s & (b.s ^ flip));  // -0 only from -0 and -0
    } else {
      set(r, a);
    }
  } else if (is_zero(a)) {
    set(r, b.m, b.e, b.s ^ flip);
  } else {
    set(r, add_special(a.m, a.e, a.s, b.m, b.e, b.s ^ flip));
  }
}

}  // namespace detail

NIBUNHOU_INLINE Kakutyou::Kakutyou(double x) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, &x, sizeof bits);
  const auto field = static_cast<std::int32_t>((bits >> 52) & 0x7ffU);
  s = static_cast<std::uint32_t>(bits >> 63);
  if (static_cast<std::uint32_t>(field - 1) < 2046U) {
    m = detail::kTop | (bits << 11);
    e = field + (detail::kBias - 1023);
  } else if (field != 0) {
    // Infinity, or a NaN: a signalling one is made quiet as it is loaded.
    m = detail::kTop | (bits << 11);
    e = detail::kInfNan;
    if ((bits << 12) != 0) {
      m |= detail::kQuiet;
      e = detail::kNaN;
    }
  } else if ((bits << 1) == 0) {
    m = 0;
    e = 0;
  } else {
    // A subnormal double, fraction * 2^-1074, is a normal value of the extended format.
    const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
    const int n = detail::clz64(fraction);
    m = fraction << n;
    e = 15372 - n;
  }
}

using detail::is_nan;
using detail::is_zero;

NIBUNHOU_INLINE Kakutyou operator*(const Kakutyou& a, const Kakutyou& b) {
  Kakutyou r{0, 0, 0};
  detail::multiply(r, a, b);
  return {r.m, r.e, r.s};
}

NIBUNHOU_INLINE Kakutyou operator+(const Kakutyou& a, const Kakutyou& b) {
  Kakutyou r{0, 0, 0};
  detail::add(r, a, b, 0);
  return {r.m, r.e, r.s};
}

NIBUNHOU_INLINE Kakutyou operator-(const Kakutyou& a, const Kakutyou& b) {
  Kakutyou r{0, 0, 0};
  detail::add(r, a, b, 1);
  return {r.m, r.e, r.s};
}

inline bool operator==(const Kakutyou& a, const Kakutyou& b) {
  if (is_nan(a) || is_nan(b)) return false;
  if (is_zero(a) && is_zero(b)) return true;
  return a.m == b.m && a.e == b.e && a.s == b.s;
}

inline bool operator<(const Kakutyou& a, const Kakutyou& b) {
  if (is_nan(a) || is_nan(b)) return false;
  const bool az = is_zero(a);
  const bool bz = is_zero(b);
  if (az || bz) {
    if (az && bz) return false;
    return az ? b.s == 0 : a.s == 1;
  }
  if (a.s != b.s) return a.s == 1;
  // The encoding orders magnitudes: exponent field first, then significand.
  const bool smaller = a.e < b.e || (a.e == b.e && a.m < b.m);
  const bool larger = a.e > b.e || (a.e == b.e && a.m > b.m);
  return a.s == 0 ? smaller : larger;
}

inline bool operator>(const Kakutyou& a, const Kakutyou& b) { return b < a; }

// a / 2.
NIBUNHOU_INLINE Kakutyou hanbun(const Kakutyou& a) {
  Kakutyou r{a.m, a.e, a.s};  // an infinity stays as it is
  if (a.e > 1 && a.e < detail::kInfNan) {
    r.e = a.e - 1;
  } else if (a.e == detail::kNaN) {
    r.m = a.m | detail::kQuiet;
  } else if (a.e != detail::kInfNan) {
    detail::set(r, detail::halve_special(a.m, a.e, a.s));
  }
  return {r.m, r.e, r.s};
}

// |a|; a NaN loses its sign too, as with the x87 unit's FABS.
inline Kakutyou zettaiti(const Kakutyou& a) { return {a.m, a.e, 0}; }

// To double, rounded to nearest even; beyond the double range an infinity, below it a
// subnormal or a zero.
inline double marume(const Kakutyou& a) {
  const std::int32_t exponent = a.e - detail::kBias;
  if (exponent >= -1022 && exponent <= 1023) {
    std::uint64_t keep = a.m >> 11;
    if (detail::rounds_up(keep, a.m << 53)) ++keep;  // the eleven bits below the last place
    // keep has its integer bit (bit 52) set, which adds one to the exponent field; a carry out
    // of the significand adds one more, up to the encoding of infinity.
    return detail::double_of((static_cast<std::uint64_t>(a.s) << 63) +
                             (static_cast<std::uint64_t>(exponent + 1022) << 52) + keep);
  }
  if (exponent > 1023) {
    // An infinity, a NaN (quiet, with the top of its fraction), or beyond the double range.
    std::uint64_t bits = (static_cast<std::uint64_t>(a.s) << 63) | (std::uint64_t{0x7ff} << 52);
    if (is_nan(a))
      bits |= (std::uint64_t{1} << 51) | ((a.m >> 11) & ((std::uint64_t{1} << 52) - 1));
    return detail::double_of(bits);
  }
  return detail::to_double_special(a.m, a.e, a.s);
}

}  // namespace nibunhou_soft

#endif
