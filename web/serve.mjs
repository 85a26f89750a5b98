// Serves the built page from 127.0.0.1 only, gzip-compressed where that
// helps, as a web server in front of it would.
//   node web/serve.mjs [FOLDER] [PORT]     (default: build-web, 8000)
// Imported by the page's tests, which take a free port.
import {createReadStream, promises as fs} from 'node:fs';
import {createServer} from 'node:http';
import path from 'node:path';
import {pathToFileURL} from 'node:url';
import {createGzip} from 'node:zlib';

const kTypes = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.png': 'image/png',
  '.ico': 'image/x-icon',
};
// Already compressed formats gain nothing from gzip.
const kUncompressed = new Set(['.png']);

// The stat of `copy` when it was written after the file it compresses.
async function newerCopy(copy, original) {
  try {
    const stat = await fs.stat(copy);
    return stat.isFile() && stat.mtimeMs >= original.mtimeMs ? stat : null;
  } catch {
    return null;
  }
}

export function servePage(folder, port = 0) {
  const root = path.resolve(folder);
  const server = createServer(async (request, response) => {
    const url = new URL(request.url, 'http://127.0.0.1');
    let name = decodeURIComponent(url.pathname);
    if (name.endsWith('/')) name += 'index.html';
    const file = path.join(root, path.normalize(name));
    if (!file.startsWith(root + path.sep)) {
      response.writeHead(403).end();
      return;
    }
    let stat;
    try {
      stat = await fs.stat(file);
    } catch {
      response.writeHead(404, {'Content-Type': 'text/plain'}).end('not found\n');
      return;
    }
    if (!stat.isFile()) {
      response.writeHead(404).end();
      return;
    }
    const type = path.extname(file);
    const headers = {'Content-Type': kTypes[type] || 'application/octet-stream',
                     'Cache-Control': 'no-cache'};
    const gzip = /\bgzip\b/.test(request.headers['accept-encoding'] || '') &&
                 !kUncompressed.has(type);
    // The build compresses the large files beforehand (FILE.gz).
    const compressed = gzip ? await newerCopy(`${file}.gz`, stat) : null;
    if (gzip) headers['Content-Encoding'] = 'gzip';
    if (!gzip || compressed) headers['Content-Length'] = compressed ? compressed.size : stat.size;
    response.writeHead(200, headers);
    if (request.method === 'HEAD') {
      response.end();
      return;
    }
    if (compressed) {
      createReadStream(`${file}.gz`).pipe(response);
    } else {
      const body = createReadStream(file);
      (gzip ? body.pipe(createGzip()) : body).pipe(response);
    }
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', () => {
      resolve({server, url: `http://127.0.0.1:${server.address().port}/`});
    });
  });
}

if (import.meta.url === pathToFileURL(process.argv[1]).href) {
  const folder = process.argv[2] || 'build-web';
  const port = Number(process.argv[3] || 8000);
  try {
    await fs.access(path.join(folder, 'index.html'));
  } catch {
    console.error(`serve: no page in ${folder}; build it with \`make web\``);
    process.exit(1);
  }
  const {url} = await servePage(folder, port);
  console.log(`Quillane is served at ${url} (Ctrl+C stops)`);
}
