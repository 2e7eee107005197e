// Draws the polynomial with gnuplot: a window where gnuplot has one, or whatever terminal
// GNUTERM names (png writes the picture to standard output).
#include "nibunhou.h"

int main() { return gnuyobidasi(); }
