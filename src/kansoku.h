// kansoku (observation): the search as it goes, for a build that watches it. Where
// NIBUNHOU_OBSERVE is defined (the browser page's build), the dialogue calls kansoku once a
// halving, with the interval it splits, its midpoint and f there, before the interval is halved;
// the build that defines it provides the function. Everywhere else it is an empty inline function,
// and the program is the same code as without it.
#ifndef NIBUNHOU_KANSOKU_H
#define NIBUNHOU_KANSOKU_H

#ifdef NIBUNHOU_OBSERVE
void kansoku(double left, double right, double mid, double f_mid);
#else
inline void kansoku(double /*left*/, double /*right*/, double /*mid*/, double /*f_mid*/) {}
#endif

#endif
