// What the page's tests share: the page served from 127.0.0.1, Debian's
// Chromium headless with software WebGL 2 (SwiftShader), the game's test
// hooks, pictures of the canvas, and the desktop capture tool's pictures of
// the same frames to compare them with.
import {execFile} from 'node:child_process';
import {mkdtemp, readFile, rm} from 'node:fs/promises';
import os from 'node:os';
import path from 'node:path';
import {promisify} from 'node:util';

import puppeteer from 'puppeteer-core';

import {servePage} from '../serve.mjs';

const run = promisify(execFile);

export const kChromium = process.env.QUILLANE_CHROMIUM || '/usr/bin/chromium';
// Game frames come at 60 a second when the machine keeps up; a busy
// software renderer runs them slower, so waits count game frames, with
// generous wall-clock limits.
export const kLongWaitMs = 240_000;

export const GameState = {Title: 0, Running: 1, GameOver: 2};

// The screen's parts, in the 640 x 480 picture, where the game draws them.
export const Region = {
  hiScoreDigits: {x: 10, y: 24, width: 190, height: 42},
  scoreDigits: {x: 445, y: 24, width: 185, height: 42},
  scoreUnits: {x: 557, y: 26, width: 30, height: 38},
  title: {x: 75, y: 95, width: 490, height: 95},
  prompt: {x: 130, y: 210, width: 360, height: 60},
  snowman: {x: 280, y: 300, width: 90, height: 115},
  board: {x: 370, y: 310, width: 95, height: 80},
  whole: {x: 0, y: 0, width: 640, height: 480},
};

export function sleep(ms) {
  return new Promise((resolve) => setTimeout(resolve, ms));
}

export class TestFailure extends Error {}

export function check(condition, message) {
  if (!condition) throw new TestFailure(message);
}

// One browser and one server for a test; everything goes when it ends.
export async function withBrowser(pageFolder, options, body) {
  const {server, url} = await servePage(pageFolder);
  const profile = await mkdtemp(path.join(os.tmpdir(), 'quillane-chromium-'));
  const browser = await puppeteer.launch({
    executablePath: kChromium,
    headless: true,
    userDataDir: profile,
    args: [
      '--no-sandbox',
      '--use-angle=swiftshader',
      '--enable-unsafe-swiftshader',
      ...(options.chromiumArgs || []),
    ],
  });
  try {
    return await body({browser, url});
  } finally {
    await browser.close();
    server.close();
    await rm(profile, {recursive: true, force: true});
  }
}

// A tab with the page's errors collected; the viewport leaves the canvas at
// exactly 640 x 480 under its line of controls unless told otherwise.
export async function newGamePage(browser, viewport) {
  const page = await browser.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  page.on('console', (message) => {
    if (process.env.QUILLANE_TEST_VERBOSE) console.log(`page: ${message.text()}`);
  });
  await page.setViewport(viewport || {width: 640, height: 512});
  page.quillaneErrors = errors;
  return page;
}

export function pageAddress(url, query) {
  const params = new URLSearchParams(query || {});
  const text = params.toString().replace(/=(&|$)/g, '$1');  // bare flags: ?quiet-music
  return text ? `${url}?${text}` : url;
}

// Loads the page and waits for the first drawn frame, without touching
// the page: puppeteer's evaluations count as the user's gestures, and a
// page the user has not used yet may not play sound.
export async function openGameUntouched(page, url, query) {
  const firstFrame = new Promise((resolve) => {
    const listener = (message) => {
      if (!/first frame/.test(message.text())) return;
      page.off('console', listener);
      resolve();
    };
    page.on('console', listener);
  });
  await page.goto(pageAddress(url, query), {waitUntil: 'load'});
  await firstFrame;
}

// Loads the page and waits for the first drawn frame.
export async function openGame(page, url, query) {
  await page.goto(pageAddress(url, query), {waitUntil: 'load'});
  await page.waitForFunction(
      () => window.quillanePage && (window.quillanePage.firstFrameAt || window.quillanePage.error),
      {timeout: kLongWaitMs});
  const error = await page.evaluate(() => window.quillanePage.error);
  check(!error, `the page shows an error instead of the game: ${error}`);
}

// Counts the pictures the game puts on the canvas (its one blit a drawn
// frame) in window.canvasPictures; call before the page loads.
export async function countCanvasPictures(page) {
  await page.evaluateOnNewDocument(() => {
    window.canvasPictures = 0;
    const blit = WebGL2RenderingContext.prototype.blitFramebuffer;
    WebGL2RenderingContext.prototype.blitFramebuffer = function(...args) {
      ++window.canvasPictures;
      return blit.apply(this, args);
    };
  });
}

export async function hook(page, name) {
  return page.evaluate((n) => Module[`_quillane_web_${n}`](), name);
}

export async function waitForHook(page, name, predicate, what) {
  const started = Date.now();
  for (;;) {
    const value = await hook(page, name);
    if (predicate(value)) return value;
    check(Date.now() - started < kLongWaitMs, `timed out waiting for ${what} (${name} = ${value})`);
    await sleep(50);
  }
}

export async function waitForFrames(page, count) {
  const start = await hook(page, 'frames');
  return waitForHook(page, 'frames', (f) => f >= start + count, `${count} more frames`);
}

// A real key press: down, held for a few frames, up.
export async function pressKey(page, key, holdMs = 120) {
  await page.keyboard.down(key);
  await sleep(holdMs);
  await page.keyboard.up(key);
}

