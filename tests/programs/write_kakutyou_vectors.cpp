// Writes the vectors of the software extended format (helpers/kakutyou_vectors_format.h) to FILE:
// the cases of kakutyou_cases.h, a share of what the differential test runs, each result the x87
// unit's. usage: nibunhou_kakutyou_vectors FILE
#include <cstdio>

#include "kakutyou_cases.h"
#include "kakutyou_vectors_format.h"
#include "x87.h"

#ifdef NIBUNHOU_TEST_X87

namespace {

using kakutyou_cases::bits_of;
using kakutyou_vectors::Value;
using nibunhou_soft::Kakutyou;

// The share of the differential test's rounds: all of its fixed cases, and about a million
// operations.
constexpr int kRounds = 15000;

Value value_of(Kakutyou a) { return {a.sign_exponent(), a.m}; }
Value value_of(std::uint64_t bits) { return {0, bits}; }

class Recorder {
 public:
  explicit Recorder(std::FILE* out) : out_(out) {}
  [[nodiscard]] static bool failed() { return false; }
  [[nodiscard]] bool ok() const { return ok_; }
  [[nodiscard]] unsigned long long count() const { return count_; }

  Kakutyou mul(Kakutyou a, Kakutyou b) {
    return put(kakutyou_vectors::kMul, a, b, X87Unit::mul(a, b));
  }
  Kakutyou add(Kakutyou a, Kakutyou b) {
    return put(kakutyou_vectors::kAdd, a, b, X87Unit::add(a, b));
  }
  Kakutyou sub(Kakutyou a, Kakutyou b) {
    return put(kakutyou_vectors::kSub, a, b, X87Unit::sub(a, b));
  }
  Kakutyou half(Kakutyou a) { return put(kakutyou_vectors::kHalf, a, a, X87Unit::half(a)); }
  Kakutyou abs(Kakutyou a) { return put(kakutyou_vectors::kAbs, a, a, X87Unit::abs(a)); }
  Kakutyou load(double d) {
    const Kakutyou r = X87Unit::load(d);
    write({kakutyou_vectors::kLoad, value_of(bits_of(d)), value_of(bits_of(d)), value_of(r)});
    return r;
  }
  double store(Kakutyou a) {
    const double r = X87Unit::store(a);
    write({kakutyou_vectors::kStore, value_of(a), value_of(a), value_of(bits_of(r))});
    return r;
  }
  void compare(Kakutyou a, Kakutyou b) {
    write({kakutyou_vectors::kCompare, value_of(a), value_of(b),
           value_of(std::uint64_t{X87Unit::compare(a, b)})});
  }

 private:
  Kakutyou put(kakutyou_vectors::Operation op, Kakutyou a, Kakutyou b, Kakutyou r) {
    write({op, value_of(a), value_of(b), value_of(r)});
    return r;
  }
  void write(const kakutyou_vectors::Record& r) {
    unsigned char bytes[kakutyou_vectors::kRecordSize];
    kakutyou_vectors::encode(r, bytes);
    if (std::fwrite(bytes, sizeof bytes, 1, out_) != 1) ok_ = false;
    ++count_;
  }

  std::FILE* out_;
  bool ok_ = true;
  unsigned long long count_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: nibunhou_kakutyou_vectors FILE\n");
    return 2;
  }
  std::FILE* out = std::fopen(argv[1], "wb");
  if (out == nullptr) {
    std::perror(argv[1]);
    return 1;
  }
  Recorder recorder(out);
  kakutyou_cases::every_family(recorder, kRounds);
  const bool closed = std::fclose(out) == 0;
  if (!recorder.ok() || !closed) {
    std::fprintf(stderr, "%s: cannot write the vectors\n", argv[1]);
    return 1;
  }
  std::printf("%llu operations of the x87 unit written to %s\n", recorder.count(), argv[1]);
  return 0;
}

#else

// The vectors are the x87 unit's: only an x86 build with GCC, or with long double the x87
// format, can write them.
int main() {
  std::fprintf(stderr, "nibunhou_kakutyou_vectors: this build has no x87 unit\n");
  return 1;
}

#endif
