// The browser build's rand() and srand(): the desktop's sequence, so a seed
// lays the same course in the page as in the window (desktop_random.h).
#include <cstdlib>

#include "platform/web/desktop_random.h"

namespace {
DesktopRandom generator;
}

extern "C" {
void srand(unsigned seed) { generator.Seed(seed); }
int rand() { return generator.Next(); }
}
