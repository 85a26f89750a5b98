// Measures the page's three budgets; prints them, passes or fails nothing
// (timing depends on the machine and its load):
// - what a visitor downloads, gzip-compressed as web/serve.mjs sends it;
// - page load to the first drawn frame, in a fresh headless Chromium each
//   time (median of a few);
// - game frames advanced per second over 20 s of a running game, with
//   software WebGL (SwiftShader), and the browser's own callback rate.
//   node web/tests/budgets.mjs [PAGE_FOLDER] [LOADS] [SECONDS]
import {readFile} from 'node:fs/promises';
import path from 'node:path';
import {gzipSync} from 'node:zlib';

import {hook, newGamePage, openGame, pressKey, sleep, withBrowser} from './harness.mjs';

const pageFolder = path.resolve(process.argv[2] || 'build-web');
const loads = Number(process.argv[3] || 5);
const seconds = Number(process.argv[4] || 20);
const kFiles = ['index.html', 'page.css', 'page.js', 'quillane.js', 'quillane.wasm', 'quillane.data'];

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

let total = 0;
for (const name of kFiles) {
  const bytes = await readFile(path.join(pageFolder, name));
  // What the server sends: the build's .gz copy, or gzip on the fly.
  const copy = await readFile(path.join(pageFolder, `${name}.gz`)).catch(() => null);
  const compressed = copy ? copy.length : gzipSync(bytes).length;
  total += compressed;
  console.log(`download: ${name} ${(bytes.length / 1e6).toFixed(3)} MB, gzip ${(compressed / 1e6).toFixed(3)} MB`);
}
console.log(`download total, gzip: ${(total / 1e6).toFixed(2)} MB (${total} bytes; budget 6 MB)`);

const firstFrames = [];
for (let i = 0; i < loads; ++i) {
  await withBrowser(pageFolder, {}, async ({browser, url}) => {
    const page = await newGamePage(browser);
    await openGame(page, url);
    firstFrames.push(await page.evaluate(() => window.quillanePage.firstFrameAt));
  });
}
console.log(`first frame after page load: ${firstFrames.map((t) => t.toFixed(0)).join(', ')} ms; ` +
            `median ${median(firstFrames).toFixed(0)} ms (budget 1500 ms)`);

await withBrowser(pageFolder, {}, async ({browser, url}) => {
  const page = await newGamePage(browser);
  await openGame(page, url, {seed: 5});
  await pressKey(page, 'Enter');
  await page.evaluate(() => {
    window.callbacks = 0;
    const count = () => {
      ++window.callbacks;
      requestAnimationFrame(count);
    };
    requestAnimationFrame(count);
  });
  const start = {time: Date.now(), frames: await hook(page, 'frames'),
                 callbacks: await page.evaluate(() => window.callbacks)};
  const perSecond = [];
  let last = start;
  for (let s = 0; s < seconds; ++s) {
    await sleep(1000);
    const now = {time: Date.now(), frames: await hook(page, 'frames')};
    perSecond.push((now.frames - last.frames) * 1000 / (now.time - last.time));
    last = now;
  }
  const callbacks = await page.evaluate(() => window.callbacks);
  const elapsed = (last.time - start.time) / 1000;
  console.log(`game frames advanced per second over ${elapsed.toFixed(1)} s: ` +
              `${((last.frames - start.frames) / elapsed).toFixed(2)} ` +
              `(each second: ${perSecond.map((f) => f.toFixed(0)).join(' ')}); ` +
              `animation callbacks ${((callbacks - start.callbacks) / elapsed).toFixed(1)} a second`);
});
