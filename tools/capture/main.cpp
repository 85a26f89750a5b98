/*
 * Reads the command line and runs one capture; exits 0 after help, 2 on bad arguments, otherwise
 * with RunCapture's status.
 */
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "capture_options.h"
#include "capture_run.h"

int main(int argc, char** argv) {
  // Progress lines should reach a pipe or log as they happen.
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  // Skips the program name; the views point into argv, which lives as long as the program.
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  CaptureOptions options;
  std::string error;
  switch (ParseCaptureOptions(args, &options, &error)) {
    case ParseOutcome::Help:
      std::fputs(kCaptureUsage, stdout);
      return 0;
    case ParseOutcome::Error:
      std::fprintf(stderr, "quillane-capture: %s\n", error.c_str());
      return 2;
    case ParseOutcome::Run:
      break;
  }
  return RunCapture(options);
}
