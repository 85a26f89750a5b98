// Which game keys a scripted run holds down in which frames.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "game/game_keys.h"

// One key held from frame `first` to frame `last`, both included.
struct KeyPress {
  GameKey key;
  int first;
  int last;
};

struct KeyScript {
  std::vector<KeyPress> presses;

  bool IsDown(GameKey key, int frame) const;
};

// Reads "enter@30-32,space@120" into *script: comma-separated presses of
// `enter` or `space` at a frame or an inclusive range of frames, frames
// from 1 (frame 0 loads the game and reads no key). An empty text holds no
// key. False, with the reason in *error, for anything else.
bool ParseKeyScript(std::string_view text, KeyScript* script, std::string* error);
