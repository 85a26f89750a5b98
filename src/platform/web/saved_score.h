// The best score in the page. The page's save folder, /save, is kept by the
// browser in IndexedDB (mounted and read back by web/save_folder.js before
// the game starts), so Score.txt survives reloads; the browser writes it to
// IndexedDB only when asked.
#pragma once

constexpr const char* kPageSaveFolder = "/save";

// Has the browser write the save folder to IndexedDB. Call after every save;
// the write finishes later.
void KeepSavedScore();
