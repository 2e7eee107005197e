// The cases of the software extended format's checks against the x87 unit: operands of every
// magnitude and every significand pattern; exponent gaps around 64; products and sums built to
// fall exactly on a tie or just beside it; zeros, infinities, NaNs, denormals and subnormal
// doubles; results that overflow or underflow; and chains shaped like the polynomial and like the
// search loop.
//
// Each case family is a function over an Ops, which carries out the operations and gives their
// results: the differential test's compares the software type with the x87 unit at once; the
// vector writer's records the x87 unit's results for the cross targets to check. Ops has
//   Kakutyou mul(a, b), add(a, b), sub(a, b), half(a), abs(a), load(double)
//   double store(a)      void compare(a, b)      bool failed() (stop early)
// rounds scales each family (the differential test runs its full share, the vectors a part).
#ifndef NIBUNHOU_TESTS_KAKUTYOU_CASES_H
#define NIBUNHOU_TESTS_KAKUTYOU_CASES_H

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

#include "bits.h"
#include "kakutyou.h"

namespace kakutyou_cases {

using nibunhou_soft::Kakutyou;

constexpr std::uint64_t kTop = std::uint64_t{1} << 63;
constexpr std::uint64_t kQuiet = std::uint64_t{1} << 62;

// Splitmix64: fast, and the same sequence on every machine.
class Random {
 public:
  explicit Random(std::uint64_t seed) : state_(seed) {}
  std::uint64_t next() {
    std::uint64_t z = (state_ += 0x9e3779b97f4a7c15U);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9U;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebU;
    return z ^ (z >> 31);
  }
  // 0 <= n < bound
  std::uint64_t below(std::uint64_t bound) { return next() % bound; }
  std::int32_t between(std::int32_t lo, std::int32_t hi) {
    const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(hi) - lo + 1);
    return lo + static_cast<std::int32_t>(below(span));
  }
  bool chance(unsigned percent) { return below(100) < percent; }

 private:
  std::uint64_t state_;
};

// A NaN or an infinity by its encoding: exponent field 32767, significand m.
inline Kakutyou encoded(std::uint64_t m, std::uint32_t sign) {
  return Kakutyou::from_encoding(static_cast<std::uint16_t>((sign << 15) | 0x7fffU), m);
}

inline std::string describe(Kakutyou a) {
  char text[64];
  std::snprintf(text, sizeof text, "%04x:%016llx", a.sign_exponent(),
                static_cast<unsigned long long>(a.m));
  return text;
}

inline bool same(Kakutyou a, Kakutyou b) {
  return a.m == b.m && a.sign_exponent() == b.sign_exponent();
}

// Operands: a mix of every kind the format has, weighted towards the ones with edges.
class Operands {
 public:
  explicit Operands(std::uint64_t seed) : random_(seed) {}
  Random& random() { return random_; }

  std::uint32_t sign() { return static_cast<std::uint32_t>(random_.below(2)); }

  // A significand: any pattern, or one with long runs of zeros or ones, the integer bit set.
  std::uint64_t significand() {
    std::uint64_t m = random_.next();
    switch (random_.below(6)) {
      case 0:
        m &= ~std::uint64_t{0} << random_.below(64);  // trailing zeros
        break;
      case 1:
        m |= (std::uint64_t{1} << random_.below(64)) - 1;  // trailing ones
        break;
      case 2:
        m = random_.chance(50) ? 0 : ~std::uint64_t{0};
        m ^= std::uint64_t{1} << random_.below(64);
        break;
      case 3:
        m &= ~std::uint64_t{0x7ff};  // a double's significand
        break;
      default:
        break;
    }
    return m | kTop;
  }

  Kakutyou normal(std::int32_t lo = 1, std::int32_t hi = 32766) {
    return {significand(), random_.between(lo, hi), sign()};
  }

  Kakutyou special() {
    switch (random_.below(7)) {
      case 0:
        return {0, 0, sign()};
      case 1:
        return {kTop, 32767, sign()};
      case 2:  // quiet NaN
        return encoded(kTop | kQuiet | (random_.next() >> 2) * random_.below(2), sign());
      case 3: {  // signalling NaN
        std::uint64_t payload = random_.next() >> 2;
        if (payload == 0) payload = 1;
        return encoded(kTop | payload, sign());
      }
      case 4:
        return encoded(kTop | kQuiet, 1);  // the default NaN
      default: {                           // denormal
        std::uint64_t m = random_.next() >> (1 + random_.below(63));
        if (m == 0) m = 1;
        return {m, 0, sign()};
      }
    }
  }

