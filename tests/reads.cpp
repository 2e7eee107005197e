// What the program's three reads take from standard input, as this build's C library reads it:
// the two ends with "%lf", then the closing prompt's word with "%99s". Writes whether each end
// was read and the bit patterns of both, in hexadecimal, on one line, then the word. The property
// test runs it where the C library under test is not its own (musl's in the WebAssembly build),
// so that its expectations come from that library's scanf.
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

std::uint64_t bits_of(double d) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, &d, sizeof bits);
  return bits;
}

}  // namespace

int main() {
  double left = 0;
  double right = 0;
  static char word[100];
  const bool left_read = std::scanf("%lf", &left) == 1;
  const bool right_read = std::scanf("%lf", &right) == 1;
  if (std::scanf("%99s", word) != 1) word[0] = '\0';
  std::printf("%d %d %016" PRIx64 " %016" PRIx64 "\n%s", left_read, right_read, bits_of(left),
              bits_of(right), word);
  return 0;
}
