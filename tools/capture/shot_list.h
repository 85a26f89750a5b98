// Which frames a scripted run saves as pictures, and where.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// A frame counted from the start of the run, or from the first frame that
// ends in the game-over state ("over", "over+60").
struct Shot {
  bool afterGameOver = false;
  int frame = 0;
  std::string file;
};

// Reads "40:title.png,over+30:gameover.png": comma-separated FRAME:FILE
// pairs. FRAME is a frame number from 1 (frame 0 loads the game and draws
// nothing), `over` or `over+K`. FILE is a .png name, each used once. False,
// with the reason in *error, for anything else, including an empty list.
bool ParseShotList(std::string_view text, std::vector<Shot>* shots, std::string* error);

// The last frame number among the shots counted from the start; 0 if none.
int LastFixedFrame(const std::vector<Shot>& shots);
// The largest K among the shots counted from the game over; -1 if none.
int LastGameOverOffset(const std::vector<Shot>& shots);
