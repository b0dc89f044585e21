// The web game's speed in headless Chromium on the CPU renderer (SwiftShader): the time from
// navigation to the first frame (main menu), and the frame rate of a level at 1280x720 (the
// browser's animation frames while the game's step runs in each). Usage, after scripts/web:
//   node bench/web_frame_rate.mjs [SECONDS] [QUERY]   (taskset -c 0,1 for two cores; QUERY
//   adds options to the level's address, as render-scale=0.5)
// Prints one line per figure and a JSON line; the targets are 1.5 s and 25 fps. Beside the frame
// rate it gives the CPU time per frame of the browser's processes (the GPU process is where
// SwiftShader draws; the renderer runs the game), which moves less with the machine's load.
// HIDE_RENDERER=1 hides the WebGL's renderer name from the game, which then draws with instanced
// calls as on a GPU (to compare against the flat batches it uses on a software WebGL).
import fs from 'node:fs';
import { launch, openPage } from '../tests/web/support.mjs';

// CPU milliseconds so far of this process's descendants, by Chromium process type.
function cpuByType() {
  const children = {};
  for (const d of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(d)) continue;
    try {
      const st = fs.readFileSync(`/proc/${d}/stat`, 'utf8');
      const ppid = Number(st.slice(st.lastIndexOf(')') + 2).split(' ')[1]);
      (children[ppid] ||= []).push(Number(d));
    } catch { /* gone meanwhile */ }
  }
  const by = {};
  const queue = [process.pid];
  const ticks = 1000 / 100;   // USER_HZ
  while (queue.length) {
    for (const pid of children[queue.pop()] || []) {
      queue.push(pid);
      try {
        const st = fs.readFileSync(`/proc/${pid}/stat`, 'utf8');
        const f = st.slice(st.lastIndexOf(')') + 2).split(' ');
        const type = (/--type=([a-z-]+)/.exec(fs.readFileSync(`/proc/${pid}/cmdline`, 'utf8')) || [null, 'browser'])[1];
        by[type] = (by[type] || 0) + (Number(f[11]) + Number(f[12])) * ticks;
      } catch { /* gone meanwhile */ }
    }
  }
  return by;
}

const seconds = Number(process.argv[2] || 10);
const extra = process.argv[3] ? '&' + process.argv[3] : '';
const browser = await launch();
const figures = {};
try {
  const viewport = { width: 1280, height: 720 };
  // First frame: a fresh context each time (no cache), the median of three.
  const firsts = [];
  for (let i = 0; i < 3; ++i) {
    const context = await browser.browser.newContext({ viewport });
    const page = await openPage(context, browser.base);
    await page.waitForFunction(() => window.Module && Module.firstFrameMs > 0, null, { timeout: 60000 });
    firsts.push(await page.evaluate(() => Module.firstFrameMs));
    await context.close();
  }
  firsts.sort((a, b) => a - b);
  figures.firstFrameMs = Math.round(firsts[1]);

  const context = await browser.browser.newContext({ viewport });
  if (process.env.HIDE_RENDERER === '1') {
    await context.addInitScript(() => {
      const get = WebGL2RenderingContext.prototype.getExtension;
      WebGL2RenderingContext.prototype.getExtension = function (name) {
        return name === 'WEBGL_debug_renderer_info' ? null : get.call(this, name);
      };
    });
  }
  const page = await openPage(context, browser.base + '?scene=5&level=1' + extra);
  await page.waitForFunction(() => window.Module && Module.firstFrameMs > 0, null, { timeout: 60000 });
  await page.keyboard.press('Escape');   // the sponsor's page: the level's view behind it
  await page.waitForTimeout(3000);        // the level's first seconds load and settle
  const before = cpuByType();
  const [frames, ms] = await page.evaluate((s) => new Promise((resolve) => {
    let counted = 0;
    const from = performance.now();
    function tick(now) {
      ++counted;
      if (now - from < s * 1000) requestAnimationFrame(tick);
      else resolve([counted, now - from]);
    }
    requestAnimationFrame(tick);
  }), seconds);
  const after = cpuByType();
  figures.levelFps = Math.round((10 * frames * 1000) / ms) / 10;
  const perFrame = (type) => Math.round((10 * ((after[type] || 0) - (before[type] || 0))) / frames) / 10;
  figures.gpuProcessMsPerFrame = perFrame('gpu-process');
  figures.rendererMsPerFrame = perFrame('renderer');
  await context.close();
} finally {
  await browser.close();
}
console.log(`first frame: ${figures.firstFrameMs} ms after navigation (target 1500)`);
console.log(`level at 1280x720${extra ? ' (' + extra.slice(1) + ')' : ''}: ${figures.levelFps} fps (target 25)`);
console.log(`CPU per frame: GPU process ${figures.gpuProcessMsPerFrame} ms, page ${figures.rendererMsPerFrame} ms`);
console.log(JSON.stringify(figures));
