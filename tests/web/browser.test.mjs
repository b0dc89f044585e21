// The web game in a real browser: Debian's Chromium, headless, WebGL2 on the CPU (SwiftShader),
// driven by playwright-core. Each test opens its own browser context (its own IndexedDB), so
// they pass in any order. Run with scripts/web-test (after scripts/web).
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { launch, openPage, pixelAt } from './support.mjs';

let browser;
before(async () => { browser = await launch(); });
after(async () => { if (browser) await browser.close(); });

const viewport = { width: 1280, height: 720 };
const probe = (page) => page.evaluate(() => Module.citybusProbe());
// Waits (polling in the page) until the game's state satisfies `check`, given as source text
// over `s`, the probe's object.
function waitForState(page, check, timeout = 60000) {
  return page.waitForFunction(`(() => { try { const s = Module.citybusProbe(); return ${check}; } catch (e) { return false; } })()`,
    null, { timeout, polling: 100 });
}

test('the page reaches the main menu, with the game\'s own log in the console', async () => {
  const context = await browser.browser.newContext({ viewport });
  const page = await openPage(context, browser.base);
  await waitForState(page, 's.scene === 1');
  await page.waitForLine('InitApplovin At Adsmanager');   // a line of the game's log
  assert.ok(!page.lines.some((l) => l.startsWith('pageerror')), page.lines.join('\n'));
  await context.close();
});

test('a touch on PLAY reaches the mode selection, and the back key leads back', async () => {
  const context = await browser.browser.newContext({ viewport, hasTouch: true, isMobile: false });
  const page = await openPage(context, browser.base);
  await waitForState(page, 's.scene === 1');
  await page.waitForTimeout(500);   // the menu's buttons are live from its first frames on
  await page.touchscreen.tap(640, 470);   // PLAY, in the middle below the title
  await waitForState(page, 's.scene === 2', 20000);
  await page.keyboard.press('Escape');
  await waitForState(page, 's.scene === 1', 20000);
  await context.close();
});

test('keys reach the game: Escape closes the sponsor\'s page at the level\'s start', async () => {
  const context = await browser.browser.newContext({ viewport });
  const page = await openPage(context, browser.base + '?scene=5&level=1');
  await waitForState(page, 's.scene === 5');
  // The sponsor's page covers the middle of the screen in its light cream colour; its yellow
  // "Continue (Esc)" button in the top right corner shows once it may be closed.
  const isCream = ([r, g, b]) => r > 220 && g > 220 && b > 200;
  const isYellow = ([r, g, b]) => r > 200 && g > 140 && b < 90;
  const until = async (check, tries = 100) => {
    for (let i = 0; i < tries && !(await check()); ++i) await page.waitForTimeout(100);
    return check();
  };
  assert.ok(await until(async () => isCream(await pixelAt(page, 640, 250))), 'the sponsor\'s page shows first');
  assert.ok(await until(async () => isYellow(await pixelAt(page, 1240, 66))), 'it offers to be closed');
  await page.keyboard.press('Escape');
  await until(async () => !isCream(await pixelAt(page, 640, 250)));
  assert.ok(!isCream(await pixelAt(page, 640, 250)), 'Escape closed it');
  await context.close();
});

test('a stored value survives a reload', async () => {
  const context = await browser.browser.newContext({ viewport });
  const page = await openPage(context, browser.base + '?scene=5&level=3&bus=0');
  await waitForState(page, 's.scene === 5 && s.level === 3');
  // The save store's commit is copied to IndexedDB at once (not on a timer).
  await page.waitForFunction(() => Module.saveState.flushed > 0, null, { timeout: 20000 });
  await page.goto(browser.base + '?scene=5');
  await waitForState(page, 's.scene === 5');
  assert.equal((await probe(page)).level, 3);
  await context.close();
});

test('a second tab on the same save only reads it, and says so', async () => {
  const context = await browser.browser.newContext({ viewport });
  const first = await openPage(context, browser.base);
  await waitForState(first, 's.scene === 1');
  const second = await openPage(context, browser.base);
  await waitForState(second, 's.scene === 1');
  assert.equal(await first.evaluate(() => Module.saveState.owner), true);
  assert.equal(await second.evaluate(() => Module.saveState.owner), false);
  assert.match(await second.textContent('#notice'), /another tab/);
  await context.close();
});

