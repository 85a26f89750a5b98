// The best score in the page. The game keeps Score.txt in its working
// folder, which in the page lives in memory only; the browser's IndexedDB
// keeps a copy in a folder of its own (mounted by the page before the game
// starts, see web/save_folder.js) that survives reloads.
#pragma once

// Puts the kept copy in place of the game's Score.txt, before the game reads
// it. Without a kept copy the game's file is left alone (absent: 500).
void RestoreSavedScore();

// Copies the game's Score.txt into the kept folder and has the browser write
// it to IndexedDB. Call after every save; the write finishes later.
void KeepSavedScore();
