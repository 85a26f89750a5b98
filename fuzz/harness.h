// What each fuzz target does with one input, shared by the libFuzzer
// programs (the fuzz build) and by the replay of kept inputs in the normal
// and sanitizer test builds. Each function feeds the bytes to one reader of
// outside data the way the game does, then checks that what the reader
// accepted hangs together. It returns null when all is well, or a short
// description of what did not hold.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

using FuzzHarness = const char* (*)(const uint8_t* data, size_t size);

struct FuzzTarget {
  const char* name;  // also the name of its seed and kept-input folders
  FuzzHarness run;
};

const char* FuzzWaveFile(const uint8_t* data, size_t size);
const char* FuzzModelFile(const uint8_t* data, size_t size);
const char* FuzzImageFile(const uint8_t* data, size_t size);
const char* FuzzScoreFile(const uint8_t* data, size_t size);
const char* FuzzPackedModel(const uint8_t* data, size_t size);

inline constexpr FuzzTarget kFuzzTargets[] = {
    {"wave_file", FuzzWaveFile},   {"model_file", FuzzModelFile},
    {"image_file", FuzzImageFile}, {"score_file", FuzzScoreFile},
    {"packed_model", FuzzPackedModel},
};

// The readers take file names, so each input is written to a file of the
// given name in a folder of this process's own (under TMPDIR) first; the
// same name every time, so the file's extension is what the game uses.
std::string WriteScratchFile(const char* name, const uint8_t* data, size_t size);
// That folder.
const std::string& ScratchFolder();
