// The cold paths of the software extended format: denormals, two different NaNs, and results
// that leave the normal range. Each follows what the x87 unit does with its exceptions
// masked, as they are by default.
#include "kakutyou_soft.h"

namespace nibunhou_soft::detail {

namespace {

// hi:lo shifted right by k; whatever is shifted out is ORed into the lowest bit, which is all
// that rounding needs to know of it.
void shift_right_jam(std::uint64_t& hi, std::uint64_t& lo, unsigned k) {
  if (k == 0) return;
  if (k < 64) {
    const std::uint64_t lost = lo << (64 - k);
    lo = (hi << (64 - k)) | (lo >> k) | (lost != 0);
    hi >>= k;
  } else if (k == 64) {
    lo = hi | (lo != 0);
    hi = 0;
  } else if (k < 128) {
    const std::uint64_t lost = (hi << (128 - k)) | lo;
    lo = (hi >> (k - 64)) | (lost != 0);
    hi = 0;
  } else {
    lo = (hi | lo) != 0;
    hi = 0;
  }
}

// A finite non-zero value's significand normalized: a denormal (exponent field 0) gets an
// exponent below 1.
void normalize(std::int32_t& e, std::uint64_t& m) {
  if (e != 0) return;
  const int n = clz64(m);
  e = 1 - n;
  m <<= n;
}

}  // namespace

// Of two NaNs, the result is a quiet one over a signalling one; otherwise the larger
// significand, and with equal significands the positive one; made quiet.
Kakutyou propagate_nan(std::uint64_t ma, std::uint32_t sa, std::uint64_t mb, std::uint32_t sb) {
  const bool a_quiet = (ma & kQuiet) != 0;
  const bool b_quiet = (mb & kQuiet) != 0;
  const bool pick_b = a_quiet != b_quiet ? b_quiet : mb > ma || (mb == ma && sb == 0);
  return pick_b ? Kakutyou{mb | kQuiet, kNaN, sb} : Kakutyou{ma | kQuiet, kNaN, sa};
}

Kakutyou round_pack_special(std::uint32_t s, std::int32_t e, std::uint64_t m, std::uint64_t rest) {
  if (e >= kInfNan) return {kTop, kInfNan, s};
  // Below the normal range: denormalize the exact result, then round once. A carry into the
  // integer bit gives the smallest normal value; nothing left gives a zero with the sign.
  shift_right_jam(m, rest, static_cast<unsigned>(1 - e));
  if (rounds_up(m, rest)) ++m;
  return {m, (m & kTop) != 0 ? 1 : 0, s};
}

// Neither is an infinity, a NaN or a zero; one is a denormal.
Kakutyou multiply_special(std::uint64_t ma, std::int32_t ea, std::uint64_t mb, std::int32_t eb,
                          std::uint32_t s) {
  normalize(ea, ma);
  normalize(eb, mb);
  Kakutyou r{0, 0, 0};
  multiply_normalized(r, s, ea, ma, eb, mb);
  return r;
}

// Neither is an infinity, a NaN or a zero; one is a denormal.
Kakutyou add_special(std::uint64_t ma, std::int32_t ea, std::uint32_t sa, std::uint64_t mb,
                     std::int32_t eb, std::uint32_t sb) {
  normalize(ea, ma);
  normalize(eb, mb);
  Kakutyou r{0, 0, 0};
  add_normalized(r, sa, ea, ma, sb, eb, mb);
  return r;
}

// A zero, a denormal, or a normal value with the smallest exponent.
Kakutyou halve_special(std::uint64_t m, std::int32_t e, std::uint32_t s) {
  if (e == 0 && m == 0) return {0, 0, s};
  normalize(e, m);
  Kakutyou r{0, 0, 0};
  round_pack(r, s, e - 1, m, 0);
  return r;
}

// Below the normal doubles.
double to_double_special(std::uint64_t m, std::int32_t e, std::uint32_t s) {
  std::uint64_t bits = static_cast<std::uint64_t>(s) << 63;
  if (e != 0) {
    // Below the normal doubles (a zero or a denormal of the extended format is far below even
    // the smallest subnormal double, and rounds to zero): the subnormal k * 2^-1074, rounded
    // once from the exact value. A carry to 2^52 is the encoding of the smallest normal double.
    std::uint64_t rest = 0;
    shift_right_jam(m, rest, static_cast<unsigned>(-1011 - (e - kBias)));
    if (rounds_up(m, rest)) ++m;
    bits |= m;
  }
  return double_of(bits);
}

}  // namespace nibunhou_soft::detail
