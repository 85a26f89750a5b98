// Starts the game in the page: checks for WebGL 2, shows the download on
// the loading bar, passes the address's options to the game, keeps the
// keyboard focus on the picture, and says clearly when the game cannot run.
(function() {
  'use strict';

  var canvas = document.getElementById('canvas');
  var loading = document.getElementById('loading');
  var loadingBar = document.getElementById('loading-bar');
  var loadingText = document.getElementById('loading-text');
  var started = false;
  var failed = false;

  // What the page's tests and its budget measurements read.
  var page = window.quillanePage = {startedAt: performance.now(), firstFrameAt: null, error: null};

  function showMessage(title, text) {
    if (failed) return;
    failed = true;
    page.error = title;
    loading.hidden = true;
    canvas.style.visibility = 'hidden';
    document.getElementById('message-title').textContent = title;
    document.getElementById('message-text').textContent = text;
    document.getElementById('message').hidden = false;
  }

  function hasWebGL2() {
    try {
      return !!document.createElement('canvas').getContext('webgl2');
    } catch (e) {
      return false;
    }
  }

  function setProgress(fraction, text) {
    var percent = Math.round(Math.max(0, Math.min(1, fraction)) * 100);
    loadingBar.style.width = percent + '%';
    loading.setAttribute('aria-valuenow', String(percent));
    if (text) loadingText.textContent = text;
  }

  // The address's query becomes the game's arguments: ?seed=5&hold=90&quiet-music
  // (see src/web/page_options.h).
  function gameArguments() {
    var query = new URLSearchParams(window.location.search);
    var args = [];
    if (query.has('seed')) args.push('--seed', query.get('seed'));
    if (query.has('hold')) args.push('--hold-at', query.get('hold'));
    if (query.has('quiet-music')) args.push('--quiet-music');
    return args;
  }

  function focusGame() {
    canvas.focus({preventScroll: true});
  }

  canvas.addEventListener('pointerdown', focusGame);
  focusGame();

  // Failures while loading surface as errors thrown in the loader's
  // callbacks: the data's download above all.
  window.addEventListener('error', function(event) {
    if (started) return;
    var text = event.message || 'unknown error';
    if (/NetworkError|quillane\.data|\.wasm/.test(text)) {
      showMessage('The game\'s data could not be loaded',
                  text + '. Check the connection and reload the page to try again.');
    } else {
      showMessage('The game could not start', text);
    }
  });

  window.Module = {
    canvas: canvas,
    arguments: gameArguments(),
    setStatus: function(text) {
      var m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || '');
      if (m) setProgress(Number(m[1]) / Number(m[2]), 'Loading… ' + Math.round(Number(m[2]) / 1e6 * 10) / 10 + ' MB');
    },
    onFirstFrame: function() {
      started = true;
      page.firstFrameAt = performance.now();
      console.info('Quillane: first frame ' + Math.round(page.firstFrameAt) + ' ms after the page was asked for');
      setProgress(1);
      loading.hidden = true;
      focusGame();
    },
    showStartupError: function(message, reason) {
      showMessage('Quillane cannot draw here', message + ' (' + reason + ')');
    },
    onAbort: function(what) {
      showMessage(started ? 'The game stopped' : 'The game could not start', String(what));
    },
    print: function(text) { console.log(text); },
    printErr: function(text) { console.warn(text); },
  };

  var script = document.createElement('script');
  script.src = 'quillane.js';
  script.async = true;
  script.onerror = function() {
    showMessage('The game could not be loaded',
                'quillane.js did not arrive. Check the connection and reload the page to try again.');
  };
  document.body.appendChild(script);

  // Checked while the game downloads: the first WebGL context of a browser
  // can take a moment to make. The game cannot have started yet: its script
  // runs only after this one.
  if (!hasWebGL2()) {
    window.Module.noInitialRun = true;
    showMessage('Quillane needs WebGL 2',
                'This browser does not offer WebGL 2, or has it switched off. ' +
                'A current Firefox, Chrome, Edge or Safari has it; where it is switched off, ' +
                'turning on hardware acceleration in the browser\'s settings usually brings it back.');
  }
})();
