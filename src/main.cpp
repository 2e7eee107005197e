#include "nibunhou.h"

int main() {
  nibunhou();
  syuuryoumati();
  owari(0);
}
