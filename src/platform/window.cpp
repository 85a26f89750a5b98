#include "platform/window.h"

#include <epoxy/gl.h>

#include "platform/message_box.h"
#include "platform/window_icon.h"

namespace {

// The window whose focus the key state answers to; one game window a process.
SDL_Window* gameWindow = nullptr;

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

void SetIcon(SDL_Window* window) {
  IconPixels pixels = DrawWindowIcon();  // the window keeps its own copy
  SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), kIconSize, kIconSize, 32,
                                                         kIconSize * 4, SDL_PIXELFORMAT_ARGB8888);
  if (icon == nullptr) return;
  SDL_SetWindowIcon(window, icon);
  SDL_FreeSurface(icon);
}

}  // namespace

Window::~Window() { Close(); }

StartupError Window::Open(bool hidden) {
  Close();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return StartupError::Video;
  videoStarted_ = true;
  if (!hidden && ShowsNothing(SDL_GetCurrentVideoDriver())) {
    SDL_SetError("no display to show the window on");
    Close();
    return StartupError::Video;
  }
  if (SDL_GL_LoadLibrary(nullptr) != 0) {
    Close();
    return StartupError::Video;
  }
  if (!TryContext(true, hidden) && !TryContext(false, hidden)) {
    Close();
    return StartupError::Context;
  }
  SDL_GL_SetSwapInterval(1);
  SetIcon(window_);
  // Keys count only with the focus, so ask for it as the window appears.
  if (!hidden) SDL_RaiseWindow(window_);
  gameWindow = window_;
  quitSeen_ = false;
  return StartupError::None;
}

bool Window::TryContext(bool accelerated, bool hidden) {
  SetContextAttributes(accelerated);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE;
  flags |= hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
  window_ = SDL_CreateWindow(kWindowTitle, SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                             kClientWidth, kClientHeight, flags);
  if (window_ == nullptr) return false;
  context_ = SDL_GL_CreateContext(window_);
  if (context_ != nullptr && SDL_GL_MakeCurrent(window_, context_) == 0 &&
      epoxy_gl_version() >= kRequiredGlVersion) {
    return true;
  }
  if (context_ != nullptr) SDL_GL_DeleteContext(context_);
  context_ = nullptr;
  SDL_DestroyWindow(window_);
  window_ = nullptr;
  return false;
}

void Window::Close() {
  if (gameWindow == window_) gameWindow = nullptr;
  if (context_ != nullptr) SDL_GL_DeleteContext(context_);
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  context_ = nullptr;
  window_ = nullptr;
  if (videoStarted_) {
    SDL_GL_UnloadLibrary();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  videoStarted_ = false;
}

bool Window::PumpEvents() {
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) HandleEvent(event);
  return !quitSeen_;
}

void Window::HandleEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      quitSeen_ = true;
      break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) quitSeen_ = true;
      break;
    case SDL_KEYDOWN:
      // Every other key is swallowed: the game polls Enter and Space itself.
      if (event.key.keysym.sym == SDLK_ESCAPE) quitSeen_ = true;
      break;
    default:
      break;
  }
}

void Window::SwapBuffers() {
  if (window_ != nullptr) SDL_GL_SwapWindow(window_);
}

void Window::SetSwapInterval(int interval) {
  if (context_ != nullptr) SDL_GL_SetSwapInterval(interval);
}

void Window::DrawableSize(int* width, int* height) const {
  *width = 0;
  *height = 0;
  if (window_ != nullptr) SDL_GL_GetDrawableSize(window_, width, height);
}

void Window::SetClientSize(int width, int height) {
  if (window_ != nullptr) SDL_SetWindowSize(window_, width, height);
}

bool IsGameKeyDown(InputKey key) {
  if (gameWindow == nullptr || SDL_GetKeyboardFocus() != gameWindow) return false;
  const Uint8* keys = SDL_GetKeyboardState(nullptr);
  if (key == InputKey::Space) return keys[SDL_SCANCODE_SPACE] != 0;
  return keys[SDL_SCANCODE_RETURN] != 0 || keys[SDL_SCANCODE_KP_ENTER] != 0;
}

bool OpenGameWindow(Window& window, bool hidden) {
  StartupError error = window.Open(hidden);
  if (error == StartupError::None) return true;
  ReportStartupError(error);
  return false;
}
