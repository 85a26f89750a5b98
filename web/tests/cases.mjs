// The page's tests, one function each; run.mjs runs one by name.
import {createHash} from 'node:crypto';
import {readdir, readFile} from 'node:fs/promises';
import path from 'node:path';

import {
  audioState, canvasShot, check, compareRegions, countCanvasPictures, desktopFrame, GameState, hook,
  kLongWaitMs, loudest, newGamePage, openGame, openGameUntouched, pageAddress, pressKey, Region, sleep,
  startMeter, waitForFrames, waitForHook, withBrowser,
} from './harness.mjs';

// SwiftShader and llvmpipe round differently, and an edge may fall one
// pixel apart: most pixels of a region must be close, not all.
const kTolerance = 24;
const kCloseShare = 0.95;
const kTitleSeed = 5;
const kTitleFrame = 90;
// With this seed a run without a jump falls into a gap at 24 m.
const kGapSeed = 7;
const kGapDistance = 24;
const kOverShot = 40;

function report(name, stats) {
  const text = Object.entries(stats)
      .map(([region, s]) => `${region} ${(s.closeShare * 100).toFixed(1)}% close, mean ${s.meanDifference.toFixed(1)}`)
      .join('; ');
  console.log(`${name}: ${text}`);
}

function checkSamePicture(stats, regions, what) {
  check(!stats.sizeMismatch, `${what}: the pictures differ in size`);
  for (const name of Object.keys(regions)) {
    check(stats[name].closeShare >= kCloseShare,
          `${what}: only ${(stats[name].closeShare * 100).toFixed(1)}% of the ${name} region ` +
          `matches the desktop picture`);
  }
}

// A digit or a text that changes moves the region's mean far beyond the
// few levels that rounding differences give.
function checkDifferent(stats, region, what) {
  check(stats[region].meanDifference > 8, `${what}: the ${region} region did not change`);
}

async function writeKeptBest(page, best) {
  await page.evaluate(async (best) => {
    const bytes = new Uint8Array(new Int32Array([best]).buffer);
    Module.FS.writeFile('/save/Score.txt', bytes);
    await new Promise((resolve, reject) =>
        Module.FS.syncfs(false, (error) => (error ? reject(error) : resolve())));
  }, best);
}

async function keptScoreBytes(page) {
  return page.evaluate(() => Array.from(Module.FS.readFile('/save/Score.txt')));
}

