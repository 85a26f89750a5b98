// Keys in the page: Enter (main or keypad) and Space, taken from the canvas
// while it has the keyboard focus. A browser can deliver a key's press and
// release between two frames, so a press stays visible until the end of the
// next frame even when the key is already up again.
#pragma once

#include "platform/window.h"

// Starts listening to the canvas (a CSS selector).
void ListenToKeys(const char* canvasSelector);

// Held now, or pressed since the last EndOfFrameKeys.
bool WebKeyDown(Key key);

// Called after every frame the game advanced: presses that frame has seen
// need no longer be kept.
void EndOfFrameKeys();
