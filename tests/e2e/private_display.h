// An X server of the test's own (Xvfb), and the game's windows on it seen
// and driven from outside with the standard X tools. A test on its own
// display shares no keyboard focus, and a window found by its title is its own.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "e2e/child_process.h"

class PrivateDisplay {
 public:
  // Starts the server with its log in `dir`; the server picks a free display.
  bool Start(const std::filesystem::path& dir);
  const std::string& name() const { return name_; }  // ":N", for DISPLAY

 private:
  ChildProcess server_;
  std::string name_;
};

struct XWindow {
  unsigned long id;
  std::string name;
};

// The top-level windows, with their titles.
std::vector<XWindow> TopWindows(const std::string& display);
std::optional<unsigned long> FindWindow(const std::string& display, const std::string& name);

// Gives the window the keyboard focus, as a click would under a window
// manager (a bare server gives it back to no one when a box closes).
bool Focus(const std::string& display, unsigned long window);
// Real key events (XTEST; action "key", "keydown" or "keyup") to the window,
// once it has the focus.
bool Key(const std::string& display, unsigned long window, const std::string& action,
         const std::string& key);
// What a window manager's close box sends: WM_DELETE_WINDOW.
bool RequestClose(const std::string& display, unsigned long window);
