// The command line of quillane-capture.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "key_script.h"
#include "shot_list.h"

struct CaptureOptions {
  std::string gameDir = ".";
  std::string outDir = ".";
  uint32_t seed = 1;
  KeyScript keys;
  bool autoJump = false;
  std::vector<Shot> shots;
  bool untilGameOver = false;
  // The last frame the run may reach; worked out from the shots when not given.
  int frameLimit = 0;
  std::optional<int32_t> hiScore;
  // Print the snowman's state every so many frames; 0 keeps quiet.
  int statusEvery = 0;
};

enum class ParseOutcome { Run, Help, Error };

// Reads the arguments after the program name. On Error, *error says why.
ParseOutcome ParseCaptureOptions(const std::vector<std::string_view>& args, CaptureOptions* options,
                                 std::string* error);

// A run that waits for a game over stops after this many frames if none comes.
constexpr int kLongRunLimit = 36000;

extern const char* const kCaptureUsage;
