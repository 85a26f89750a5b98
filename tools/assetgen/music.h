// The game's tune: six sections, about a minute and a half before it
// comes round again.
#pragma once

#include <vector>

#include "synth.h"

namespace assetgen {

// The whole tune, rendered as a seamless loop.
Track Music();

// Where each section starts, for the file's cue points.
std::vector<Cue> MusicSections();

}  // namespace assetgen
