// The three sound buffers the game plays. They start as silent buffers that
// keep their state; the sound start-up replaces them with real ones.
#pragma once

#include "platform/sound_buffer.h"

extern SoundBuffer* bgmSound;
extern SoundBuffer* jumpSound;
extern SoundBuffer* sadSound;
