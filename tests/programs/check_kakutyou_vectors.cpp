// Checks this build's software extended format against the x87 unit's vectors
// (helpers/kakutyou_vectors_format.h), bit for bit: built for every target, so that big-endian
// machines and the portable wide integers are proven by what they compute themselves. Writes how
// many operations of each kind agreed; fails on the first few that do not, on a short file, and on
// a file that lacks any kind of operation. usage: nibunhou_kakutyou_check FILE
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "kakutyou.h"
#include "kakutyou_vectors_format.h"

namespace {

using kakutyou_vectors::Record;
using kakutyou_vectors::Value;
using nibunhou_soft::Kakutyou;

constexpr unsigned long long kAtLeast = 500000;  // operations in the file, or it is not whole

Kakutyou kakutyou_of(Value v) { return Kakutyou::from_encoding(v.sign_exponent, v.significand); }

double double_of(Value v) {
  double d = 0;
  std::memcpy(&d, &v.significand, sizeof d);
  return d;
}

Value value_of(Kakutyou a) { return {a.sign_exponent(), a.m}; }

Value value_of(double d) {
  Value v{0, 0};
  std::memcpy(&v.significand, &d, sizeof d);
  return v;
}

// What this build computes for the record's operation.
Value compute(const Record& r) {
  const Kakutyou a = kakutyou_of(r.a);
  const Kakutyou b = kakutyou_of(r.b);
  switch (r.operation) {
    case kakutyou_vectors::kMul:
      return value_of(a * b);
    case kakutyou_vectors::kAdd:
      return value_of(a + b);
    case kakutyou_vectors::kSub:
      return value_of(a - b);
    case kakutyou_vectors::kHalf:
      return value_of(hanbun(a));
    case kakutyou_vectors::kAbs:
      return value_of(zettaiti(a));
    case kakutyou_vectors::kLoad:
      return value_of(Kakutyou(double_of(r.a)));
    case kakutyou_vectors::kStore:
      return value_of(marume(a));
    default:  // kCompare
      return {0, std::uint64_t{(a == b ? 1U : 0U) | (a < b ? 2U : 0U) | (a > b ? 4U : 0U)}};
  }
}

void print_value(Value v) {
  std::fprintf(stderr, "%04x:%016" PRIx64, static_cast<unsigned>(v.sign_exponent), v.significand);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: nibunhou_kakutyou_check FILE   (- for standard input)\n");
    return 2;
  }
  // Standard input for a build that has no files, the WebAssembly one.
  std::FILE* in = std::strcmp(argv[1], "-") == 0 ? stdin : std::fopen(argv[1], "rb");
  if (in == nullptr) {
    std::perror(argv[1]);
    return 1;
  }
  static const char kinds[] = "*+-halsc";
  unsigned long long counts[sizeof kinds - 1] = {};
  unsigned long long total = 0;
  int failures = 0;
  unsigned char bytes[kakutyou_vectors::kRecordSize];
  std::size_t got = 0;
  while ((got = std::fread(bytes, 1, sizeof bytes, in)) == sizeof bytes) {
    const Record r = kakutyou_vectors::decode(bytes);
    const char* kind = std::strchr(kinds, r.operation);
    if (r.operation == 0 || kind == nullptr) {
      std::fprintf(stderr, "%s: record %llu has no operation\n", argv[1], total);
      return 1;
    }
    const Value mine = compute(r);
    if (mine.sign_exponent != r.result.sign_exponent || mine.significand != r.result.significand) {
      if (++failures <= 10) {
        std::fprintf(stderr, "%c of ", r.operation);
        print_value(r.a);
        std::fprintf(stderr, " and ");
        print_value(r.b);
        std::fprintf(stderr, ": ");
        print_value(mine);
        std::fprintf(stderr, ", x87 ");
        print_value(r.result);
        std::fprintf(stderr, "\n");
      }
    }
    ++counts[kind - kinds];
    ++total;
  }
  const bool read_error = std::ferror(in) != 0;
  if (in != stdin) std::fclose(in);
  if (read_error || got != 0) {
    std::fprintf(stderr, "%s: cannot read the vectors, or a record is cut short\n", argv[1]);
    return 1;
  }
  std::printf("%llu operations:", total);
  for (std::size_t i = 0; i < sizeof counts / sizeof *counts; ++i) {
    std::printf(" %c %llu", kinds[i], counts[i]);
  }
  std::printf("; %d differ from the x87 unit\n", failures);
  bool whole = total >= kAtLeast;
  for (const unsigned long long n : counts) whole = whole && n > 0;
  if (!whole) {
    std::fprintf(stderr, "%s: too few operations, or a kind of operation missing\n", argv[1]);
    return 1;
  }
  return failures == 0 ? 0 : 1;
}