  double any_double() {
    switch (random_.below(4)) {
      case 0:
        return double_bits::double_of(random_.next());  // any pattern: NaNs, infinities, subnormals
      case 1:                                           // subnormal
        return double_bits::double_of((random_.next() >> (12 + random_.below(52))) |
                                      (std::uint64_t{sign()} << 63));
      default:  // normal, any magnitude
        return std::ldexp(static_cast<double>(random_.next() >> 11) * 0x1p-53 + 0.5,
                          random_.between(-1074, 1024)) *
               (random_.chance(50) ? 1 : -1);
    }
  }

  Kakutyou any() {
    const auto kind = random_.below(100);
    if (kind < 40) return normal();
    if (kind < 55) return normal(16383 - 200, 16383 + 200);
    if (kind < 65) return random_.chance(50) ? normal(1, 150) : normal(32617, 32766);
    if (kind < 80) return special();
    return any_double();
  }

 private:
  Random random_;
};

// Every binary operation on a and b, and the unary ones on a.
template <typename Ops>
void every_operation(Ops& d, Kakutyou a, Kakutyou b) {
  d.mul(a, b);
  d.add(a, b);
  d.sub(a, b);
  d.compare(a, b);
  d.half(a);
  d.abs(a);
  d.store(a);
}

template <typename Ops>
void any_operands_of_every_kind(Ops& d, int rounds) {
  Operands o(1);
  for (int i = 0; i < rounds && !d.failed(); ++i) every_operation(d, o.any(), o.any());
}

template <typename Ops>
void exponent_gaps_around_the_significand_width(Ops& d, int rounds) {
  Operands o(2);
  Random& r = o.random();
  for (int i = 0; i < 4 * rounds && !d.failed(); ++i) {
    const Kakutyou a = o.normal(200, 32700);
    const std::int32_t gap = r.chance(70) ? r.between(58, 70) : r.between(0, 140);
    Kakutyou b = o.normal();
    b.e = a.e - gap;
    if (r.chance(50)) {
      // Few bits set: the part below a's last place is exactly a half, a half and a bit, a
      // quarter, ...
      b.m = kTop | (r.chance(50) ? 0 : std::uint64_t{1} << r.below(64));
    }
    d.add(a, b);
    d.sub(a, b);
    d.add(b, a);
    d.sub(b, a);
  }
}

// Differences of neighbours, where almost everything cancels (also across a power of two, where
// the larger one's significand is 2^63 and the smaller one's all ones), and sums and products
// whose rounding carries out of an all-ones significand: at the top of the range into infinity,
// at the bottom out of the denormals.
template <typename Ops>
void cancellation_and_carries_at_the_edges(Ops& d, int rounds) {
  Operands o(7);
  Random& r = o.random();
  for (int i = 0; i < rounds && !d.failed(); ++i) {
    const std::int32_t e = r.chance(80) ? r.between(2, 32766) : r.between(2, 80);
    const std::uint32_t s = o.sign();
    const auto k = r.below(std::uint64_t{1} << r.below(40));
    const Kakutyou a{o.significand(), e, s};
    const Kakutyou below{a.m > kTop + k ? a.m - k - 1 : ~std::uint64_t{0} - k, e, s};
    const Kakutyou binade{kTop, e, s};
    const Kakutyou under{~std::uint64_t{0} - k, e - 1, s};
    d.sub(a, below);
    d.sub(below, a);
    d.sub(binade, under);
    d.sub(under, binade);
    d.add(binade, Kakutyou{under.m, under.e, s ^ 1U});
  }
  for (std::uint64_t k = 0; k < 64 && !d.failed(); ++k) {
    for (const std::int32_t e : {32766, 32700, 1, 2, 70}) {
      for (std::int32_t gap = 60; gap <= 68; ++gap) {
        const Kakutyou top{~std::uint64_t{0} - k, e, o.sign()};
        const Kakutyou small{kTop | (std::uint64_t{1} << k), std::max(1, e - gap), top.s};
        d.add(top, small);
        d.sub(top, Kakutyou{small.m, small.e, small.s ^ 1U});
      }
      // All-ones significands whose product rounds up, at the top and at the bottom.
      const Kakutyou a{~std::uint64_t{0} - k, e, o.sign()};
      const Kakutyou b{~std::uint64_t{0} - (k << 20), 16383 + (e > 16383 ? 0 : -e), o.sign()};
      d.mul(a, b);
      d.mul(b, a);
      d.mul(a, Kakutyou{kTop + k, 16383, 0});
    }
  }
}