// The reaction to gravity of a device leaning by `angle` radians to its right (negative: left).
const leaning = (angle) => ({ x: -9.80665 * Math.sin(angle), y: 0, z: 9.80665 * Math.cos(angle) });
async function overrideMotion(context, page, reading) {
  const cdp = await context.newCDPSession(page);
  for (const type of ['accelerometer', 'linear-acceleration', 'gyroscope']) {
    await cdp.send('Emulation.setSensorOverrideEnabled', { enabled: true, type });
  }
  const set = (xyz) => cdp.send('Emulation.setSensorOverrideReadings', { type: 'accelerometer', reading: { xyz } });
  await set(reading);
  await cdp.send('Emulation.setSensorOverrideReadings', { type: 'linear-acceleration', reading: { xyz: { x: 0, y: 0, z: 0 } } });
  await cdp.send('Emulation.setSensorOverrideReadings', { type: 'gyroscope', reading: { xyz: { x: 0, y: 0, z: 0 } } });
  return set;
}
// The x of the bus's forward direction (+x: turned right of the street it starts on, which runs
// along +z).
const headingXOf = '2 * (s["bus.qx"] * s["bus.qz"] + s["bus.qw"] * s["bus.qy"])';
const headingX = (s) => 2 * (s['bus.qx'] * s['bus.qz'] + s['bus.qw'] * s['bus.qy']);

// The motion sensor's reading, turned into the screen's axes, is the game's tilt: leaning the
// device right gives the same sign as the tilt keys' "lean right" (L), which steers right.
test('a tilt from the sensor override leans the way the tilt keys do', async () => {
  const context = await browser.browser.newContext({ viewport });
  const page = await context.newPage();
  await overrideMotion(context, page, leaning(0.3));
  const lines = [];
  page.on('console', (m) => lines.push(m.text()));
  await page.goto(browser.base + '?scene=5&level=1');
  await waitForState(page, 's.scene === 5');
  await waitForState(page, 's["tilt.x"] > 0.25', 20000);
  assert.ok(lines.some((l) => l.includes('tilt: the motion sensor steers')));
  await context.close();

  // Without a sensor the L key leans right, the same sign.
  const keysContext = await browser.browser.newContext({ viewport });
  const keys = await openPage(keysContext, browser.base + '?scene=5&level=1');
  await waitForState(keys, 's.scene === 5');
  await keys.keyboard.down('l');
  await waitForState(keys, 's["tilt.x"] > 0.25', 20000);
  await keys.keyboard.up('l');
  await keysContext.close();
});

// A player who chose tilt steering drives off holding GO and leans the device: right turns the
// bus right, left turns it back.
test('leaning the device steers the bus of the level the way it leans', async () => {
  const context = await browser.browser.newContext({ viewport });
  const page = await openPage(context);
  const setReading = await overrideMotion(context, page, leaning(0));
  // A first-time player: no setting stored yet.
  await page.goto(browser.base + '?scene=5&level=1');
  await waitForState(page, 's.scene === 5');
  // The sponsor's page first (closed with Escape once its yellow button shows), then the level's
  // briefing (OK, in the middle), then the choice of controls (1: tilt).
  const isYellow = ([r, g, b]) => r > 200 && g > 140 && b < 90;
  for (let i = 0; i < 100 && !isYellow(await pixelAt(page, 1240, 66)); ++i) await page.waitForTimeout(100);
  await page.keyboard.press('Escape');
  await page.waitForTimeout(500);
  await page.mouse.click(640, 453);
  await page.waitForTimeout(500);
  await page.keyboard.press('1');
  await page.waitForTimeout(300);
  await page.keyboard.down('w');   // GO
  const start = await probe(page);
  await waitForState(page, `s["bus.z"] > ${start['bus.z'] + 4}`, 30000);
  assert.ok(Math.abs(headingX(await probe(page))) < 0.02, 'level, the bus keeps to the street');
  await setReading(leaning(0.3));
  await waitForState(page, `${headingXOf} > 0.15`, 30000);
  const right = headingX(await probe(page));
  await setReading(leaning(-0.3));
  await waitForState(page, `${headingXOf} < ${right - 0.1}`, 30000);
  await page.keyboard.up('w');
  await context.close();
});

test('?autoplay=career&levels=1 completes level 1 inside the page, and the progress is kept', async () => {
  const context = await browser.browser.newContext({ viewport });
  const page = await openPage(context, browser.base + '?autoplay=career&levels=1');
  const summary = await page.waitForLine(/^autoplay: \d+ complete, \d+ failed/, 600000);
  assert.equal(summary, 'autoplay: 1 complete, 0 failed');
  await page.waitForFunction(() => Module.gameEnded === 0, null, { timeout: 10000 });
  assert.ok(page.lines.includes('level 1 complete') || page.lines.some((l) => /^level 1 complete/.test(l)));
  // A page closed right after the level keeps the progress: a fresh page reads the cash.
  await page.waitForFunction(() => !Module.saveState.busy, null, { timeout: 10000 });
  const again = await openPage(context, browser.base);
  await waitForState(again, 's.scene === 1 && s.cash > 0');
  await context.close();
});

