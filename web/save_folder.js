// Runs before the game starts: mounts the folder that the browser keeps in
// IndexedDB and waits until its files are read back, so the game finds the
// best score of earlier visits (src/platform/web/save_folder.h).
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function() {
  FS.mkdir('/save');
  FS.mount(IDBFS, {}, '/save');
  addRunDependency('quillane-saved-score');
  FS.syncfs(true, function(error) {
    if (error) console.warn('Quillane: the kept best score could not be read: ' + error);
    removeRunDependency('quillane-saved-score');
  });
});
