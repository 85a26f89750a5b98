/*
 * Asks the browser to write the in-memory save folder out to IndexedDB, counting each finished
 * attempt.
 */
#include "platform/web/save_folder.h"

#include <emscripten/emscripten.h>

void KeepSaveFolder() {
  // clang-format off
  EM_ASM({
    FS.syncfs(false, function(error) {
      if (error) console.warn('the save folder could not be written: ' + error);
      Module.savedScoreWrites = (Module.savedScoreWrites || 0) + 1;
    });
  });
  // clang-format on
}
