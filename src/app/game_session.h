// One game: its window and device, its sound, its files, and the order they
// come up and go down in. The program, the capture tool, the frame
// benchmark and the tests that draw real frames all run the game through
// it; each chooses its folders, whether the window shows, and then the keys
// or the seed before the loading frame.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/gl_device.h"
#include "platform/window.h"

struct SessionSettings {
  // Holds Material; empty is the working folder.
  std::filesystem::path dataFolder;
  // Holds Score.txt; empty is the working folder.
  std::filesystem::path saveFolder;
  // Off-screen, for tools, tests and benchmarks: no display needed, and no
  // message box when the window or the device cannot be made.
  bool hidden = false;
  // Start covering the display rather than in a 640 x 480 window.
  bool fullscreen = false;
  // Work on threads of their own (a page has only one): reading and
  // decoding the models while the window opens, and writing the best score.
  bool useThreads = true;
};

class GameSession {
 public:
  GameSession() = default;
  GameSession(const GameSession&) = delete;
  GameSession& operator=(const GameSession&) = delete;
  ~GameSession() { Close(); }

  // Everything up to the loading frame, in the program's order: the
  // folders, the window, the device with its fixed states, the sound, the
  // light, the best score and its writer, the game's seams (keys from this
  // window), and InitGame as the frame function. False, with the reason in
  // *error, when the window or the device cannot be made; a visible session
  // has then shown the start-up message too.
  bool Open(const SessionSettings& settings, std::string* error);

  // Shutdown in the program's order: a best above what Score.txt holds is
  // saved, the best-score writer (pending saves are written), the sound,
  // every model and texture, the device, the window.
  void Close();

  Window& window() { return window_; }
  GlDevice& gl() { return *gl_; }

 private:
  bool OpenWindow(const SessionSettings& settings, std::string* error);

  Window window_;
  std::unique_ptr<GlDevice> gl_;
  bool open_ = false;
};
