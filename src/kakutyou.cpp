// The cold paths of the software extended format: zeros, denormals, infinities and NaNs, and
// results that leave the normal range. Each follows what the x87 unit does with its exceptions
// masked, as they are by default.
#include "kakutyou.h"

namespace nibunhou_soft::detail {

namespace {

// A finite non-zero value with its significand normalized; a denormal gets an exponent below 1.
void normalize(Kakutyou a, std::int32_t& e, std::uint64_t& m) {
  if (a.e != 0) {
    e = a.e;
    m = a.m;
    return;
  }
  const int n = clz64(a.m);
  e = 1 - n;
  m = a.m << n;
}

}  // namespace

// An operation with a NaN operand gives that NaN, made quiet. Of two NaNs a quiet one wins over
// a signalling one; otherwise the larger significand wins, and with equal significands the
// positive one.
Kakutyou propagate_nan(std::uint64_t ma, std::uint32_t sa, std::uint64_t mb, std::uint32_t sb) {
  const Kakutyou a{ma, kNaN, sa};
  const Kakutyou b{mb, kNaN, sb};
  Kakutyou pick = a;
  if (!is_nan(a)) {
    pick = b;
  } else if (is_nan(b)) {
    const bool a_quiet = (a.m & kQuiet) != 0;
    const bool b_quiet = (b.m & kQuiet) != 0;
    if (a_quiet != b_quiet) {
      pick = a_quiet ? a : b;
    } else if (b.m > a.m || (b.m == a.m && b.s == 0)) {
      pick = b;
    }
  }
  pick.m |= kQuiet;
  return pick;
}

// A subnormal double, fraction * 2^-1074, is a normal value of the extended format.
Kakutyou from_double_subnormal(std::uint64_t bits) {
  const auto s = static_cast<std::uint32_t>(bits >> 63);
  const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
  const int n = clz64(fraction);
  return {fraction << n, 15372 - n, s};
}

Kakutyou round_pack_special(std::uint32_t s, std::int32_t e, std::uint64_t m, std::uint64_t rest) {
  if (e >= kInfNan) return {kTop, kInfNan, s};
  // Below the normal range: denormalize the exact result, then round once. A carry into the
  // integer bit gives the smallest normal value; nothing left gives a zero with the sign.
  shift_right_jam(m, rest, static_cast<unsigned>(1 - e));
  if (rest > kHalf || (rest == kHalf && (m & 1U) != 0)) ++m;
  return {m, (m & kTop) != 0 ? 1 : 0, s};
}

// Neither is an infinity, a NaN or a zero; one is a denormal.
Kakutyou multiply_special(std::uint64_t ma_, std::int32_t ea_, std::uint64_t mb_, std::int32_t eb_,
                          std::uint32_t s) {
  const Kakutyou a{ma_, ea_, 0};
  const Kakutyou b{mb_, eb_, 0};
  std::int32_t ea = 0;
  std::int32_t eb = 0;
  std::uint64_t ma = 0;
  std::uint64_t mb = 0;
  normalize(a, ea, ma);
  normalize(b, eb, mb);
  return multiply_normalized(s, ea, ma, eb, mb);
}

// Neither is an infinity, a NaN or a zero; one is a denormal.
Kakutyou add_special(std::uint64_t ma_, std::int32_t ea_, std::uint32_t sa, std::uint64_t mb_,
                     std::int32_t eb_, std::uint32_t sb) {
  const Kakutyou a{ma_, ea_, sa};
  const Kakutyou b{mb_, eb_, sb};
  std::int32_t ea = 0;
  std::int32_t eb = 0;
  std::uint64_t ma = 0;
  std::uint64_t mb = 0;
  normalize(a, ea, ma);
  normalize(b, eb, mb);
  return add_normalized(a.s, ea, ma, sb, eb, mb);
}

Kakutyou halve_special(std::uint64_t m_, std::int32_t e_, std::uint32_t s) {
  const Kakutyou a{m_, e_, s};
  if (is_zero(a)) return a;
  std::int32_t e = 0;
  std::uint64_t m = 0;
  normalize(a, e, m);
  return round_pack(a.s, e - 1, m, 0);
}

// Below the normal doubles.
double to_double_special(std::uint64_t m_, std::int32_t e_, std::uint32_t s) {
  const Kakutyou a{m_, e_, s};
  std::uint64_t bits = static_cast<std::uint64_t>(a.s) << 63;
  if (a.e != 0) {
    // Below the normal doubles (a zero or a denormal of the extended format is far below even
    // the smallest subnormal double, and rounds to zero): the subnormal k * 2^-1074, rounded
    // once from the exact value. A carry to 2^52 is the encoding of the smallest normal double.
    std::uint64_t keep = a.m;
    std::uint64_t rest = 0;
    shift_right_jam(keep, rest, static_cast<unsigned>(-1011 - (a.e - kBias)));
    if (rest > kHalf || (rest == kHalf && (keep & 1U) != 0)) ++keep;
    bits |= keep;
  }
  double d = 0;
  std::memcpy(&d, &bits, sizeof d);
  return d;
}

}  // namespace nibunhou_soft::detail
