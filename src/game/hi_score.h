// The best distance, kept in Score.txt as exactly four bytes: a 32-bit
// signed little-endian integer. The file lives in the save folder, the
// working folder unless the program says otherwise.
#pragma once

#include <filesystem>
#include <string>

// Where Score.txt is read and written from now on; empty is the working
// folder. Stops the writer first.
void SetSaveFolder(const std::filesystem::path& folder);
// Score.txt in the save folder.
const std::string& ScoreFilePath();

// Reads Score.txt into hiScore; a missing or short file leaves it as it is.
void LoadHiScore();

// Replaces Score.txt with hiScore. The new file is written beside it and
// renamed over it, so a failed write never loses the old best. A Score.txt,
// or a folder, that has no write permission is left as it is. Returns false
// (with one line on stderr) when the file was not written. While the writer
// runs, the value is handed to it and the call returns true at once; the
// writer reports a failure the same way.
bool SaveHiScore();

// At the end of a program that did not reach a game over: saves hiScore as
// SaveHiScore does, but only when it is above what Score.txt holds (what
// LoadHiScore read, or the start value without a file, or the last value
// saved). True when there was nothing to save.
bool SaveHiScoreIfRaised();

// A thread of its own that writes the saves, so that no frame waits for the
// disk. Stopping it writes what is still pending first.
void StartHiScoreWriter();
void StopHiScoreWriter();

// The file's name.
extern const char* const kScoreFileName;
