// The web game's speed in headless Chromium on the CPU renderer (SwiftShader): the time from
// navigation to the first frame (main menu), and the frame rate of a level at 1280x720 (the
// browser's animation frames while the game's step runs in each). Usage, after scripts/web:
//   node bench/web_frame_rate.mjs [SECONDS] [QUERY]   (taskset -c 0,1 for two cores; QUERY
//   adds options to the level's address, as render-scale=0.5)
// Prints one line per figure and a JSON line; the targets are 1.5 s and 25 fps.
import { launch, openPage } from '../tests/web/support.mjs';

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
  const page = await openPage(context, browser.base + '?scene=5&level=1' + extra);
  await page.waitForFunction(() => window.Module && Module.firstFrameMs > 0, null, { timeout: 60000 });
  await page.keyboard.press('Escape');   // the sponsor's page: the level's view behind it
  await page.waitForTimeout(3000);        // the level's first seconds load and settle
  figures.levelFps = await page.evaluate((s) => new Promise((resolve) => {
    let frames = 0;
    const from = performance.now();
    function tick(now) {
      ++frames;
      if (now - from < s * 1000) requestAnimationFrame(tick);
      else resolve(Math.round((10 * frames * 1000) / (now - from)) / 10);
    }
    requestAnimationFrame(tick);
  }), seconds);
  await context.close();
} finally {
  await browser.close();
}
console.log(`first frame: ${figures.firstFrameMs} ms after navigation (target 1500)`);
console.log(`level at 1280x720${extra ? ' (' + extra.slice(1) + ')' : ''}: ${figures.levelFps} fps (target 25)`);
console.log(JSON.stringify(figures));
