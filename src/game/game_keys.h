// How the game sees the keyboard: whether Enter or Space is down at the
// moment it asks. The program points this at the window's key state; tests
// point it at a script.
#pragma once

enum class GameKey { Enter, Space };

using KeyDownFunction = bool (*)(GameKey key);

// Never null; the default answers "up" for every key.
extern KeyDownFunction isKeyDown;
