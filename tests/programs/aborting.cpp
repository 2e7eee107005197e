// A stand-in polynomial that ends the process with SIGABRT when evaluated at 13, for the runs
// program's report of a run that a signal ended (tests/native/property_test.cpp); elsewhere x - 4.
#include <cstdlib>

#include "nibunhou.h"

double f(double x) {
  if (x == 13.0) std::abort();
  return x - 4.0;
}
