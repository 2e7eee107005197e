// Counts the evaluations of the real polynomial. Linked with -Wl,--wrap=_Z1fd, every call that
// the dialogue makes to f(double) comes here first; the count is written to standard error when
// the process ends.
#include <cstdio>

// NOLINTNEXTLINE(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp): the linker's name
extern "C" double __real__Z1fd(double x);

namespace {

struct Counter {
  long calls = 0;
  ~Counter() { std::fprintf(stderr, "f evaluated %ld times\n", calls); }
} counter;

}  // namespace

// NOLINTNEXTLINE(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp): the linker's name
extern "C" double __wrap__Z1fd(double x) {
  ++counter.calls;
  return __real__Z1fd(x);
}
