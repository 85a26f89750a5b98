#include "platform/web/web_keys.h"

#include <emscripten/html5.h>

#include <cstring>

#include "platform/window.h"

namespace {

struct KeyState {
  bool held[kKeyCount] = {};
  bool pressedThisFrame[kKeyCount] = {};
};
KeyState keys;

// -1 for a key that is left to the page.
int KeyIndex(const EmscriptenKeyboardEvent& event) {
  if (std::strcmp(event.code, "Enter") == 0) return static_cast<int>(Key::Enter);
  if (std::strcmp(event.code, "NumpadEnter") == 0) return static_cast<int>(Key::KeypadEnter);
  if (std::strcmp(event.code, "Space") == 0) return static_cast<int>(Key::Space);
  return -1;
}

// These keys are the canvas's alone: Space would scroll the page and Enter
// could press a button. Every other key, Escape too, is left to the page.
EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* event, void*) {
  const int key = KeyIndex(*event);
  if (key < 0) return EM_FALSE;
  const bool down = type == EMSCRIPTEN_EVENT_KEYDOWN;
  if (down && !event->repeat) keys.pressedThisFrame[key] = true;
  keys.held[key] = down;
  return EM_TRUE;
}

// Keys count only with the focus, as in the desktop window.
EM_BOOL OnBlur(int, const EmscriptenFocusEvent*, void*) {
  for (bool& held : keys.held) held = false;
  return EM_FALSE;
}

}  // namespace

void ListenToKeys(const char* canvasSelector) {
  emscripten_set_keydown_callback(canvasSelector, nullptr, EM_TRUE, OnKey);
  emscripten_set_keyup_callback(canvasSelector, nullptr, EM_TRUE, OnKey);
  emscripten_set_blur_callback(canvasSelector, nullptr, EM_TRUE, OnBlur);
}

void EndOfFrameKeys() {
  for (bool& pressed : keys.pressedThisFrame) pressed = false;
}

bool WebKeyDown(Key key) {
  const int i = static_cast<int>(key);
  return keys.held[i] || keys.pressedThisFrame[i];
}
