// The game window in the page: the canvas with a WebGL 2 context. The
// platform's Window keeps its desktop interface; in the browser its handle
// stands for the canvas. Presenting is the browser's business: whatever the
// frame drew is shown when the animation callback returns.
#include <emscripten/html5.h>

#include "platform/message_box.h"
#include "platform/web/web_keys.h"
#include "platform/window.h"

// There is no SDL in the page; the canvas takes the window's place.
struct SDL_Window {
  const char* selector;
};

namespace {

constexpr const char* kCanvas = "#canvas";
SDL_Window canvasWindow{kCanvas};
EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = 0;

bool CreateContext() {
  EmscriptenWebGLContextAttributes attributes;
  emscripten_webgl_init_context_attributes(&attributes);
  attributes.majorVersion = 2;
  attributes.minorVersion = 0;
  // Everything is drawn into the device's own target; the canvas only
  // receives the finished picture, opaque.
  attributes.alpha = EM_FALSE;
  attributes.depth = EM_FALSE;
  attributes.stencil = EM_FALSE;
  attributes.antialias = EM_FALSE;
  attributes.preserveDrawingBuffer = EM_FALSE;
  context = emscripten_webgl_create_context(kCanvas, &attributes);
  return context > 0 && emscripten_webgl_make_context_current(context) == EMSCRIPTEN_RESULT_SUCCESS;
}

}  // namespace

Window::~Window() { Close(); }

StartupError Window::Open(bool) {
  Close();
  emscripten_set_canvas_element_size(kCanvas, kClientWidth, kClientHeight);
  if (!CreateContext()) {
    Close();
    return StartupError::Context;
  }
  ListenToGameKeys(kCanvas);
  window_ = &canvasWindow;
  quitSeen_ = false;
  return StartupError::None;
}

void Window::Close() {
  if (context > 0) emscripten_webgl_destroy_context(context);
  context = 0;
  window_ = nullptr;
}

// A page is never quit from inside: Escape does nothing, and closing the
// tab ends everything at once.
bool Window::PumpEvents() { return !quitSeen_; }

void Window::SwapBuffers() {}

void Window::SetSwapInterval(int) {}

void Window::DrawableSize(int* width, int* height) const {
  *width = 0;
  *height = 0;
  if (window_ != nullptr) emscripten_get_canvas_element_size(kCanvas, width, height);
}

// The canvas keeps its 640 x 480 pixels; the page scales it.
void Window::SetClientSize(int, int) {}

bool OpenGameWindow(Window& window, bool hidden) {
  const StartupError error = window.Open(hidden);
  if (error == StartupError::None) return true;
  ReportStartupError(error, "WebGL 2 is not available");
  return false;
}