// Two odd factors whose bit widths add up to 64 or 65 give products whose dropped bits are
// exactly a half (one odd bit dropped) or a quarter / three quarters; wider ones give every
// sticky pattern. Near the bottom of the range the tie falls on a denormal's last place.
template <typename Ops>
void products_on_ties_and_beside_them(Ops& d, int rounds) {
  Operands o(3);
  Random& r = o.random();
  for (int i = 0; i < 2 * rounds && !d.failed(); ++i) {
    const int wa = r.between(2, 63);
    const int wb = std::min(64, std::max(2, r.between(64, 70) - wa + (r.chance(20) ? 0 : 1)));
    const std::uint64_t u = (r.next() >> (64 - wa)) | (std::uint64_t{1} << (wa - 1)) | 1U;
    const std::uint64_t v = (r.next() >> (64 - wb)) | (std::uint64_t{1} << (wb - 1)) | 1U;
    const std::int32_t ea = r.chance(70) ? r.between(16000, 16700) : r.between(1, 32766);
    // The product's exponent is about ea + eb - 16383: mid-range, near the top, or near the
    // bottom of the normal range.
    std::int32_t eb = r.between(16000, 16700);
    if (r.chance(15)) eb = 32767 + 16383 - ea + r.between(-70, 70);
    if (r.chance(15)) eb = 16383 - ea + r.between(-70, 10);
    const Kakutyou a{u << (64 - wa), ea, o.sign()};
    const Kakutyou b{v << (64 - wb), std::max(1, std::min(32766, eb)), o.sign()};
    d.mul(a, b);
    d.mul(b, a);
  }
  // (2^63 + 1)(2^63 + 2^(k-1) - 1), denormalized by k places: the bit below the last place is
  // set, the next 63 are clear, and only bits that denormalizing shifts out are set below them.
  for (int k = 2; k < 64; ++k) {
    for (std::int32_t ea = 8000; ea < 8100; ++ea) {
      const Kakutyou a{kTop + 1 + (static_cast<std::uint64_t>(ea - 8000) << 20), ea, o.sign()};
      const Kakutyou b{kTop + (std::uint64_t{1} << (k - 1)) - 1, 16384 - k - ea, o.sign()};
      d.mul(a, b);
      d.mul(b, a);
    }
  }
  // 3 * 2^62 * (2^65 + 1) / 3 = 2^127 + 2^62: a significand of exactly 2^63 with a quarter
  // below it, denormalized by 63 to 66 places, where only the quarter decides.
  for (std::int32_t shift = 62; shift <= 66; ++shift) {
    for (std::uint32_t sign = 0; sign < 2; ++sign) {
      const Kakutyou a{std::uint64_t{3} << 62, 8000, sign};
      const Kakutyou b{0xaaaaaaaaaaaaaaabU, 16383 - shift - 8000, 0};
      d.mul(a, b);
      d.mul(b, a);
    }
  }
}

// Extended values whose last eleven bits (or, below the normal doubles, the bits below a
// subnormal's last place) are exactly a half, or just beside it.
template <typename Ops>
void conversions_to_double_on_ties(Ops& d, int rounds) {
  Operands o(4);
  Random& r = o.random();
  for (int i = 0; i < 3 * rounds && !d.failed(); ++i) {
    const std::int32_t exponent =
        r.chance(40) ? r.between(-1022, 1023) : r.between(-1090, -1022) + (r.chance(5) ? 2100 : 0);
    const int dropped = exponent >= -1022 ? 11 : std::min(64, 11 + (-1022 - exponent));
    std::uint64_t m = r.next() | kTop;
    const std::uint64_t below =
        dropped == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << dropped) - 1;
    const std::uint64_t half = std::uint64_t{1} << (dropped - 1);
    switch (r.below(4)) {
      case 0:
        m = (m & ~below) | half;
        break;
      case 1:
        m = (m & ~below) | (half + 1);
        break;
      case 2:
        m = (m & ~below) | (half - 1);
        break;
      default:
        break;
    }
    if (dropped == 64) m |= kTop;
    const Kakutyou a{m, 16383 + exponent, o.sign()};
    d.store(a);
    d.store(Kakutyou{~std::uint64_t{0}, 16383 + exponent, o.sign()});  // carries all the way
  }
  for (int i = 0; i < 2 * rounds && !d.failed(); ++i) d.store(d.load(o.any_double()));
}

