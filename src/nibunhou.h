// nibunhou: finds the real root of x^5 - 3x^4 - 3x^3 - 8x^2 + 8x - 10 by bisection.
#ifndef NIBUNHOU_H
#define NIBUNHOU_H

// The word typed at the closing prompt.
extern char tekitousuuji[100];

// The closing prompt: announces the end, waits for a word and echoes it.
void syuuryoumati();

// The target polynomial.
double f(double x);

// The search stops once the interval is narrower than kTolerance (the double nearest 10^-6,
// widened exactly when compared), or after kIterationLimit halvings without that.
inline constexpr double kTolerance = 1e-6;
inline constexpr int kIterationLimit = 2000;

// The whole dialogue. Returns only when the search has converged; every other outcome ends
// the process.
int nibunhou();

// Sends the plot command for the polynomial to gnuplot through a pipe. Always 0.
int gnuyobidasi();

// What the last call of gnuyobidasi met, for a caller that reports it (nibunhou-plot).
struct GnuyobidasiKekka {
  bool started = false;  // the pipe to "pgnuplot -persist" was opened
  int open_error = 0;    // errno when it could not be
  int write_error = 0;   // errno when the plot command could not be written, such as EPIPE
  int close_status = 0;  // what pclose returned: a wait status (on Windows the exit code), or -1
  int close_error = 0;   // errno when that was -1
};
GnuyobidasiKekka gnuyobidasi_kekka();

// Ends the process with the outcome's status, or with 2 when standard output could not be
// written, so that lost output is never reported as success.
[[noreturn]] void owari(int status);

#endif
