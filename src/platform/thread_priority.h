// Work that can wait behind the thread that draws.
#pragma once

// Lets every other thread of the program go first on a busy core: for work
// started beside the main thread whose results are not needed at once.
// Best effort; where the system has no per-thread priority it does nothing.
void YieldToOtherThreads();