template <typename Ops>
void zeros_infinities_nans_and_denormals(Ops& d, int rounds) {
  Operands o(5);
  for (int i = 0; i < rounds && !d.failed(); ++i) {
    const Kakutyou a = o.special();
    const Kakutyou b = o.random().chance(50) ? o.special() : o.any();
    every_operation(d, a, b);
    every_operation(d, b, a);
  }
  // Every pair of the fixed special values, both ways.
  const Kakutyou fixed[] = {{0, 0, 0},
                            {0, 0, 1},
                            {kTop, 32767, 0},
                            {kTop, 32767, 1},
                            encoded(kTop | kQuiet, 1),
                            encoded(kTop | kQuiet, 0),
                            encoded(kTop | kQuiet | 5, 0),
                            encoded(kTop | 5, 1),
                            encoded(kTop | 7, 0),
                            {1, 0, 0},
                            {kTop - 1, 0, 1},
                            {kTop, 1, 0},
                            {~std::uint64_t{0}, 32766, 1}};
  for (const Kakutyou& a : fixed) {
    for (const Kakutyou& b : fixed) every_operation(d, a, b);
  }
}

// The polynomial, term by term, and the loop's midpoint, products and width, on doubles of
// every magnitude: each intermediate result is compared.
template <typename Ops>
void chains_shaped_like_the_polynomial_and_the_loop(Ops& d, int rounds) {
  Operands o(6);
  Random& r = o.random();
  const double tolerance = 1e-6;
  for (int i = 0; i < rounds / 3 && !d.failed(); ++i) {
    double x = o.any_double();
    if (r.chance(30)) x = (static_cast<double>(r.next() >> 11) * 0x1p-53 - 0.5) * 20;
    if (r.chance(5)) x = r.chance(50) ? 1.7976931348623157e308 : 4.9e-324;
    if (r.chance(5)) x = -x;
    const Kakutyou v = d.load(x);
    const Kakutyou three = d.load(3.0);
    const Kakutyou eight = d.load(8.0);
    Kakutyou s = d.mul(d.mul(d.mul(d.mul(v, v), v), v), v);
    s = d.sub(s, d.mul(d.mul(d.mul(d.mul(v, three), v), v), v));
    s = d.sub(s, d.mul(d.mul(d.mul(v, three), v), v));
    s = d.sub(s, d.mul(d.mul(v, eight), v));
    s = d.add(s, d.mul(v, eight));
    s = d.sub(s, d.load(10.0));
    const double fx = d.store(s);

    const double y = r.chance(50) ? o.any_double() : x + std::ldexp(1.0, r.between(-60, 10));
    const double mid = d.store(d.half(d.add(v, d.load(y))));
    const Kakutyou f_left = d.load(fx);
    const Kakutyou f_mid = d.load(mid);
    const Kakutyou product = d.mul(f_left, f_mid);
    d.compare(product, d.load(0.0));
    d.compare(d.mul(f_left, d.load(y)), d.load(0.0));
    const Kakutyou width = d.abs(d.sub(v, d.load(y)));
    d.compare(width, d.load(tolerance));
  }
}

// Every family, for the vectors.
template <typename Ops>
void every_family(Ops& d, int rounds) {
  any_operands_of_every_kind(d, rounds);
  exponent_gaps_around_the_significand_width(d, rounds);
  cancellation_and_carries_at_the_edges(d, rounds);
  products_on_ties_and_beside_them(d, rounds);
  conversions_to_double_on_ties(d, rounds);
  zeros_infinities_nans_and_denormals(d, rounds);
  chains_shaped_like_the_polynomial_and_the_loop(d, rounds);
}

}  // namespace kakutyou_cases

#endif
