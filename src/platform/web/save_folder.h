// The page's save folder, /save, which the browser keeps in IndexedDB
// (mounted and read back by web/save_folder.js before the program starts),
// so what is written there survives reloads. The browser writes it to
// IndexedDB only when asked.
#pragma once

constexpr const char* kPageSaveFolder = "/save";

// Has the browser write the save folder to IndexedDB. Call after every
// write; the browser finishes later.
void KeepSaveFolder();
