// The game exactly as `quillane` starts it, ending after its first presented
// frame, whose time it writes on stdout.
#include "app/program.h"
#include "monotonic_stamp.h"

namespace {

bool StampAndStop() {
  PrintFirstFrameStamp();
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  afterFrame = StampAndStop;
  return RunProgram(argc, argv);
}
