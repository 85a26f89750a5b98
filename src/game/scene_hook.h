// The frame update places the scene's fixed models after its end tests. The
// placement lives with the drawing code, which depends on the game, so the
// game reaches it through this pointer; null places nothing.
#pragma once

extern void (*placeScene)();
