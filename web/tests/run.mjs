// Runs one of the page's tests (cases.mjs), or all of them in turn.
//   node web/tests/run.mjs PAGE_FOLDER NATIVE_BUILD [CASE...]
// PAGE_FOLDER holds the built page (build-web); NATIVE_BUILD the desktop
// build whose capture tool draws the reference pictures (build).
import {access} from 'node:fs/promises';
import path from 'node:path';

import {cases} from './cases.mjs';
import {TestFailure} from './harness.mjs';

const [pageFolder, nativeBuild, ...names] = process.argv.slice(2);
if (!pageFolder || !nativeBuild) {
  console.error('usage: node run.mjs PAGE_FOLDER NATIVE_BUILD [CASE...]');
  process.exit(2);
}
try {
  await access(path.join(pageFolder, 'quillane.wasm'));
} catch {
  console.error(`no built page in ${pageFolder}: build it with \`make web\``);
  process.exit(1);
}
const env = {page: path.resolve(pageFolder), nativeBuild: path.resolve(nativeBuild)};
let passed = 0, failed = 0;
for (const name of names.length ? names : Object.keys(cases)) {
  const test = cases[name];
  if (!test) {
    console.error(`no test named ${name}; there are: ${Object.keys(cases).join(', ')}`);
    process.exit(2);
  }
  const started = Date.now();
  try {
    await test(env);
    ++passed;
    console.log(`ok ${name} (${((Date.now() - started) / 1000).toFixed(1)} s)`);
  } catch (error) {
    ++failed;
    console.log(`FAILED ${name}: ${error instanceof TestFailure ? error.message : error.stack}`);
  }
}
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
