// What the program's three reads take from a stream, as this build's C library reads it: the two
// ends with "%lf", then the closing prompt's word with "%99s", over a memory stream of the same
// bytes, as the property test reads them with its own C library. The property test runs it where
// the C library under test is not its own (musl's, in the WebAssembly build), once for all its
// streams: each arrives on standard input as its length in decimal, a newline and its bytes.
// For each, one line says whether each end was read and gives the bit patterns of both, in
// hexadecimal; then come the word, a newline, and "#" with the stream's number and a newline.
#include <cinttypes>
#include <cstdint>
#include <cstdio>

#include "bits.h"

namespace {

using double_bits::bits_of;

char stream[1 << 16];

}  // namespace

int main() {
  unsigned long length = 0;
  for (int count = 1; std::scanf("%lu", &length) == 1 && std::getchar() == '\n'; ++count) {
    if (length > sizeof stream || std::fread(stream, 1, length, stdin) != length) return 1;
    std::FILE* in = fmemopen(stream, length, "r");
    if (in == nullptr) return 1;
    double left = 0;
    double right = 0;
    char word[100] = "";
    const bool left_read = std::fscanf(in, "%lf", &left) == 1;
    const bool right_read = std::fscanf(in, "%lf", &right) == 1;
    if (std::fscanf(in, "%99s", word) != 1) word[0] = '\0';
    std::fclose(in);
    std::printf("%d %d %016" PRIx64 " %016" PRIx64 "\n%s\n#%d\n", left_read, right_read,
                bits_of(left), bits_of(right), word, count);
    std::fflush(stdout);
  }
  return 0;
}
