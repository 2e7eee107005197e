#include <csignal>

#include "nibunhou.h"

int main() {
#ifdef SIGPIPE
  // A closed pipe or terminal is output that cannot be written, like a full disk: the writes
  // fail, and owari ends the run with status 2, rather than the signal ending it with none.
  std::signal(SIGPIPE, SIG_IGN);
#endif
  nibunhou();
  syuuryoumati();
  owari(0);
}
