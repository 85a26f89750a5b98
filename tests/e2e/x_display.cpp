/*
 * Works the game's window from outside by running the standard X command-line tools through
 * RunTool and reading their text output. xdotool finds windows by process id, sends keys and
 * resizes; xwininfo reports titles, sizes and map state; import returns raw RGB pixels. Every tool
 * call here has the same 10 second limit and counts only when it finished with status 0.
 * StartWithWindow and FindWindowOfProcess poll until a window appears, and Screenshot checks the
 * pixel data against xwininfo's size. The remaining functions measure or compare Picture data for
 * a test's assertions.
 */
#include "e2e/x_display.h"

#include <X11/Xlib.h>

#include <cstdlib>
#include <set>
#include <sstream>
#include <thread>

#include "e2e/private_display.h"

namespace {

constexpr milliseconds kWindowManagerTimeout{15000};
constexpr milliseconds kToolTimeout{10000};

// Reads the integer right after the first match of label: std::stoi skips the space and stops at
// the first non-digit, so "Width: 1059\n" gives 1059. A label followed by no digits makes stoi
// throw.
bool ReadField(const std::string& text, const std::string& label, int* value) {
  size_t at = text.find(label);
  if (at == std::string::npos) return false;
  *value = std::stoi(text.substr(at + label.size()));
  return true;
}

}  // namespace

bool SaysNoDisplay(const std::string& output) {
  return output.find("no display to show the window on") != std::string::npos;
}

std::optional<WindowId> StartWithWindow(ChildProcess& child, const std::string& program,
                                        const std::filesystem::path& workDir,
                                        const std::filesystem::path& output, milliseconds timeout,
                                        const std::vector<std::string>& args,
                                        const std::vector<std::string>& env) {
  // At most two starts. The second happens only when the first gave no window and its output says
  // there was no display.
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (!child.Start(program, workDir, output, args, env)) return std::nullopt;
    std::optional<WindowId> window = FindWindowOfProcess(child.pid(), timeout);
    if (window) return window;
    // The child is killed before its output is read, so a retry never leaves two copies running.
    child.Kill();
    if (!SaysNoDisplay(ReadText(output))) break;
  }
  return std::nullopt;
}

std::optional<WindowId> FindWindowOfProcess(pid_t pid, milliseconds timeout) {
  // The do-while runs xdotool at least once, even with a zero timeout.
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  do {
    ToolResult r =
        RunTool({"xdotool", "search", "--onlyvisible", "--pid", std::to_string(pid)}, kToolTimeout);
    std::istringstream ids(r.output);
    WindowId id = 0;
    // Only the first id in the output is used; a run that lists none is tried again after 50 ms.
    if (r.finished && r.status == 0 && ids >> id) return id;
    std::this_thread::sleep_for(milliseconds(50));
  } while (std::chrono::steady_clock::now() < deadline);
  return std::nullopt;
}

std::optional<WindowId> FindWindowTitled(const std::string& title) {
  // One line a window: `     0x200002 "ERROR": ()  1059x187+110+279  +110+279`
  ToolResult r = RunTool({"xwininfo", "-root", "-children"}, kToolTimeout);
  if (!r.finished || r.status != 0) return std::nullopt;
  std::istringstream lines(r.output);
  // The title is matched with its quotes and the colon after it, so a search for "ERROR" does not
  // match a longer title.
  const std::string quoted = " \"" + title + "\": ";
  for (std::string line; std::getline(lines, line);) {
    const size_t at = line.find(quoted);
    if (at == std::string::npos) continue;
    // stoul in base 16 skips the leading spaces and accepts the 0x prefix: "     0x200002" gives
    // 0x200002.
    const WindowId id = std::stoul(line.substr(0, at), nullptr, 16);
    std::optional<WindowInfo> info = DescribeWindow(id);
    // Windows with this title that are not viewable are skipped, so the first viewable one is
    // returned.
    if (info && info->viewable) return id;
  }
  return std::nullopt;
}

namespace {

std::optional<WindowInfo> Describe(const std::vector<std::string>& which) {
  std::vector<std::string> argv{"xwininfo"};
  argv.insert(argv.end(), which.begin(), which.end());
  ToolResult r = RunTool(argv, kToolTimeout);
  if (!r.finished || r.status != 0) return std::nullopt;
  WindowInfo info;
  // xwininfo: Window id: 0x200006 "Quillane Ver.1.0.1"
  size_t open = r.output.find('"');
  // The title ends at the quote that closes its line, so quotes inside the title stay part of it.
  size_t close = r.output.find("\"\n", open + 1);
  if (open != std::string::npos && close != std::string::npos)
    info.title = r.output.substr(open + 1, close - open - 1);
  // A description without both sizes is refused, since Screenshot needs them to check its data.
  if (!ReadField(r.output, "Width: ", &info.width) ||
      !ReadField(r.output, "Height: ", &info.height))
    return std::nullopt;
  info.viewable = r.output.find("Map State: IsViewable") != std::string::npos;
  return info;
}

}  // namespace

