// The program's three reads of a stream, as the C library at hand makes them: the two ends with
// "%lf", then the closing prompt's word with "%99s", over a memory stream of the stream's bytes.
// The reads program (tests/programs/reads.cpp) makes them with the C library of the build under
// test; the property test makes them with its own.
#ifndef NIBUNHOU_TESTS_THREE_READS_H
#define NIBUNHOU_TESTS_THREE_READS_H

#include <cstddef>
#include <cstdio>

namespace three_reads {

struct Reads {
  bool left_read = false;
  bool right_read = false;
  double left = 0;
  double right = 0;
  char word[100] = "";  // empty where none was read
};

// The reads of the LENGTH bytes at BYTES into READS; false where no stream of them could be
// opened. An empty stream is a memory stream of no bytes too (glibc's and musl's open one; the
// WebAssembly build has no /dev/null).
inline bool read_like_the_program(char* bytes, size_t length, Reads* reads) {
  std::FILE* in = fmemopen(bytes, length, "r");
  if (in == nullptr) return false;
  reads->left_read = std::fscanf(in, "%lf", &reads->left) == 1;
  reads->right_read = std::fscanf(in, "%lf", &reads->right) == 1;
  if (std::fscanf(in, "%99s", reads->word) != 1) reads->word[0] = '\0';
  std::fclose(in);
  return true;
}

}  // namespace three_reads

#endif
