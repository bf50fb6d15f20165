// Serves the page's folder (build-web/site/) on 127.0.0.1, for playing and for the browser
// tests: node alone, nothing to install.
//
//   node tools/web/serve.mjs [FOLDER] [PORT]     PORT 0 picks a free one
//
// Prints "http://127.0.0.1:PORT/" once listening. Files go out gzipped where the browser takes
// it (the wasm and the data shrink to about half), compressed once and kept in memory.
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import zlib from 'node:zlib';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(process.argv[2] ?? path.join(here, '../../build-web/site'));
const port = Number(process.argv[3] ?? 8000);
const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm', '.data': 'application/octet-stream', '.png': 'image/png',
  '.woff': 'font/woff', '.css': 'text/css; charset=utf-8', '.json': 'application/json',
};
const gzipped = new Map();  // path -> { mtimeMs, bytes }

const server = http.createServer((req, res) => {
  const url = new URL(req.url, 'http://localhost');
  let rel = decodeURIComponent(url.pathname);
  if (rel.endsWith('/')) rel += 'index.html';
  const file = path.join(root, path.normalize(rel));
  if (!file.startsWith(root + path.sep)) {
    res.writeHead(403).end();
    return;
  }
  fs.stat(file, (err, st) => {
    if (err || !st.isFile()) {
      res.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found\n');
      return;
    }
    const headers = {
      'Content-Type': types[path.extname(file)] ?? 'application/octet-stream',
      'Cache-Control': 'no-cache',
    };
    if (/\bgzip\b/.test(req.headers['accept-encoding'] ?? '')) {
      let z = gzipped.get(file);
      if (!z || z.mtimeMs !== st.mtimeMs) {
        z = { mtimeMs: st.mtimeMs, bytes: zlib.gzipSync(fs.readFileSync(file), { level: 9 }) };
        gzipped.set(file, z);
      }
      headers['Content-Encoding'] = 'gzip';
      // The page's loading bar counts the data's real size.
      headers['X-Uncompressed-Length'] = String(st.size);
      headers['Content-Length'] = String(z.bytes.length);
      res.writeHead(200, headers).end(req.method === 'HEAD' ? undefined : z.bytes);
    } else {
      headers['Content-Length'] = String(st.size);
      res.writeHead(200, headers);
      if (req.method === 'HEAD') res.end();
      else fs.createReadStream(file).pipe(res);
    }
  });
});
server.listen(port, '127.0.0.1', () => {
  console.log(`http://127.0.0.1:${server.address().port}/`);
});
