/*
 * The desktop window through SDL2, with an OpenGL 3.3 core context. Open starts the video
 * subsystem, refuses a shown window on a driver with no display, and tries an accelerated context
 * before any context; it then sets the icon and minimum size and starts controllers. PumpEvents
 * drains SDL's queue into Native: presses, quit, focus, swallowed Enters and plugged pads.
 * WasPressed reads those presses, while IsKeyDown reads the live keyboard and controller state.
 * Close undoes Open in reverse order and can run again, since each step checks its own flag or
 * pointer.
 */
#include "platform/window.h"

#include <epoxy/gl.h>

#include "platform/sdl_window.h"

namespace {

// Compared with epoxy_gl_version, which gives ten times the major version plus the minor, so 33
// means OpenGL 3.3.
constexpr int kRequiredGlVersion = 33;

// SDL falls back to these when there is no display at all. They suit a
// hidden window, but a game shown through them would run where nobody sees it.
bool ShowsNothing(const char* driver) {
  return driver != nullptr &&
         (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0);
}

void SetContextAttributes(bool accelerated) {
  // Clears what an earlier attempt set, so the second, unaccelerated try does not still ask for
  // acceleration.
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  // Everything is drawn into our own target; the window needs no depth.
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
  // Left unset, SDL accepts either kind of visual, which lets the fallback attempt get a software
  // renderer.
  if (accelerated) SDL_GL_SetAttribute(SDL_GL_ACCELERATED_VISUAL, 1);
}

void SetIcon(SDL_Window* window, const WindowSettings& settings) {
  if (settings.icon == nullptr || settings.iconSize <= 0) return;
  // SDL only reads the pixels; the window keeps its own copy.
  SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(
      const_cast<uint32_t*>(settings.icon), settings.iconSize, settings.iconSize, 32,
      settings.iconSize * 4, SDL_PIXELFORMAT_ARGB8888);
  if (icon == nullptr) return;
  SDL_SetWindowIcon(window, icon);
  SDL_FreeSurface(icon);
}

// On failure, leaves both window and context null, so Open can try again and Close finds nothing
// left to destroy.
bool TryContext(Window::Native& n, const WindowSettings& settings, bool accelerated) {
  SetContextAttributes(accelerated);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE;
  flags |= settings.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
  if (settings.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  n.window = SDL_CreateWindow(settings.title, SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                              settings.width, settings.height, flags);
  if (n.window == nullptr) return false;
  n.context = SDL_GL_CreateContext(n.window);
  // The context must be current before epoxy_gl_version, which queries the current context; a
  // context older than 3.3 is refused here.
  if (n.context != nullptr && SDL_GL_MakeCurrent(n.window, n.context) == 0 &&
      epoxy_gl_version() >= kRequiredGlVersion) {
    return true;
  }
  if (n.context != nullptr) SDL_GL_DeleteContext(n.context);
  n.context = nullptr;
  SDL_DestroyWindow(n.window);
  n.window = nullptr;
  return false;
}

// -1 for a key nobody asks about.
int KeyIndex(const SDL_Keysym& key) {
  switch (key.sym) {
    case SDLK_RETURN:
      // With either Alt held, Enter becomes the fullscreen chord and is never reported as Enter.
      return static_cast<int>((key.mod & KMOD_ALT) ? Key::FullscreenChord : Key::Enter);
    case SDLK_KP_ENTER:
      return static_cast<int>((key.mod & KMOD_ALT) ? Key::FullscreenChord : Key::KeypadEnter);
    case SDLK_SPACE:
      return static_cast<int>(Key::Space);
    case SDLK_ESCAPE:
      return static_cast<int>(Key::Escape);
    case SDLK_F11:
      return static_cast<int>(Key::FullscreenChord);
    default:
      return -1;
  }
}

// The key whose own state an Alt+Enter would otherwise leave held.
int EnterIndex(SDL_Keycode key) {
  if (key == SDLK_RETURN) return static_cast<int>(Key::Enter);
  if (key == SDLK_KP_ENTER) return static_cast<int>(Key::KeypadEnter);
  return -1;
}

int PadKeyIndex(Uint8 button) {
  if (button == SDL_CONTROLLER_BUTTON_A) return static_cast<int>(Key::PadSouth);
  if (button == SDL_CONTROLLER_BUTTON_START) return static_cast<int>(Key::PadStart);
  return -1;
}

// Keyboard keys only; the chord is never held and pad buttons have no scancode.
constexpr SDL_Scancode kScancodes[kKeyCount] = {
    SDL_SCANCODE_RETURN,  SDL_SCANCODE_KP_ENTER, SDL_SCANCODE_SPACE,  SDL_SCANCODE_ESCAPE,
    SDL_SCANCODE_UNKNOWN, SDL_SCANCODE_UNKNOWN,  SDL_SCANCODE_UNKNOWN};

void TakeKeyDown(Window::Native& n, const SDL_KeyboardEvent& key) {
  const int index = KeyIndex(key.keysym);
  if (index < 0) return;
  const int enter = EnterIndex(key.keysym.sym);
  // Marks Enter so IsKeyDown stops reporting it as held while it is down as part of Alt+Enter.
  if (index == static_cast<int>(Key::FullscreenChord) && enter >= 0) n.swallowed[enter] = true;
  // Auto-repeat events are ignored, so holding a key counts as one press.
  if (key.repeat == 0) n.pressed[index] = true;
}

void TakeKeyUp(Window::Native& n, const SDL_KeyboardEvent& key) {
  const int enter = EnterIndex(key.keysym.sym);
  // Any release of that Enter, with or without Alt, ends the swallowing.
  if (enter >= 0) n.swallowed[enter] = false;
}

void TakeWindowEvent(Window::Native& n, const SDL_WindowEvent& event) {
  // Checked before the window id test, so a close request for any window of the process counts as
  // quitting.
  if (event.event == SDL_WINDOWEVENT_CLOSE) n.quitSeen = true;
  // Another window of the process taking the focus says nothing of this one.
  if (event.windowID != SDL_GetWindowID(n.window)) return;
  if (event.event == SDL_WINDOWEVENT_FOCUS_GAINED) n.focusLost = false;
  if (event.event == SDL_WINDOWEVENT_FOCUS_LOST) {
    n.focusLost = true;
    // A release can arrive while another window has the focus, so the swallow marks are dropped
    // here rather than left set.
    for (bool& swallowed : n.swallowed) swallowed = false;
  }
}

// Controllers come and go at any time; each one plugged in is opened, up to
// kMaxPads, and any of them counts.
void OpenPad(Window::Native& n, int deviceIndex) {
  // A controller beyond kMaxPads is ignored; if the open fails, the slot stays empty for the next
  // one.
  for (SDL_GameController*& pad : n.pads) {
    if (pad != nullptr) continue;
    pad = SDL_GameControllerOpen(deviceIndex);
    return;
  }
}

// For a removal, SDL's event carries the joystick instance id, not the device index that OpenPad
// was given.
void ClosePad(Window::Native& n, SDL_JoystickID instance) {
  for (SDL_GameController*& pad : n.pads) {
    if (pad == nullptr || SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad)) != instance)
      continue;
    SDL_GameControllerClose(pad);
    pad = nullptr;
  }
}

