// The game's window seen from outside, on the shared X display: found by
// the game's process id, described, photographed, sent keys and asked to
// close, with the standard X tools (xdotool, xwininfo, ImageMagick's import).
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "e2e/child_process.h"

using WindowId = unsigned long;

struct WindowInfo {
  std::string title;
  int width = 0, height = 0;  // the client area: there is no window manager frame
  bool viewable = false;
};

struct Rect {
  int x, y, width, height;
};

// RGB, 8 bits a channel, top row first.
struct Picture {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;

  const uint8_t* At(int x, int y) const { return &rgb[(static_cast<size_t>(y) * width + x) * 3]; }
};

// True when the game's output says it found no display to open its window on.
// A busy shared server refuses a fresh connection now and then; a test may
// start the game again then.
bool SaysNoDisplay(const std::string& output);

// Starts `program` as ChildProcess::Start does and waits for its first
// window. A start that ends saying it found no display is tried once more;
// any other start without a window is not.
std::optional<WindowId> StartWithWindow(ChildProcess& child, const std::string& program,
                                        const std::filesystem::path& workDir,
                                        const std::filesystem::path& output, milliseconds timeout,
                                        const std::vector<std::string>& args = {},
                                        const std::vector<std::string>& env = {});

// The first window that the process has mapped, once it has one.
std::optional<WindowId> FindWindowOfProcess(pid_t pid, milliseconds timeout);
// A mapped top-level window with this exact title. SDL's message boxes
// carry no process id, so this is how a test finds one.
std::optional<WindowId> FindWindowTitled(const std::string& title);
std::optional<WindowInfo> DescribeWindow(WindowId window);
// The whole screen: the size a fullscreen window covers.
std::optional<WindowInfo> DescribeScreen();
std::optional<Picture> Screenshot(WindowId window);

// xdotool key actions ("key", "keydown", "keyup") aimed at the window, which
// first gets the keyboard focus, since the game only counts keys then.
bool SendKey(WindowId window, const std::string& action, const std::string& key);
// What a window manager's close box does: WM_DELETE_WINDOW.
bool RequestClose(WindowId window);

// Resizes the window from outside, as a user dragging its edge would.
bool ResizeWindow(WindowId window, int width, int height);

// A window manager (openbox) on the display while this lives. Fullscreen
// and the return from it are a window manager's work, and a bare Xvfb has
// none. Start is true too when the display already has one of its own.
class WindowManager {
 public:
  bool Start(const std::filesystem::path& logFolder);

 private:
  ChildProcess process_;
};

// Pixels inside `area` whose colours differ between two pictures.
int CountDifferences(const Picture& a, const Picture& b, Rect area);
// The dark pixels of `area`: the shaded sides of the 3D lettering. The sky
// behind, even brightened by a passing cloud, is never this dark.
std::vector<bool> DarkMask(const Picture& picture, Rect area);
size_t DistinctColours(const Picture& picture);
// Pixels inside `area` that are not pure black.
int CountLit(const Picture& picture, Rect area);
