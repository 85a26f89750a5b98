#include "e2e/private_display.h"

#include <X11/Xlib.h>
#include <fcntl.h>
#include <unistd.h>

#include <sstream>

namespace {

constexpr milliseconds kToolTimeout{5000};

bool Xdotool(const std::string& display, std::vector<std::string> args) {
  args.insert(args.begin(), {"env", "DISPLAY=" + display, "xdotool"});
  const ToolResult r = RunTool(args, kToolTimeout);
  return r.finished && r.status == 0;
}

}  // namespace

// Xvfb writes the number it chose to the descriptor it is given.
bool PrivateDisplay::Start(const std::filesystem::path& dir) {
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) return false;
  const bool started = server_.StartCommand(
      {"Xvfb", "-displayfd", "3", "-screen", "0", "1024x768x24", "-nolisten", "tcp"}, dir,
      dir / "xvfb.log", {}, fds[1]);
  ::close(fds[1]);
  std::string number;
  char c = 0;
  while (started && ::read(fds[0], &c, 1) == 1 && c != '\n') number += c;
  ::close(fds[0]);
  if (number.empty()) return false;
  name_ = ":" + number;
  return true;
}

std::vector<XWindow> TopWindows(const std::string& display) {
  const ToolResult r =
      RunTool({"env", "DISPLAY=" + display, "xwininfo", "-root", "-children"}, kToolTimeout);
  std::vector<XWindow> windows;
  std::istringstream lines(r.output);
  // e.g.      0x600002 "ERROR": ()  443x172+482+390  +482+390
  for (std::string line; std::getline(lines, line);) {
    const size_t open = line.find('"');
    const size_t close = line.find("\":", open + 1);
    if (open == std::string::npos || close == std::string::npos) continue;
    windows.push_back({std::stoul(line.substr(0, open), nullptr, 16),
                       line.substr(open + 1, close - open - 1)});
  }
  return windows;
}

std::optional<unsigned long> FindWindow(const std::string& display, const std::string& name) {
  for (const XWindow& w : TopWindows(display))
    if (w.name == name) return w.id;
  return std::nullopt;
}

// Events sent to a window directly leave the server's key map as it was,
// and SDL takes the key map's word when its window gains the focus, so a key
// held that way may count as up.
bool Focus(const std::string& display, unsigned long window) {
  return Xdotool(display, {"windowfocus", "--sync", std::to_string(window)});
}

bool Key(const std::string& display, unsigned long window, const std::string& action,
         const std::string& key) {
  return Focus(display, window) && Xdotool(display, {action, key});
}

bool RequestClose(const std::string& display, unsigned long window) {
  // Empty is the default display.
  Display* x = XOpenDisplay(display.empty() ? nullptr : display.c_str());
  if (x == nullptr) return false;
  // Xlib's own handler would end the whole test on a window already gone.
  auto previous = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(x, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(x, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  const Status sent = XSendEvent(x, window, False, NoEventMask, &event);
  XSync(x, False);
  XSetErrorHandler(previous);
  XCloseDisplay(x);
  return sent != 0;
}