std::optional<WindowInfo> DescribeWindow(WindowId window) {
  return Describe({"-id", std::to_string(window)});
}

std::optional<WindowInfo> DescribeScreen() { return Describe({"-root"}); }

bool ResizeWindow(WindowId window, int width, int height) {
  ToolResult r = RunTool({"xdotool", "windowsize", std::to_string(window), std::to_string(width),
                          std::to_string(height)},
                         kToolTimeout);
  return r.finished && r.status == 0;
}

std::optional<Picture> Screenshot(WindowId window) {
  std::optional<WindowInfo> info = DescribeWindow(window);
  if (!info) return std::nullopt;
  ToolResult r =
      RunTool({"import", "-silent", "-window", std::to_string(window), "-depth", "8", "rgb:-"},
              kToolTimeout);
  // import writes 3 bytes a pixel with no header, so a 640x480 window must give exactly 921600
  // bytes. A window resized between the two calls gives a different count and is refused.
  const size_t expected = static_cast<size_t>(info->width) * info->height * 3;
  if (!r.finished || r.status != 0 || r.output.size() != expected) return std::nullopt;
  Picture picture{info->width, info->height, {r.output.begin(), r.output.end()}};
  return picture;
}

bool SendKey(WindowId window, const std::string& action, const std::string& key) {
  const std::string id = std::to_string(window);
  ToolResult focus = RunTool({"xdotool", "windowfocus", id}, kToolTimeout);
  // The key is sent even when focusing failed, but the result is true only if both steps
  // succeeded.
  ToolResult sent = RunTool({"xdotool", action, "--window", id, key}, kToolTimeout);
  return focus.finished && focus.status == 0 && sent.finished && sent.status == 0;
}

bool RequestClose(WindowId window) {
  const char* display = std::getenv("DISPLAY");
  return RequestClose(display != nullptr ? display : "", window);
}

// On a busy machine openbox may take seconds to come up, or end at once when
// the shared display refuses its connection; then it is started once more.
bool WindowManager::Start(const std::filesystem::path& logFolder) {
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (!process_.Start("openbox", logFolder, logFolder / "openbox.txt")) return false;
    const auto deadline = std::chrono::steady_clock::now() + kWindowManagerTimeout;
    do {
      // A running manager sets _NET_SUPPORTING_WM_CHECK on the root, so any manager already on the
      // display also passes this check.
      ToolResult r = RunTool({"xprop", "-root", "_NET_SUPPORTING_WM_CHECK"}, kToolTimeout);
      if (r.finished && r.status == 0 && r.output.find("window id") != std::string::npos)
        return true;
      std::this_thread::sleep_for(milliseconds(50));
    } while (process_.Running() && std::chrono::steady_clock::now() < deadline);
    process_.Kill();
  }
  return false;
}

// At does no bounds check, so area must lie inside both pictures.
int CountDifferences(const Picture& a, const Picture& b, Rect area) {
  int count = 0;
  for (int y = area.y; y < area.y + area.height; ++y)
    for (int x = area.x; x < area.x + area.width; ++x) {
      const uint8_t* p = a.At(x, y);
      const uint8_t* q = b.At(x, y);
      if (p[0] != q[0] || p[1] != q[1] || p[2] != q[2]) ++count;
    }
  return count;
}

std::vector<bool> DarkMask(const Picture& picture, Rect area) {
  // Every channel must be below 100 of 255: (90,90,90) is dark, (90,120,90) is not.
  constexpr int kDark = 100;
  std::vector<bool> mask;
  // The mask is row-major over area: the entry for (x, y) sits at (y - area.y) * area.width + (x -
  // area.x).
  for (int y = area.y; y < area.y + area.height; ++y)
    for (int x = area.x; x < area.x + area.width; ++x) {
      const uint8_t* p = picture.At(x, y);
      mask.push_back(p[0] < kDark && p[1] < kDark && p[2] < kDark);
    }
  return mask;
}

size_t DistinctColours(const Picture& picture) {
  std::set<uint32_t> colours;
  // Packs R, G and B into the low three bytes. The i + 2 test stops at the last whole pixel, so
  // leftover trailing bytes are ignored.
  for (size_t i = 0; i + 2 < picture.rgb.size(); i += 3)
    colours.insert(picture.rgb[i] | picture.rgb[i + 1] << 8 | picture.rgb[i + 2] << 16);
  return colours.size();
}

int CountLit(const Picture& picture, Rect area) {
  int count = 0;
  for (int y = area.y; y < area.y + area.height; ++y)
    for (int x = area.x; x < area.x + area.width; ++x) {
      const uint8_t* p = picture.At(x, y);
      // Only exact (0,0,0) counts as unlit; (1,0,0) is lit.
      if (p[0] != 0 || p[1] != 0 || p[2] != 0) ++count;
    }
  return count;
}
