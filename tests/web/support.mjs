// What the browser suite shares: the site served on a free loopback port, and the system's
// Chromium (WebGL2 on the CPU through SwiftShader) driven by playwright-core.
import { createRequire } from 'node:module';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { startServer } from '../../web/serve.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
export const root = path.resolve(here, '../..');
export const site = process.env.CITYBUS_WEB_SITE || path.join(root, 'build-web/site');
const require = createRequire(path.join(root, 'web/package.json'));

export function findChromium() {
  for (const p of [process.env.CITYBUS_CHROMIUM, '/usr/bin/chromium', '/usr/bin/chromium-browser']) {
    if (p && fs.existsSync(p)) return p;
  }
  throw new Error('no Chromium found (install it with scripts/setup, or set CITYBUS_CHROMIUM)');
}

export const chromiumFlags = ['--use-gl=angle', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
  '--no-sandbox', '--autoplay-policy=no-user-gesture-required', '--disable-gpu-sandbox'];

export async function launch(extraFlags = []) {
  if (!fs.existsSync(path.join(site, 'citybus.wasm'))) throw new Error(`no web build in ${site} (run scripts/web)`);
  const { chromium } = require('playwright-core');
  const browser = await chromium.launch({ executablePath: findChromium(), headless: true, args: [...chromiumFlags, ...extraFlags] });
  const server = await new Promise((resolve) => startServer(site, 0, resolve));
  const base = `http://127.0.0.1:${server.address().port}/`;
  return {
    browser, base,
    async close() { await browser.close(); await new Promise((r) => server.close(r)); },
  };
}

// A page whose console lines are kept in `lines` (and `waitForLine` waits for one).
export async function openPage(context, url) {
  const page = await context.newPage();
  const lines = [];
  const waiters = [];
  page.on('console', (m) => {
    const text = m.text();
    lines.push(text);
    for (const w of waiters) if (w.match(text)) w.resolve(text);
  });
  page.on('pageerror', (e) => lines.push('pageerror: ' + e.message));
  page.waitForLine = (pattern, timeout = 60000) => {
    const match = (t) => (typeof pattern === 'string' ? t.includes(pattern) : pattern.test(t));
    const seen = lines.find(match);
    if (seen) return Promise.resolve(seen);
    return new Promise((resolve, reject) => {
      const timer = setTimeout(() => reject(new Error(`no console line ${pattern} within ${timeout} ms; last lines:\n` +
        lines.slice(-25).join('\n'))), timeout);
      waiters.push({ match, resolve: (t) => { clearTimeout(timer); resolve(t); } });
    });
  };
  page.lines = lines;
  if (url) await page.goto(url);
  return page;
}

// The colour [r, g, b] of the page's pixel at (x, y), from a one-pixel screenshot (a PNG of one
// row: a filter byte, then the pixel).
export async function pixelAt(page, x, y) {
  const png = await page.screenshot({ clip: { x, y, width: 1, height: 1 } });
  const zlib = await import('node:zlib');
  const chunks = [];
  for (let at = 8; at < png.length;) {
    const length = png.readUInt32BE(at);
    const type = png.toString('ascii', at + 4, at + 8);
    if (type === 'IDAT') chunks.push(png.subarray(at + 8, at + 8 + length));
    at += 12 + length;
  }
  const row = zlib.inflateSync(Buffer.concat(chunks));
  return [row[1], row[2], row[3]];
}