void StartPads(Window::Native& n) {
  // Without a controller subsystem the keyboard still plays.
  n.padsStarted = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
}

void StopPads(Window::Native& n) {
  for (SDL_GameController*& pad : n.pads) {
    if (pad != nullptr) SDL_GameControllerClose(pad);
    pad = nullptr;
  }
  if (n.padsStarted) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  n.padsStarted = false;
}

bool PadButtonDown(const Window::Native& n, SDL_GameControllerButton button) {
  for (SDL_GameController* pad : n.pads)
    if (pad != nullptr && SDL_GameControllerGetButton(pad, button) != 0) return true;
  return false;
}

void TakeEvent(Window::Native& n, const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      n.quitSeen = true;
      break;
    case SDL_WINDOWEVENT:
      TakeWindowEvent(n, event.window);
      break;
    case SDL_KEYDOWN:
      TakeKeyDown(n, event.key);
      break;
    case SDL_KEYUP:
      TakeKeyUp(n, event.key);
      break;
    case SDL_CONTROLLERBUTTONDOWN:
      // Only button downs are recorded; releases reach IsKeyDown through the live button state.
      if (const int key = PadKeyIndex(event.cbutton.button); key >= 0) n.pressed[key] = true;
      break;
    case SDL_CONTROLLERDEVICEADDED:
      OpenPad(n, event.cdevice.which);
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      ClosePad(n, event.cdevice.which);
      break;
    default:
      break;
  }
}

}  // namespace

Window::Window() : native_(std::make_unique<Native>()) {}

Window::~Window() { Close(); }

StartupError Window::Open(const WindowSettings& settings) {
  Close();
  Native& n = *native_;
  // Close runs first, so a second Open starts from nothing rather than on top of an old window.
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return StartupError::Video;
  n.videoStarted = true;
  // A hidden window may still use these drivers, so windowless runs can open one.
  if (!settings.hidden && ShowsNothing(SDL_GetCurrentVideoDriver())) {
    SDL_SetError("no display to show the window on");
    Close();
    return StartupError::Video;
  }
  if (SDL_GL_LoadLibrary(nullptr) != 0) {
    Close();
    return StartupError::Video;
  }
  // Accelerated first; the unaccelerated try runs only when the first one fails.
  if (!TryContext(n, settings, true) && !TryContext(n, settings, false)) {
    Close();
    return StartupError::Context;
  }
  // Waits for vertical sync by default; SetSwapInterval can change this later.
  SDL_GL_SetSwapInterval(1);
  SetIcon(n.window, settings);
  if (settings.minWidth > 0 && settings.minHeight > 0)
    SDL_SetWindowMinimumSize(n.window, settings.minWidth, settings.minHeight);
  // If the window opens fullscreen, leaving fullscreen returns to the requested size.
  n.windowedWidth = settings.width;
  n.windowedHeight = settings.height;
  n.hidden = settings.hidden;
  // Controllers matter only to a window someone plays in.
  if (!settings.hidden) StartPads(n);
  // Keys count only with the focus, so ask for it as the window appears.
  if (!settings.hidden) SDL_RaiseWindow(n.window);
  // Clears what an earlier session of this object left behind.
  n.quitSeen = false;
  n.focusLost = false;
  return StartupError::None;
}

