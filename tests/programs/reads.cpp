// What the program's three reads take from a stream, as this build's C library reads it
// (three_reads.h, with which the property test reads with its own C library). The property test
// runs it where the C library under test is not its own (musl's, in the WebAssembly build), once
// for all its streams: each arrives on standard input as its length in decimal, a newline and its
// bytes. For each, one line says whether each end was read and gives the bit patterns of both, in
// hexadecimal; then come the word, a newline, and "#" with the stream's number and a newline.
#include <cinttypes>
#include <cstdint>
#include <cstdio>

#include "bits.h"
#include "three_reads.h"

namespace {

using double_bits::bits_of;

char stream[1 << 16];

}  // namespace

int main() {
  unsigned long length = 0;
  for (int count = 1; std::scanf("%lu", &length) == 1 && std::getchar() == '\n'; ++count) {
    if (length > sizeof stream || std::fread(stream, 1, length, stdin) != length) return 1;
    three_reads::Reads reads;
    if (!three_reads::read_like_the_program(stream, length, &reads)) return 1;
    std::printf("%d %d %016" PRIx64 " %016" PRIx64 "\n%s\n#%d\n", reads.left_read, reads.right_read,
                bits_of(reads.left), bits_of(reads.right), reads.word, count);
    std::fflush(stdout);
  }
  return 0;
}
