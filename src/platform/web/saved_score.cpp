/*
 * Asks the browser to write the save folder to IndexedDB, counting every finished attempt, failed
 * or not.
 */
#include "platform/web/saved_score.h"

#include <emscripten/emscripten.h>

void KeepSavedScore() {
  // clang-format off
  EM_ASM({
    FS.syncfs(false, function(error) {
      if (error) console.warn('Quillane: the best score could not be kept: ' + error);
      Module.savedScoreWrites = (Module.savedScoreWrites || 0) + 1;
    });
  });
  // clang-format on
}