void Window::Close() {
  Native& n = *native_;
  // Pads close first, and the context goes before its window; the GL library is unloaded before
  // the video subsystem stops.
  StopPads(n);
  if (n.context != nullptr) SDL_GL_DeleteContext(n.context);
  if (n.window != nullptr) SDL_DestroyWindow(n.window);
  n.context = nullptr;
  n.window = nullptr;
  if (n.videoStarted) {
    SDL_GL_UnloadLibrary();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  n.videoStarted = false;
}

bool Window::IsOpen() const { return native_->window != nullptr; }

bool Window::PumpEvents() {
  Native& n = *native_;
  // Presses last only until the next pump: WasPressed reports what this one call saw.
  for (bool& pressed : n.pressed) pressed = false;
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) TakeEvent(n, event);
  return !n.quitSeen;
}

bool Window::WasPressed(Key key) const { return native_->pressed[static_cast<int>(key)]; }

bool Window::IsKeyDown(Key key) const {
  const Native& n = *native_;
  // Without keyboard focus, nothing counts as held, not even controller buttons.
  if (n.window == nullptr || SDL_GetKeyboardFocus() != n.window) return false;
  if (key == Key::PadSouth) return PadButtonDown(n, SDL_CONTROLLER_BUTTON_A);
  if (key == Key::PadStart) return PadButtonDown(n, SDL_CONTROLLER_BUTTON_START);
  const int index = static_cast<int>(key);
  // kScancodes is indexed by Key, so its order must follow the Key enumeration; the chord has no
  // scancode, and an Enter swallowed by Alt+Enter reads as up.
  if (kScancodes[index] == SDL_SCANCODE_UNKNOWN || n.swallowed[index]) return false;
  return SDL_GetKeyboardState(nullptr)[kScancodes[index]] != 0;
}

bool Window::IsActive() const {
  const Native& n = *native_;
  // No window, or a hidden one, counts as active, so a hidden run never pauses.
  if (n.window == nullptr || n.hidden) return true;
  const Uint32 flags = SDL_GetWindowFlags(n.window);
  if ((flags & SDL_WINDOW_SHOWN) == 0 || (flags & SDL_WINDOW_MINIMIZED) != 0) return false;
  return !n.focusLost;
}

// Passing no event leaves whatever arrives in the queue for the next PumpEvents.
void Window::WaitForEvent(int milliseconds) { SDL_WaitEventTimeout(nullptr, milliseconds); }

void Window::ToggleFullscreen() {
  Native& n = *native_;
  if (n.window == nullptr) return;
  // Leaving fullscreen restores the size that was saved when entering it.
  if (IsFullscreen()) {
    SDL_SetWindowFullscreen(n.window, 0);
    // Said again: without a window manager nothing else restores it.
    SDL_SetWindowSize(n.window, n.windowedWidth, n.windowedHeight);
    return;
  }
  // Saves the current size, which may have been resized by hand, before going fullscreen.
  SDL_GetWindowSize(n.window, &n.windowedWidth, &n.windowedHeight);
  SDL_SetWindowFullscreen(n.window, SDL_WINDOW_FULLSCREEN_DESKTOP);
}

bool Window::IsFullscreen() const {
  const Native& n = *native_;
  // SDL's desktop fullscreen flag includes this bit, so both kinds of fullscreen are caught.
  return n.window != nullptr && (SDL_GetWindowFlags(n.window) & SDL_WINDOW_FULLSCREEN) != 0;
}

void Window::SwapBuffers() {
  if (native_->window != nullptr) SDL_GL_SwapWindow(native_->window);
}

void Window::SetSwapInterval(int interval) {
  // The swap interval applies to the current context, so nothing is done before one exists.
  if (native_->context != nullptr) SDL_GL_SetSwapInterval(interval);
}

void Window::DrawableSize(int* width, int* height) const {
  *width = 0;
  *height = 0;
  // On high-DPI displays this is in pixels and can exceed the window size; it is 0 by 0 when
  // closed.
  if (native_->window != nullptr) SDL_GL_GetDrawableSize(native_->window, width, height);
}

void Window::SetClientSize(int width, int height) {
  if (native_->window != nullptr) SDL_SetWindowSize(native_->window, width, height);
}

// SDL's last error, which includes the message set when there is no display.
const char* PlatformError() { return SDL_GetError(); }
