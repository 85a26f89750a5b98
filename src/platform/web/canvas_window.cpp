// The window in a page: the canvas with a WebGL 2 context. Presenting is the
// browser's business: whatever the frame drew is shown when the animation
// callback returns. A page is never quit from inside, and its size belongs
// to the page, which scales the canvas.
#include <emscripten/html5.h>

#include "platform/web/web_keys.h"
#include "platform/window.h"

struct Window::Native {
  EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = 0;
};

namespace {

constexpr const char* kCanvas = "#canvas";

EMSCRIPTEN_WEBGL_CONTEXT_HANDLE CreateContext() {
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
  const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context =
      emscripten_webgl_create_context(kCanvas, &attributes);
  if (context <= 0) return 0;
  if (emscripten_webgl_make_context_current(context) != EMSCRIPTEN_RESULT_SUCCESS) {
    emscripten_webgl_destroy_context(context);
    return 0;
  }
  return context;
}

}  // namespace

Window::Window() : native_(std::make_unique<Native>()) {}

Window::~Window() { Close(); }

StartupError Window::Open(const WindowSettings& settings) {
  Close();
  emscripten_set_canvas_element_size(kCanvas, settings.width, settings.height);
  native_->context = CreateContext();
  if (native_->context == 0) return StartupError::Context;
  ListenToKeys(kCanvas);
  return StartupError::None;
}

void Window::Close() {
  if (native_->context > 0) emscripten_webgl_destroy_context(native_->context);
  native_->context = 0;
}

bool Window::IsOpen() const { return native_->context > 0; }

bool Window::PumpEvents() { return true; }

// Escape and the other keys are the page's; nothing is reported as pressed.
bool Window::WasPressed(Key) const { return false; }

bool Window::IsKeyDown(Key key) const { return IsOpen() && WebKeyDown(key); }

// The page decides when to call frames: a hidden tab gets none.
bool Window::IsActive() const { return true; }

void Window::WaitForEvent(int) {}

// The page sizes the canvas; the chord is never reported here.
void Window::ToggleFullscreen() {}

bool Window::IsFullscreen() const { return false; }

void Window::SwapBuffers() {}

void Window::SetSwapInterval(int) {}

void Window::DrawableSize(int* width, int* height) const {
  *width = 0;
  *height = 0;
  if (IsOpen()) emscripten_get_canvas_element_size(kCanvas, width, height);
}

void Window::SetClientSize(int, int) {}

const char* PlatformError() { return "WebGL 2 is not available"; }
