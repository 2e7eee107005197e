// A stand-in polynomial with exact roots, for reaching the dialogue's exact-root messages, which
// the real polynomial never reaches: (x - 1)^2 (x - 2), zero at exactly 1 and 2.
#include "nibunhou.h"

double f(double x) { return (x - 1.0) * (x - 1.0) * (x - 2.0); }
