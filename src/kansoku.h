// kansoku (observation): the search as it goes, for a build that watches it. Where
// NIBUNHOU_OBSERVE is defined (the browser page's build), the dialogue calls kansoku once a
// halving, with the interval it splits, its midpoint, f at the ends and the midpoint, and whether
// the right end moves to the midpoint, before the interval is halved; the build that defines it
// provides the function. Everywhere else NIBUNHOU_KANSOKU expands to nothing, and the program
// compiles to the same code as without it (an empty inline function
// would be inlined away too, but could still change how g++ lays out the loop).
#ifndef NIBUNHOU_KANSOKU_H
#define NIBUNHOU_KANSOKU_H

#ifdef NIBUNHOU_OBSERVE
void kansoku(double left, double right, double mid, double f_left, double f_right, double f_mid,
             bool right_moves);
#define NIBUNHOU_KANSOKU(left, right, mid, f_left, f_right, f_mid, right_moves) \
  kansoku(left, right, mid, f_left, f_right, f_mid, right_moves)
#else
#define NIBUNHOU_KANSOKU(left, right, mid, f_left, f_right, f_mid, right_moves) static_cast<void>(0)
#endif

#endif
