// The game's sound: the device, and one whole-sound buffer per WAV file.
// Without a device, or for a file that cannot be played, the game still
// runs: the buffer it gets is silent but takes every call.
#pragma once

#include <string>

#include "platform/sound_buffer.h"

// Opens the sound device. Without one, says so once on stderr.
void InitSound();

// Points `handle` at a new buffer holding the whole data of the WAV file, in
// the file's own format. A file that cannot be played is named on stderr and
// gets a silent buffer. A file cut short keeps the length its data chunk
// declares, silent where the bytes are missing.
void LoadSound(SoundBuffer*& handle, const char* fileName);

// Holds every sound where it is, or lets them all go on from there; the
// game's own calls are taken either way and heard once it goes on.
void PauseSound(bool paused);

// Releases every loaded buffer, in the order they were loaded, then the
// device. Each handle gets back what it held before LoadSound.
void ReleaseSound();

// What is wrong with a WAV file, as LoadSound would find it, without loading
// its samples; empty when nothing is. A file that is cut short plays, but is
// still named.
std::string SoundFileProblem(const char* fileName);
