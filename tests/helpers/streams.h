// The property test's generated standard-input streams, from a fixed seed: shard N's streams
// are those of Streams(kSeed + N). Shared by the tests that run the program on them.
#ifndef NIBUNHOU_TESTS_STREAMS_H
#define NIBUNHOU_TESTS_STREAMS_H

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>

#include "bits.h"

namespace property_streams {

// The shards' count is the build's (tests/CMakeLists.txt), which makes one test of each.
constexpr int kShards = NIBUNHOU_PROPERTY_SHARDS;
constexpr int kStreamsPerShard = 300;
constexpr unsigned kSeed = 20261220;

class Streams {
 public:
  explicit Streams(unsigned seed) : rng_(seed) {}

  std::string next() {
    std::string s;
    const int tokens = pick(0, 6);
    for (int i = 0; i < tokens; ++i) {
      if (i > 0 || chance(0.3)) s += separator();
      s += token();
    }
    if (chance(0.6)) s += separator();
    // End of input anywhere, in the middle of a token too.
    if (!s.empty() && chance(0.15))
      s.resize(static_cast<size_t>(pick(0, static_cast<int>(s.size()))));
    return s;
  }

 private:
  int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
  bool chance(double p) { return std::bernoulli_distribution(p)(rng_); }

  std::string separator() {
    static const char* const kinds[] = {" ", "\n", "\t", "\r\n", "\n\n\n", "  \n ", "\v\f"};
    return kinds[pick(0, 6)];
  }

  static std::string formatted(const char* format, double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
  }

  double any_double() {
    // Every magnitude: a random exponent and significand, now and then a raw bit pattern.
    if (chance(0.2)) {
      return double_bits::double_of(std::uniform_int_distribution<uint64_t>()(rng_));
    }
    const double m = std::uniform_real_distribution<double>(-10.0, 10.0)(rng_);
    return std::ldexp(m, pick(-1074, 1023));
  }

  std::string token() {
    static const char* const words[] = {
        "nan", "-nan", "NaN",  "inf",   "-inf",  "Infinity", "nan(123)", "q",      "abc", "0x",
        "1e",  "1e+",  "-",    "+",     ".",     "e5",       "0x1p",     "5abc",   "-0",  "0",
        "4",   "5",    "4.12", "1e308", "2e308", "-1e400",   "1e-400",   "0x1.8p1"};
    switch (pick(0, 11)) {
      case 0:
        return words[pick(0, static_cast<int>(sizeof words / sizeof *words) - 1)];
      case 1:
        return formatted("%.17g", any_double());
      case 2:
        return formatted("%a", any_double());
      case 3:
        return formatted("%g", std::uniform_real_distribution<double>(-20.0, 20.0)(rng_));
      case 4: {
        std::string digits = chance(0.5) ? "-" : "";
        const int n = pick(1, 400);
        for (int i = 0; i < n; ++i) digits += static_cast<char>('0' + pick(0, 9));
        if (chance(0.5)) digits.insert(digits.size() / 2, ".");
        return digits;
      }
      case 5: {
        std::string bytes;
        const int n = pick(1, 8);
        for (int i = 0; i < n; ++i) bytes += static_cast<char>(pick(0, 255));
        return bytes;
      }
      case 6:
      case 8:
        return formatted("%.10g", std::uniform_real_distribution<double>(-1e3, 1e3)(rng_));
      case 9:
        return formatted("%.3f", std::uniform_real_distribution<double>(-6.0, 6.0)(rng_));
      case 10: {
        const auto length = static_cast<size_t>(pick(90, 130));
        std::string word(length, static_cast<char>('a' + pick(0, 25)));
        return word;
      }
      default:
        return std::to_string(pick(-100, 100));
    }
  }

  std::mt19937_64 rng_;
};

// `s` as a C string's contents, printable characters as they are and every other byte as \xHH,
// for the tests' messages about a stream.
inline std::string printable(const std::string& s) {
  std::string out;
  for (const unsigned char c : s) {
    if (c >= 0x20 && c < 0x7f && c != '\\') {
      out += static_cast<char>(c);
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02x", c);
      out += hex;
    }
  }
  return out;
}

}  // namespace property_streams

#endif
