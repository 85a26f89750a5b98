/*
 * Takes the root window's substructure redirect on a connection of its own, so that map and
 * configure requests from other programs come here instead of being carried out by the server. A
 * background thread polls that connection about every 5 ms and passes each event to State::Handle,
 * which grants maps and configures as asked and switches fullscreen on _NET_WM_STATE client
 * messages. State::restore keeps the geometry each window had before it covered the screen. Once
 * the thread starts, only that thread touches State, and the destructor joins it before closing
 * the connection.
 */
#include "e2e/stand_in_window_manager.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <chrono>
#include <map>

namespace {

// Selecting the redirect on the root fails with BadAccess while another
// manager holds it.
bool refused = false;
// Installed only around the select and sync in the constructor; it records BadAccess in the shared
// flag and returns 0 so Xlib goes on.
int NoteRefusal(Display*, XErrorEvent* error) {
  if (error->error_code == BadAccess) refused = true;
  return 0;
}

// Windows vanish under us as programs end; Xlib's default would exit.
int IgnoreError(Display*, XErrorEvent*) { return 0; }

// The action codes in data.l[0] of a _NET_WM_STATE message; Handle treats any other value as a
// toggle.
constexpr long kRemove = 0, kAdd = 1;

struct Geometry {
  int x, y;
  unsigned width, height;
};

}  // namespace

struct StandInWindowManager::State {
  Display* display = nullptr;
  Atom wmState = 0, fullscreen = 0;
  std::map<Window, Geometry> restore;  // the windows now covering the screen

  void Handle(const XEvent& event);
  void SetFullscreen(Window window, bool on);
};

StandInWindowManager::StandInWindowManager() : state_(std::make_unique<State>()) {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return;
  // The flag outlives every instance, so it is cleared before each try.
  refused = false;
  auto previous = XSetErrorHandler(NoteRefusal);
  XSelectInput(display, DefaultRootWindow(display),
               SubstructureRedirectMask | SubstructureNotifyMask);
  // XSync makes the server answer the select now, so a BadAccess arrives while NoteRefusal is
  // still the handler.
  XSync(display, False);
  XSetErrorHandler(previous);
  // The thread is never started here, so running() reports false and the destructor finds no
  // display to close.
  if (refused) {
    XCloseDisplay(display);
    return;
  }
  state_->display = display;
  state_->wmState = XInternAtom(display, "_NET_WM_STATE", False);
  state_->fullscreen = XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False);
  thread_ = std::thread([this] {
    XSetErrorHandler(IgnoreError);
    Display* d = state_->display;
    while (!stop_) {
      // Polling with XPending rather than blocking in XNextEvent lets the loop see stop_ within
      // about 5 ms.
      while (XPending(d) > 0) {
        XEvent event;
        XNextEvent(d, &event);
        state_->Handle(event);
      }
      XFlush(d);
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  });
}

StandInWindowManager::~StandInWindowManager() {
  stop_ = true;
  if (thread_.joinable()) thread_.join();
  if (state_->display != nullptr) XCloseDisplay(state_->display);
}

void StandInWindowManager::State::Handle(const XEvent& event) {
  switch (event.type) {
    case MapRequest:
      XMapWindow(display, event.xmaprequest.window);
      break;
    case ConfigureRequest: {
      const XConfigureRequestEvent& r = event.xconfigurerequest;
      // Every field is copied; value_mask decides which of them XConfigureWindow applies, so the
      // window gets exactly what its program asked for.
      XWindowChanges changes{r.x, r.y, r.width, r.height, r.border_width, r.above, r.detail};
      XConfigureWindow(display, r.window, static_cast<unsigned>(r.value_mask), &changes);
      break;
    }
    case ClientMessage: {
      const XClientMessageEvent& m = event.xclient;
      if (m.message_type != wmState) break;
      // A message can name two states, in data.l[1] and data.l[2]; fullscreen in either slot
      // counts.
      if (static_cast<Atom>(m.data.l[1]) != fullscreen &&
          static_cast<Atom>(m.data.l[2]) != fullscreen)
        break;
      // For a toggle, a window with no saved geometry gets on = true, and one already covering the
      // screen gets on = false.
      const bool now = restore.count(m.window) > 0;
      SetFullscreen(m.window, m.data.l[0] == kAdd || (m.data.l[0] != kRemove && !now));
      break;
    }
    case DestroyNotify:
      // Keeps restore from holding windows that no longer exist.
      restore.erase(event.xdestroywindow.window);
      break;
  }
}

void StandInWindowManager::State::SetFullscreen(Window window, bool on) {
  const bool now = restore.count(window) > 0;
  // A repeated add or remove changes nothing.
  if (on == now) return;
  if (on) {
    XWindowAttributes a;
    // If the window is already gone, the request is dropped before anything is recorded.
    if (XGetWindowAttributes(display, window, &a) == 0) return;
    restore[window] = {a.x, a.y, static_cast<unsigned>(a.width), static_cast<unsigned>(a.height)};
    const int screen = DefaultScreen(display);
    XMoveResizeWindow(display, window, 0, 0, static_cast<unsigned>(DisplayWidth(display, screen)),
                      static_cast<unsigned>(DisplayHeight(display, screen)));
    // Xlib takes format-32 property data as an array of long, so the atom is passed through a
    // long.
    const long state = static_cast<long>(fullscreen);
    XChangeProperty(display, window, wmState, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&state), 1);
  } else {
    const Geometry g = restore[window];
    restore.erase(window);
    XMoveResizeWindow(display, window, g.x, g.y, g.width, g.height);
    // Removes the whole property, leaving the window with no _NET_WM_STATE atoms at all.
    XDeleteProperty(display, window, wmState);
  }
}