// Bad input from the address is the command line's bad input: one line, and no crash.
test('a bad option in the address gets one line, not a crash', async () => {
  const context = await browser.browser.newContext({ viewport });
  const page = await openPage(context, browser.base + '?render-scale=fast');
  const line = await page.waitForLine(/^citybus: .*render-scale/, 30000);
  assert.match(line, /render-scale/);
  assert.ok(!page.lines.some((l) => /Aborted|pageerror/.test(l)), page.lines.join('\n'));
  await context.close();
});

// Turning a phone: the page's new size reaches the canvas and the game, which lays out for it.
test('the canvas and the game follow the page into portrait and back', async () => {
  const context = await browser.browser.newContext({ viewport });
  const page = await openPage(context, browser.base);
  await waitForState(page, 's.scene === 1 && s["screen.w"] === 1280 && s["screen.h"] === 720');
  for (const size of [{ width: 720, height: 1280 }, { width: 1024, height: 600 }]) {
    await page.setViewportSize(size);
    await waitForState(page, `s["screen.w"] === ${size.width} && s["screen.h"] === ${size.height}`, 20000);
    assert.deepEqual(await page.evaluate(() => [Module.canvas.width, Module.canvas.height]), [size.width, size.height]);
  }
  await context.close();
});

// A gamepad as the browser gives it (navigator.getGamepads, the standard mapping): X picks a
// control scheme and the right shoulder button (GO) drives the bus off.
test('a gamepad picks the controls and drives the bus', async () => {
  const context = await browser.browser.newContext({ viewport });
  await context.addInitScript(() => {
    const released = () => ({ pressed: false, touched: false, value: 0 });
    const pad = { id: 'Virtual pad (STANDARD GAMEPAD)', index: 0, connected: true, mapping: 'standard',
      timestamp: 1, axes: [0, 0, 0, 0], buttons: Array.from({ length: 17 }, released) };
    navigator.getGamepads = () => [pad, null, null, null];
    window.setPadButton = (i, down) => {
      pad.buttons[i] = down ? { pressed: true, touched: true, value: 1 } : released();
      pad.timestamp += 1;
    };
  });
  const page = await openPage(context, browser.base + '?scene=5&level=1');
  await waitForState(page, 's.scene === 5');
  const isYellow = ([r, g, b]) => r > 200 && g > 140 && b < 90;
  for (let i = 0; i < 100 && !isYellow(await pixelAt(page, 1240, 66)); ++i) await page.waitForTimeout(100);
  await page.keyboard.press('Escape');   // the sponsor's page
  await page.waitForTimeout(500);
  await page.mouse.click(640, 453);      // the briefing's OK
  await page.waitForTimeout(500);
  const press = async (button) => {
    await page.evaluate((b) => setPadButton(b, true), button);
    await page.waitForTimeout(300);
    await page.evaluate((b) => setPadButton(b, false), button);
    await page.waitForTimeout(300);
  };
  await press(2);                        // X: tilt
  const start = await probe(page);
  await page.evaluate(() => setPadButton(5, true));   // right shoulder: GO
  await waitForState(page, `s["bus.z"] > ${start['bus.z'] + 4}`, 30000);
  await page.evaluate(() => setPadButton(5, false));
  await context.close();
});

// Where the browser asks before it gives the motion sensor (iOS), the first tap asks; a refusal
// is said on the page, and the game goes on with the other controls.
test('a refused motion sensor is said on the page', async () => {
  const context = await browser.browser.newContext({ viewport, hasTouch: true });
  await context.addInitScript(() => {
    window.DeviceMotionEvent.requestPermission = () => Promise.resolve('denied');
  });
  const page = await openPage(context, browser.base);
  await waitForState(page, 's.scene === 1');
  assert.equal(await page.isVisible('#notice'), false);
  await page.touchscreen.tap(100, 100);
  await page.waitForFunction(() => /refused the motion sensor/.test(document.getElementById('notice').textContent), null, { timeout: 10000 });
  assert.equal(await page.isVisible('#notice'), true);
  assert.equal((await probe(page)).scene, 1);
  await context.close();
});
