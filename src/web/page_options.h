// What the page's address may ask of the game, for tests and for sharing a
// course: the page passes its query as arguments (web/page.js).
//   --seed N          lay the course and clouds from seed N, as the capture
//                     tool does, instead of from the clock
//   --hold-at N       stop advancing once frame N has been drawn
//   --hold-at over+K  stop advancing K frames after the game is over
//   --quiet-music     silence the music (the other sounds play), so that a
//                     test can hear the jump alone
#pragma once

#include <cstdint>
#include <optional>

struct PageOptions {
  std::optional<uint32_t> seed;
  long holdAtFrame = 0;       // 0: never
  long holdAfterOver = -1;    // -1: never
  bool quietMusic = false;
};

// Unknown or malformed arguments are ignored: a page should start whatever
// its address says.
PageOptions ParsePageOptions(int argc, const char* const* argv);