// The canvas as the page shows it, as a PNG.
export async function canvasShot(page) {
  const box = await page.evaluate(() => {
    const r = document.getElementById('canvas').getBoundingClientRect();
    return {x: r.x, y: r.y, width: r.width, height: r.height};
  });
  check(box.width === 640 && box.height === 480,
        `the canvas is shown at ${box.width} x ${box.height}, not 640 x 480`);
  return page.screenshot({clip: box, type: 'png'});
}

// Per-region comparison of two 640 x 480 PNGs, done in the browser's own
// decoder: for each region, the share of pixels whose channels all lie
// within `tolerance` of the other picture's, and the mean difference.
export async function compareRegions(browser, pngA, pngB, regions, tolerance) {
  const page = await browser.newPage();
  try {
    return await page.evaluate(async (a, b, regions, tolerance) => {
      async function pixels(base64) {
        const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
        const bitmap = await createImageBitmap(new Blob([bytes], {type: 'image/png'}));
        const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
        const context = canvas.getContext('2d');
        context.drawImage(bitmap, 0, 0);
        return context.getImageData(0, 0, bitmap.width, bitmap.height);
      }
      const [x, y] = [await pixels(a), await pixels(b)];
      if (x.width !== y.width || x.height !== y.height) return {sizeMismatch: true};
      const out = {};
      for (const [name, r] of Object.entries(regions)) {
        let close = 0, sum = 0, count = 0;
        for (let row = r.y; row < r.y + r.height; ++row) {
          for (let col = r.x; col < r.x + r.width; ++col) {
            const i = (row * x.width + col) * 4;
            let worst = 0;
            for (let c = 0; c < 3; ++c) {
              const d = Math.abs(x.data[i + c] - y.data[i + c]);
              worst = Math.max(worst, d);
              sum += d;
            }
            if (worst <= tolerance) ++close;
            ++count;
          }
        }
        out[name] = {closeShare: close / count, meanDifference: sum / (3 * count)};
      }
      return out;
    }, pngA.toString('base64'), pngB.toString('base64'), regions, tolerance);
  } finally {
    await page.close();
  }
}

// The desktop build's picture of one frame, from quillane-capture with the
// same seed, keys and best score. `shot` is a frame number or `over+K`.
// Needs an X display; without one it runs under xvfb-run, as the desktop
// tests do.
export async function desktopFrame(nativeBuild, {seed, shot, keys, hiScore}) {
  const out = await mkdtemp(path.join(os.tmpdir(), 'quillane-capture-'));
  try {
    const command = [path.join(nativeBuild, 'quillane-capture'), '--game-dir', nativeBuild,
                     '--out', out, '--seed', String(seed), '--shots', `${shot}:frame.png`];
    if (keys) command.push('--keys', keys);
    if (hiScore !== undefined) command.push('--hi-score', String(hiScore));
    if (String(shot).startsWith('over')) command.push('--until-game-over');
    const argv = process.env.DISPLAY ?
        command :
        ['xvfb-run', '-a', '-s', '-screen 0 1280x1024x24', ...command];
    await run(argv[0], argv.slice(1), {env: {...process.env, SDL_AUDIODRIVER: 'dummy'}});
    return await readFile(path.join(out, 'frame.png'));
  } finally {
    await rm(out, {recursive: true, force: true});
  }
}

// Loudness of what the page plays. A meter on the audio thread listens to
// the page's analyser node (the tap before the speakers) and keeps the
// loudest 50 ms since it was started, as a root mean square: the page's own
// thread, busy drawing in software, may look only now and then, but the
// meter misses nothing.
export async function startMeter(page) {
  await page.evaluate(async () => {
    const {context, analyser} = Module.webAudioOutput;
    const source = `
      class Meter extends AudioWorkletProcessor {
        constructor() {
          super();
          this.sum = 0;
          this.count = 0;
          this.loudest = 0;
          this.port.onmessage = () => {
            this.loudest = 0;
            this.port.postMessage(0);
          };
        }
        process(inputs) {
          const channel = inputs[0] && inputs[0][0];
          if (!channel) return true;
          for (const s of channel) this.sum += s * s;
          this.count += channel.length;
          if (this.count >= sampleRate / 20) {
            const rms = Math.sqrt(this.sum / this.count);
            this.sum = 0;
            this.count = 0;
            if (rms > this.loudest) {
              this.loudest = rms;
              this.port.postMessage(rms);
            }
          }
          return true;
        }
      }
      registerProcessor('quillane-test-meter', Meter);`;
    const url = URL.createObjectURL(new Blob([source], {type: 'text/javascript'}));
    await context.audioWorklet.addModule(url);
    const meter = new AudioWorkletNode(context, 'quillane-test-meter');
    analyser.connect(meter);
    meter.connect(context.destination);
    window.quillaneMeter = {node: meter, loudest: 0};
    meter.port.onmessage = (event) => {
      window.quillaneMeter.loudest = event.data;
    };
  });
}

// The loudest level since the meter started or was last reset, after
// listening `durationMs` more.
export async function loudest(page, durationMs) {
  await sleep(durationMs);
  return page.evaluate(() => window.quillaneMeter.loudest);
}

export async function resetMeter(page) {
  await page.evaluate(() => new Promise((resolve) => {
    const meter = window.quillaneMeter;
    meter.node.port.onmessage = (event) => {
      meter.loudest = event.data;
      if (event.data === 0) resolve();
    };
    meter.node.port.postMessage('reset');
  }));
}

export async function audioState(page) {
  return page.evaluate(() => Module.webAudioOutput && Module.webAudioOutput.context.state);
}
