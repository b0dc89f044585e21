// Serves a folder on 127.0.0.1 for trying the web game locally: node web/serve.mjs DIR [PORT].
// Static files only, from inside DIR; .wasm with its MIME type (the browser compiles it as it
// arrives).
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';

const root = path.resolve(process.argv[2] || 'build-web/site');
const port = Number(process.argv[3] || 8080);
const types = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.mjs': 'text/javascript',
  '.wasm': 'application/wasm', '.data': 'application/octet-stream', '.json': 'application/json', '.png': 'image/png' };

export function startServer(dir, listenPort, done) {
  const base = path.resolve(dir);
  const server = http.createServer((req, res) => {
    let rel;
    try { rel = decodeURIComponent(new URL(req.url, 'http://localhost').pathname); } catch { rel = '/'; }
    if (rel.endsWith('/')) rel += 'index.html';
    const file = path.resolve(base, '.' + rel);
    if (file !== base && !file.startsWith(base + path.sep)) { res.writeHead(403).end(); return; }
    fs.readFile(file, (err, body) => {
      if (err) { res.writeHead(404).end(); return; }
      res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream', 'Cache-Control': 'no-cache' });
      res.end(body);
    });
  });
  server.listen(listenPort, '127.0.0.1', () => done && done(server));
  return server;
}

if (import.meta.url === `file://${process.argv[1]}`) {
  startServer(root, port, () => console.log(`serving ${root} on http://127.0.0.1:${port}/`));
}
