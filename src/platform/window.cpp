#include "platform/window.h"

#include <epoxy/gl.h>

#include "platform/sdl_window.h"

namespace {

constexpr int kRequiredGlVersion = 33;

// SDL falls back to these when there is no display at all. They suit a
// hidden window, but a game shown through them would run where nobody sees it.
bool ShowsNothing(const char* driver) {
  return driver != nullptr &&
         (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0);
}

void SetContextAttributes(bool accelerated) {
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  // Everything is drawn into our own target; the window needs no depth.
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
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

bool TryContext(Window::Native& n, const WindowSettings& settings, bool accelerated) {
  SetContextAttributes(accelerated);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE;
  flags |= settings.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
  if (settings.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  n.window = SDL_CreateWindow(settings.title, SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                              settings.width, settings.height, flags);
  if (n.window == nullptr) return false;
  n.context = SDL_GL_CreateContext(n.window);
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
int KeyIndex(SDL_Keycode key) {
  switch (key) {
    case SDLK_RETURN:
      return static_cast<int>(Key::Enter);
    case SDLK_KP_ENTER:
      return static_cast<int>(Key::KeypadEnter);
    case SDLK_SPACE:
      return static_cast<int>(Key::Space);
    case SDLK_ESCAPE:
      return static_cast<int>(Key::Escape);
    default:
      return -1;
  }
}

constexpr SDL_Scancode kScancodes[kKeyCount] = {SDL_SCANCODE_RETURN, SDL_SCANCODE_KP_ENTER,
                                                 SDL_SCANCODE_SPACE, SDL_SCANCODE_ESCAPE};

}  // namespace

Window::Window() : native_(std::make_unique<Native>()) {}

Window::~Window() { Close(); }

StartupError Window::Open(const WindowSettings& settings) {
  Close();
  Native& n = *native_;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return StartupError::Video;
  n.videoStarted = true;
  if (!settings.hidden && ShowsNothing(SDL_GetCurrentVideoDriver())) {
    SDL_SetError("no display to show the window on");
    Close();
    return StartupError::Video;
  }
  if (SDL_GL_LoadLibrary(nullptr) != 0) {
    Close();
    return StartupError::Video;
  }
  if (!TryContext(n, settings, true) && !TryContext(n, settings, false)) {
    Close();
    return StartupError::Context;
  }
  SDL_GL_SetSwapInterval(1);
  SetIcon(n.window, settings);
  // Keys count only with the focus, so ask for it as the window appears.
  if (!settings.hidden) SDL_RaiseWindow(n.window);
  n.quitSeen = false;
  return StartupError::None;
}

void Window::Close() {
  Native& n = *native_;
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
  for (bool& pressed : n.pressed) pressed = false;
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) {
    if (event.type == SDL_QUIT) n.quitSeen = true;
    if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE)
      n.quitSeen = true;
    if (event.type == SDL_KEYDOWN && event.key.repeat == 0) {
      const int key = KeyIndex(event.key.keysym.sym);
      if (key >= 0) n.pressed[key] = true;
    }
  }
  return !n.quitSeen;
}

bool Window::WasPressed(Key key) const { return native_->pressed[static_cast<int>(key)]; }

bool Window::IsKeyDown(Key key) const {
  if (native_->window == nullptr || SDL_GetKeyboardFocus() != native_->window) return false;
  return SDL_GetKeyboardState(nullptr)[kScancodes[static_cast<int>(key)]] != 0;
}

void Window::SwapBuffers() {
  if (native_->window != nullptr) SDL_GL_SwapWindow(native_->window);
}

void Window::SetSwapInterval(int interval) {
  if (native_->context != nullptr) SDL_GL_SetSwapInterval(interval);
}

void Window::DrawableSize(int* width, int* height) const {
  *width = 0;
  *height = 0;
  if (native_->window != nullptr) SDL_GL_GetDrawableSize(native_->window, width, height);
}

void Window::SetClientSize(int width, int height) {
  if (native_->window != nullptr) SDL_SetWindowSize(native_->window, width, height);
}

const char* PlatformError() { return SDL_GetError(); }