export const cases = {
  // The page comes up with its first frame, the loading bar gone, the keys
  // on the canvas, and the picture at 4:3 as large as the window allows.
  async 'first-frame'(env) {
    await withBrowser(env.page, {}, async ({browser, url}) => {
      const page = await newGamePage(browser, {width: 1000, height: 700});
      await openGame(page, url);
      const layout = await page.evaluate(() => {
        const box = (id) => {
          const r = document.getElementById(id).getBoundingClientRect();
          return {x: r.x, top: r.top, bottom: r.bottom, width: r.width, height: r.height};
        };
        return {
          canvas: box('canvas'), controls: box('controls'),
          focused: document.activeElement === document.getElementById('canvas'),
          loadingHidden: document.getElementById('loading').hidden,
          controlsText: document.getElementById('controls').textContent,
          backing: [document.getElementById('canvas').width, document.getElementById('canvas').height],
        };
      });
      check(layout.focused, 'the canvas does not have the keyboard focus');
      check(layout.loadingHidden, 'the loading bar is still shown');
      check(layout.backing[0] === 640 && layout.backing[1] === 480,
            `the canvas holds ${layout.backing} pixels, not 640 x 480`);
      const {canvas, controls} = layout;
      check(Math.abs(canvas.width / canvas.height - 4 / 3) < 0.01, `the picture is not 4:3: ${canvas.width} x ${canvas.height}`);
      check(Math.abs(canvas.height + controls.height - 700) <= 1,
            `the picture and controls do not fill the window's height: ${canvas.height} + ${controls.height}`);
      check(Math.abs(canvas.x - (1000 - canvas.width) / 2) <= 1, 'the picture is not centred');
      check(controls.top >= canvas.bottom - 1, 'the controls are not under the picture');
      check(/Enter/.test(layout.controlsText) && /Space/.test(layout.controlsText),
            'the controls line does not name Enter and Space');
      await waitForFrames(page, 30);
      check(page.quillaneErrors.length === 0, `page errors: ${page.quillaneErrors.join('; ')}`);
    });
  },

  // On a slow line the loading bar fills while the data downloads, and
  // goes once the game draws.
  async 'loading-bar-follows-download'(env) {
    await withBrowser(env.page, {}, async ({browser, url}) => {
      const page = await newGamePage(browser);
      // About 3 s for the compressed data.
      await page.emulateNetworkConditions({download: 1.5e6, upload: 1e6, latency: 20});
      await page.goto(url, {waitUntil: 'domcontentloaded'});
      const seen = new Set();
      for (;;) {
        const state = await page.evaluate(() => ({
          value: Number(document.getElementById('loading').getAttribute('aria-valuenow')),
          hidden: document.getElementById('loading').hidden,
          drawn: !!window.quillanePage.firstFrameAt,
          error: window.quillanePage.error,
        }));
        check(!state.error, `the page shows an error: ${state.error}`);
        if (state.drawn) {
          check(state.hidden, 'the loading bar stays after the first frame');
          break;
        }
        check(!state.hidden, 'the loading bar went before the first frame');
        seen.add(state.value);
        await sleep(100);
      }
      const between = [...seen].filter((v) => v > 0 && v < 100);
      console.log(`loading bar values seen: ${[...seen].sort((a, b) => a - b).join(' ')}`);
      check(between.length >= 2, 'the loading bar did not move through the download');
    });
  },

  // The same seed gives the desktop's title screen, frame for frame.
  async 'title-matches-desktop'(env) {
    const desktop = await desktopFrame(env.nativeBuild, {seed: kTitleSeed, shot: kTitleFrame});
    await withBrowser(env.page, {}, async ({browser, url}) => {
      const page = await newGamePage(browser);
      await openGame(page, url, {seed: kTitleSeed, hold: kTitleFrame});
      await waitForHook(page, 'held', (h) => h === 1, `frame ${kTitleFrame}`);
      const frames = await hook(page, 'frames');
      check(frames === kTitleFrame, `held at frame ${frames}, not ${kTitleFrame}`);
      const stats = await compareRegions(browser, await canvasShot(page), desktop, Region, kTolerance);
      report('title against the desktop', stats);
      checkSamePicture(stats, Region, 'title screen');
    });
  },

  // Enter starts a run: the distance counts up; Escape leaves the page be.
  async 'enter-starts-run'(env) {
    await withBrowser(env.page, {}, async ({browser, url}) => {
      const page = await newGamePage(browser);
      await openGame(page, url, {seed: kTitleSeed});
      await waitForFrames(page, 10);
      check(await hook(page, 'state') === GameState.Title, 'the game does not start on the title');
      await pressKey(page, 'Escape');
      await waitForFrames(page, 10);
      check(await hook(page, 'state') === GameState.Title, 'Escape changed the game');
      const before = await canvasShot(page);
      await pressKey(page, 'Enter');
      await waitForHook(page, 'state', (s) => s !== GameState.Title, 'the run to start');
      await waitForHook(page, 'distance', (d) => d >= 8, 'the snowman to run 8 m');
      const after = await canvasShot(page);
      const stats = await compareRegions(browser, before, after, Region, kTolerance);
      report('score digits before and after Enter', {scoreUnits: stats.scoreUnits});
      checkDifferent(stats, 'scoreUnits', 'after Enter and 8 m');
      checkDifferent(stats, 'title', 'after Enter');
      check(page.quillaneErrors.length === 0, `page errors: ${page.quillaneErrors.join('; ')}`);
    });
  },

  // Sound waits for the first key; the music plays on the title; Space
  // jumps and the jump is heard on its own (with the music silenced).
  async 'space-jumps-with-sound'(env) {
    await withBrowser(env.page, {}, async ({browser, url}) => {
      const page = await newGamePage(browser);
      await openGameUntouched(page, url, {seed: kTitleSeed});
      check(await audioState(page) === 'suspended', 'audio runs before any key was pressed');
      await sleep(300);
      check(await audioState(page) === 'suspended', 'audio started by itself');
      await pressKey(page, 'Shift');
      await page.waitForFunction(() => Module.webAudioOutput.context.state === 'running', {timeout: 10000});
      await startMeter(page);
      const music = await loudest(page, 1500);
      console.log(`music on the title: RMS ${music.toFixed(4)}`);
      check(music > 0.02, `the music is not heard (RMS ${music})`);

      await openGame(page, url, {seed: kTitleSeed, 'quiet-music': ''});
      await pressKey(page, 'Shift');
      await page.waitForFunction(() => Module.webAudioOutput.context.state === 'running', {timeout: 10000});
      await startMeter(page);
      const quiet = await loudest(page, 1000);
      check(quiet < 0.002, `something plays with the music silenced (RMS ${quiet})`);
      const standing = await hook(page, 'height');
      await pressKey(page, ' ');
      const top = await waitForHook(page, 'height', (h) => h > standing + 1, 'the snowman to rise');
      const jump = await loudest(page, 1500);
      console.log(`jump: RMS ${jump.toFixed(4)} (silence ${quiet.toFixed(4)}), rose from ${standing} to ${top.toFixed(2)}`);
      check(jump > 0.02, `the jump is not heard (RMS ${jump})`);
    });
  },

  // The sounds travel as FLAC and are unpacked into the very WAV files of
  // the desktop's Material folder, byte for byte.
  async 'sounds-unpack-to-desktop-files'(env) {
    const folder = path.join(env.nativeBuild, 'Material', 'Sound');
    const names = (await readdir(folder)).sort();
    const want = {};
    for (const name of names) {
      want[name] = createHash('sha256').update(await readFile(path.join(folder, name))).digest('hex');
    }
    await withBrowser(env.page, {}, async ({browser, url}) => {
      const page = await newGamePage(browser);
      await openGame(page, url);
      const got = await page.evaluate(async () => {
        const hex = (buffer) => Array.from(new Uint8Array(buffer), (b) => b.toString(16).padStart(2, '0')).join('');
        const result = {};
        for (const name of Module.FS.readdir('/Material/Sound').filter((n) => n !== '.' && n !== '..')) {
          result[name] = hex(await crypto.subtle.digest('SHA-256', Module.FS.readFile(`/Material/Sound/${name}`)));
        }
        return result;
      });
      check(JSON.stringify(Object.keys(got).sort()) === JSON.stringify(names),
            `the page holds ${Object.keys(got).sort().join(' ')}, the desktop ${names.join(' ')}`);
      for (const name of names) check(got[name] === want[name], `${name} differs from the desktop's`);
    });
  },

  // A run without a jump falls into a gap: the game-over screen, the same
  // picture as the desktop's; the best is kept in IndexedDB as four bytes and
  // shown again after a reload.
  async 'gap-ends-run-and-best-is-kept'(env) {
    await withBrowser(env.page, {}, async ({browser, url}) => {
      const page = await newGamePage(browser);
      await openGame(page, url, {seed: kGapSeed});
      check(await hook(page, 'best') === 500, 'a first visit does not start from 500');
      // A low best from an earlier visit, so that this run beats it.
      await writeKeptBest(page, 7);
      await openGame(page, url, {seed: kGapSeed, hold: `over+${kOverShot}`});
      check(await hook(page, 'best') === 7, 'the kept best was not read');
      await pressKey(page, 'Enter');
      await waitForHook(page, 'state', (s) => s === GameState.GameOver, 'the game over');
      const startedAt = await hook(page, 'run_started_at');
      const distance = await hook(page, 'distance');
      check(distance === kGapDistance, `the run ended at ${distance} m, not in the gap at ${kGapDistance} m`);
      check(await hook(page, 'height') <= -30, 'the snowman did not fall');
      await waitForHook(page, 'held', (h) => h === 1, 'the game-over screen to settle');
      await page.waitForFunction(() => Module.savedScoreWrites >= 1, {timeout: 10000});
      const kept = await keptScoreBytes(page);
      check(JSON.stringify(kept) === JSON.stringify([kGapDistance, 0, 0, 0]),
            `IndexedDB keeps [${kept}], not the four bytes of ${kGapDistance}`);

      const desktopOver = await desktopFrame(env.nativeBuild, {
        seed: kGapSeed, shot: `over+${kOverShot}`, keys: `enter@${startedAt}`, hiScore: 7});
      const over = await compareRegions(browser, await canvasShot(page), desktopOver, Region, kTolerance);
      report('game over against the desktop', over);
      checkSamePicture(over, Region, 'game-over screen');

      await openGame(page, url, {seed: kTitleSeed, hold: kTitleFrame});
      check(await hook(page, 'best') === kGapDistance, 'the best was not kept across the reload');
      await waitForHook(page, 'held', (h) => h === 1, `frame ${kTitleFrame}`);
      const desktopTitle = await desktopFrame(env.nativeBuild, {
        seed: kTitleSeed, shot: kTitleFrame, hiScore: kGapDistance});
      const title = await compareRegions(browser, await canvasShot(page), desktopTitle, Region, kTolerance);
      report('reloaded title against the desktop', title);
      checkSamePicture(title, {hiScoreDigits: Region.hiScoreDigits, whole: Region.whole}, 'reloaded title');
    });
  },

  // With the browser calling back as fast as it can, the game still steps
  // at most 60 frames a second by the clock, and a callback that owes no
  // frame draws nothing: every picture sent to the canvas is a new frame.
  async 'fast-display-keeps-sixty'(env) {
    const options = {chromiumArgs: ['--disable-gpu-vsync', '--disable-frame-rate-limit']};
    await withBrowser(env.page, options, async ({browser, url}) => {
      const page = await newGamePage(browser);
      await countCanvasPictures(page);
      await openGame(page, url, {seed: kTitleSeed});
      const count = () => page.evaluate(() => {
        window.callbacks = window.callbacks || 0;
        return {time: performance.now(), frames: Module._quillane_web_frames(),
                pictures: window.canvasPictures, callbacks: window.callbacks};
      });
      await page.evaluate(() => {
        window.callbacks = 0;
        const tick = () => {
          ++window.callbacks;
          requestAnimationFrame(tick);
        };
        requestAnimationFrame(tick);
      });
      const start = await count();
      await sleep(3000);
      const end = await count();
      const seconds = (end.time - start.time) / 1000;
      const frames = end.frames - start.frames;
      const callbacks = end.callbacks - start.callbacks;
      console.log(`${callbacks} callbacks and ${frames} game frames in ${seconds.toFixed(2)} s`);
      // A callback that owes no frame draws nothing.
      check(end.pictures <= end.frames,
            `${end.pictures} pictures were drawn for ${end.frames} game frames`);
      // One frame may run a quarter period early, and the sampling adds one.
      check(frames <= seconds * 60 + 2, `${frames} frames in ${seconds.toFixed(2)} s is faster than 60 a second`);
    });
  },

  // Callbacks held up (here by a busy page, as a software renderer holds
  // them up) owe several frames each; only the last of them is drawn, since
  // the ones before would be overwritten unseen.
  async 'slow-callbacks-draw-once'(env) {
    await withBrowser(env.page, {}, async ({browser, url}) => {
      const page = await newGamePage(browser);
      await countCanvasPictures(page);
      await openGame(page, url, {seed: kTitleSeed});
      const kCallbacks = 40;
      await page.evaluate((count) => {
        window.samples = [];
        const tick = () => {
          window.samples.push({frames: Module._quillane_web_frames(), pictures: window.canvasPictures});
          const busyUntil = performance.now() + 55;
          while (performance.now() < busyUntil) {}
          if (window.samples.length < count) requestAnimationFrame(tick);
        };
        requestAnimationFrame(tick);
      }, kCallbacks);
      await page.waitForFunction((count) => window.samples.length >= count, {timeout: kLongWaitMs}, kCallbacks);
      const samples = await page.evaluate(() => window.samples);
      let mostFrames = 0, mostPictures = 0;
      for (let i = 1; i < samples.length; ++i) {
        mostFrames = Math.max(mostFrames, samples[i].frames - samples[i - 1].frames);
        mostPictures = Math.max(mostPictures, samples[i].pictures - samples[i - 1].pictures);
      }
      const last = samples[samples.length - 1];
      console.log(`${last.frames - samples[0].frames} frames and ${last.pictures - samples[0].pictures} ` +
                  `pictures in ${samples.length - 1} callbacks; at most ${mostFrames} frames in one`);
      check(mostFrames >= 2, 'no callback owed more than one frame, so the case was not exercised');
      check(mostPictures <= 1, `a callback drew ${mostPictures} pictures`);
    });
  },

  // Without WebGL 2 the page says so, and the game does not start.
  async 'message-without-webgl2'(env) {
    await withBrowser(env.page, {chromiumArgs: ['--disable-webgl2']}, async ({browser, url}) => {
      const page = await newGamePage(browser);
      await page.goto(url, {waitUntil: 'load'});
      await sleep(1500);
      const shown = await page.evaluate(() => ({
        error: window.quillanePage.error,
        visible: !document.getElementById('message').hidden,
        loading: !document.getElementById('loading').hidden,
        text: document.getElementById('message').textContent,
        drawn: window.quillanePage.firstFrameAt,
      }));
      check(shown.visible && /WebGL 2/.test(shown.text), `no WebGL 2 message: ${JSON.stringify(shown)}`);
      check(!shown.loading, 'the loading bar is still shown');
      check(!shown.drawn, 'the game started anyway');
    });
  },

  // A data download that fails ends on a message, not a loading bar.
  async 'message-when-data-fails'(env) {
    await withBrowser(env.page, {}, async ({browser, url}) => {
      const page = await newGamePage(browser);
      await page.setRequestInterception(true);
      page.on('request', (request) => {
        if (request.url().endsWith('.data')) {
          request.respond({status: 404, contentType: 'text/plain', body: 'gone'});
        } else {
          request.continue();
        }
      });
      await page.goto(pageAddress(url), {waitUntil: 'load'});
      await page.waitForFunction(() => window.quillanePage.error, {timeout: 30000});
      const shown = await page.evaluate(() => ({
        visible: !document.getElementById('message').hidden,
        loading: !document.getElementById('loading').hidden,
        text: document.getElementById('message').textContent,
      }));
      check(shown.visible && /data could not be loaded/.test(shown.text),
            `no message about the data: ${JSON.stringify(shown)}`);
      check(!shown.loading, 'the loading bar is still shown');
      await sleep(500);
      check(await page.evaluate(() => !window.quillanePage.firstFrameAt), 'a frame was drawn anyway');
    });
  },
};
