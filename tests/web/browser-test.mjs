// The web build in headless Chromium against a loopback server (tests/web/run starts both):
// a seeded, scripted game in fixed steps draws the same frame as the native headless program,
// a real mouse click collects an item, the save reaches the browser's storage, and after a reload
// the same profile finds the progress kept.
//
// usage: node browser-test.mjs --url http://127.0.0.1:PORT/ --pennow build-test/pennow --work DIR
import { chromium } from 'playwright-core';
import { execFileSync } from 'node:child_process';
import { mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';

const args = Object.fromEntries(
  process.argv.slice(2).reduce((pairs, a, i, all) => (a.startsWith('--') ? [...pairs, [a.slice(2), all[i + 1]]] : pairs), []));
for (const need of ['url', 'pennow', 'work', 'scripts']) {
  if (!args[need]) {
    console.error(`browser-test: --${need} is missing`);
    process.exit(2);
  }
}

// One run, seen from both sides: the same seed, clock, language, frame size and script, and the
// same content server (the page's own origin), whose app icon then shows in the room.
const SEED = 7;
const CLOCK = 1767225600; // 2026-01-01 00:00 UTC
const FRAME = 2160; // the room, with things on the floor (autoplay, seed 7, English)
const SIZE = [640, 960];
const SCRIPT_NAME = 'browser-test.txt';
// The app goes to the background and comes back an hour later on the way: both hosts save then.
const SCRIPT = `# The browser test's run (tests/web/browser-test.mjs)
900 background
900 sleep 3600
901 foreground
`;
// Pictures may differ a little: the GL ES 2 backend against the software renderer, and the
// browser's text drawing against the desktop's fonts.
const CHANNEL_TOLERANCE = 48;
const MAX_DIFFERING = 0.01;

let failures = 0;
function check(ok, what) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) failures++;
  return ok;
}

mkdirSync(args.work, { recursive: true });
writeFileSync(join(args.scripts, SCRIPT_NAME), SCRIPT);

// The native picture of the same frame: a script screenshot at the start of FRAME shows what
// frames 0 to FRAME-1 left, as the page shows it while held before FRAME.
const nativeShot = join(args.work, 'native.png');
const nativeScript = join(args.work, 'native-script.txt');
writeFileSync(nativeScript, `${SCRIPT}${FRAME} screenshot ${nativeShot}\n`);
execFileSync(args.pennow, [
  '--headless', '--seed', String(SEED), '--clock', String(CLOCK), '--server', new URL('content', args.url).href,
  '--lang', 'en', '--autoplay',
  '--size', `${SIZE[0]}x${SIZE[1]}`, '--frames', String(FRAME + 1), '--script', nativeScript,
  '--data-dir', join(args.work, 'native-data'),
], { stdio: ['ignore', 'ignore', 'inherit'] });

const query = new URLSearchParams({
  seed: SEED, clock: CLOCK, fixed: 1, fast: 1, autoplay: 1, lang: 'en',
  size: `${SIZE[0]}x${SIZE[1]}`, hold: FRAME, script: SCRIPT_NAME,
});
const pageUrl = `${args.url}?${query}`;

const browser = await chromium.launchPersistentContext(join(args.work, 'profile'), {
  executablePath: process.env.PENNOW_CHROMIUM || '/usr/bin/chromium',
  headless: true,
  viewport: { width: 600, height: 600 }, // the canvas sits 100 pixels in: client points need its offset
  hasTouch: true,
  args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader'],
});
const page = browser.pages()[0] || (await browser.newPage());
const consoleErrors = [];
page.on('console', (m) => {
  if (m.type() === 'error') consoleErrors.push(m.text());
  if (process.env.PENNOW_WEB_VERBOSE) console.log(`page: ${m.text()}`);
});
page.on('pageerror', (e) => consoleErrors.push(`page error: ${e.message}`));

async function waitFor(what, fn, timeoutMs = 60000, arg = undefined) {
  const until = Date.now() + timeoutMs;
  for (;;) {
    const value = await page.evaluate(fn, arg).catch(() => undefined);
    if (value) return value;
    if (Date.now() > until) throw new Error(`timed out waiting for ${what}`);
    await page.waitForTimeout(50);
  }
}

// Whether an idle item still lies at the client point (the one tapped, when it was not collected).
async function idleItemAt(x, y) {
  const items = await page.evaluate(() => window.pennow.items());
  return items.some(([ix, iy]) => Math.abs(ix - x) < 1 && Math.abs(iy - y) < 1);
}

async function stepTo(frame) {
  await page.evaluate((f) => window.pennow.hold(f), frame);
  await waitFor(`frame ${frame}`, (f) => window.pennow.frame() >= f, 20000, frame);
}

try {
  // --- the same frame as the native program ---
  await page.goto(pageUrl);
  await waitFor('the game to start', () => window.pennow.frame() >= 0);
  await waitFor(`frame ${FRAME}`, (f) => window.pennow.frame() === f, 120000, FRAME);
  const shot = await page.evaluate(async ({ png, tolerance }) => {
    const s = window.pennow.screenshot();
    const img = await createImageBitmap(new Blob([new Uint8Array(png)], { type: 'image/png' }));
    const c = new OffscreenCanvas(img.width, img.height);
    const g = c.getContext('2d', { willReadFrequently: true });
    g.drawImage(img, 0, 0);
    const ref = g.getImageData(0, 0, img.width, img.height).data;
    if (!s || s.width !== img.width || s.height !== img.height)
      return { size: s ? `${s.width}x${s.height}` : 'none', refSize: `${img.width}x${img.height}` };
    let differing = 0, worst = 0;
    for (let i = 0; i < ref.length; i += 4) {
      let d = 0;
      for (let k = 0; k < 3; k++) d = Math.max(d, Math.abs(ref[i + k] - s.data[i + k]));
      worst = Math.max(worst, d);
      if (d > tolerance) differing++;
    }
    const out = new OffscreenCanvas(s.width, s.height);
    out.getContext('2d').putImageData(new ImageData(s.data, s.width, s.height), 0, 0);
    const blob = await out.convertToBlob({ type: 'image/png' });
    return { size: `${s.width}x${s.height}`, refSize: `${img.width}x${img.height}`, differing: differing / (ref.length / 4),
             worst, png: Array.from(new Uint8Array(await blob.arrayBuffer())) };
  }, { png: Array.from(readFileSync(nativeShot)), tolerance: CHANNEL_TOLERANCE });
  if (shot.png) writeFileSync(join(args.work, 'web.png'), Buffer.from(shot.png));
  check(shot.size === shot.refSize, `the page's frame is ${shot.size}, the native one ${shot.refSize}`);
  if (shot.differing !== undefined)
    check(shot.differing <= MAX_DIFFERING,
          `frame ${FRAME} matches the native frame: ${(shot.differing * 100).toFixed(2)}% of pixels differ by more than ` +
          `${CHANNEL_TOLERANCE} (at most ${MAX_DIFFERING * 100}%), the worst by ${shot.worst} (pictures in ${args.work})`);

  // --- a real click collects an item ---
  await page.evaluate(() => window.pennow.autoplay(false));
  const before = await page.evaluate(() => window.pennow.point());
  const items = await page.evaluate(() => window.pennow.items());
  check(items.length > 0, `the room has ${items.length} idle items to tap`);
  let frame = FRAME;
  if (items.length > 0) {
    // Held between the steps, so the item stays where it was when the press arrives.
    const [x, y] = items[0];
    await page.mouse.move(x, y);
    await page.mouse.down();
    await stepTo(++frame);
    await page.mouse.up();
    await stepTo(++frame);
    await page.evaluate(() => window.pennow.hold(null));
    const after = await waitFor('the item to be collected', (b) => window.pennow.point() > b && window.pennow.point(), 20000, before)
      .catch(() => before);
    check(after > before && !(await idleItemAt(x, y)),
          `clicking the item at (${x.toFixed(0)}, ${y.toFixed(0)}) collected it and raised the points from ${before} to ${after}`);
  }

  // --- a finger: a press the system cancels opens nothing, a tap collects ---
  await stepTo(frame = Math.max(frame, await page.evaluate(() => window.pennow.frame())) + 1);
  const cdp = await page.context().newCDPSession(page);
  const touch = (type, points) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points });
  const menuButton = await page.evaluate(() => window.pennow.roomButton('menu'));
  if (check(menuButton !== null && (await page.evaluate(() => window.pennow.freePlay())), 'the room in free play shows its menu button')) {
    // The menu opens on its button's release; a cancel releases it without firing.
    await touch('touchStart', [{ x: menuButton[0], y: menuButton[1], id: 5 }]);
    await stepTo(++frame);
    await touch('touchCancel', []);
    await stepTo((frame += 120));
    check(await page.evaluate(() => window.pennow.freePlay()), 'a cancelled touch on the menu button opened nothing');
  }
  const fingerItems = await page.evaluate(() => window.pennow.items());
  if (check(fingerItems.length > 0, `the room still has ${fingerItems.length} idle items`)) {
    const [x, y] = fingerItems[0];
    const pointsBefore = await page.evaluate(() => window.pennow.point());
    await touch('touchStart', [{ x, y, id: 6 }]);
    await stepTo(++frame);
    await touch('touchEnd', []);
    await stepTo(++frame);
    await page.evaluate(() => window.pennow.hold(null));
    const afterTap = await waitFor('the item to be collected', (b) => window.pennow.point() > b && window.pennow.point(), 20000, pointsBefore)
      .catch(() => pointsBefore);
    check(afterTap > pointsBefore && !(await idleItemAt(x, y)),
          `a finger's tap on the item collected it and raised the points from ${pointsBefore} to ${afterTap}`);
  }
  await cdp.detach();

  // --- Escape is the back key: the room asks whether to quit (a page only records it) ---
  const questions = await page.evaluate(() => window.pennow.quitQuestions());
  await page.keyboard.press('Escape');
  await stepTo(frame = Math.max(frame, await page.evaluate(() => window.pennow.frame())) + 2);
  const asked = await page.evaluate(() => window.pennow.quitQuestions());
  check(asked === questions + 1, `Escape asked once whether to quit (${questions} → ${asked})`);
  await page.evaluate(() => window.pennow.hold(null));

  // --- the save reaches the browser's storage; a reload finds it ---
  const copies = await page.evaluate(() => window.pennow.storeCopies());
  const menu = await page.evaluate(() => window.pennow.roomButton('menu'));
  if (menu) {
    // Opening the menu saves the game.
    await page.mouse.click(menu[0], menu[1]);
    await waitFor('the menu to open', () => window.pennow.menuOpen(), 20000).catch(() => {});
    check(await page.evaluate(() => window.pennow.menuOpen()), 'a click on the menu button opened the menu');
    await waitFor('the save to reach the browser storage', (c) => window.pennow.storeCopies() > c, 20000, copies).catch(() => {});
  }
  const saved = await page.evaluate(() => ({ point: window.pennow.point(), money: window.pennow.money(),
                                             copies: window.pennow.storeCopies(), failures: window.pennow.storeFailures() }));
  check(saved.copies > copies && saved.failures === 0, `the save was copied to IndexedDB (${saved.copies} copies, ${saved.failures} failed)`);

  // The same profile, held after its first frame, nobody playing: what it shows was loaded.
  const again = new URLSearchParams({ seed: SEED, clock: CLOCK, fixed: 1, offline: 1, lang: 'en', hold: 1 });
  await page.goto(`${args.url}?${again}`);
  await waitFor('the game to start again', () => window.pennow.frame() === 1);
  const loaded = await page.evaluate(() => ({ existed: window.pennow.storeExisted(), point: window.pennow.point(),
                                              money: window.pennow.money() }));
  check(loaded.existed, 'after the reload the page found its saved game');
  check(loaded.point === saved.point && loaded.money === saved.money,
        `after the reload the points and money are ${loaded.point} and ${loaded.money} (saved: ${saved.point} and ${saved.money})`);

  // --- a tab closed right after a change keeps it: leaving the page saves (its background) ---
  await page.evaluate(() => window.pennow.hold(null));
  await waitFor('the room in free play', () => window.pennow.freePlay(), 20000).catch(() => {});
  const lastItems = await page.evaluate(() => window.pennow.items());
  if (check(lastItems.length > 0, `the reloaded room has ${lastItems.length} idle items`)) {
    const beforeLeave = await page.evaluate(() => window.pennow.point());
    await page.mouse.click(lastItems[0][0], lastItems[0][1]);
    const collected = await waitFor('the item to be collected', (b) => window.pennow.point() > b && window.pennow.point(), 20000, beforeLeave)
      .catch(() => beforeLeave);
    const copiesNow = await page.evaluate(() => window.pennow.storeCopies());
    // Leaving at once: no save of the game's own has run since the item was collected.
    await page.goto(`${args.url}?${again}`);
    await waitFor('the game to start again', () => window.pennow.frame() === 1);
    const kept = await page.evaluate(() => window.pennow.point());
    check(collected > beforeLeave && kept === collected,
          `a page left right after collecting an item (${beforeLeave} → ${collected} points, ${copiesNow} copies) starts with ${kept}`);
  }

  // Frames a second of free play on the display's clock: a figure for the notes, not a pass mark.
  if (process.env.PENNOW_WEB_FPS) {
    await page.goto(`${args.url}?${new URLSearchParams({ seed: SEED, autoplay: 1, offline: 1, lang: 'en' })}`);
    await waitFor('the game to start', () => window.pennow.frame() >= 0);
    const rate = await page.evaluate(async () => {
      await new Promise((r) => setTimeout(r, 2000));
      const f0 = window.pennow.frame(), t0 = performance.now();
      await new Promise((r) => setTimeout(r, 5000));
      return ((window.pennow.frame() - f0) * 1000) / (performance.now() - t0);
    });
    console.log(`info: ${rate.toFixed(1)} frames a second in free play`);
  }
} catch (e) {
  check(false, e.message);
} finally {
  await browser.close();
}
const unexpected = consoleErrors.filter((t) => !/Failed to load resource/.test(t));
check(unexpected.length === 0, `no errors on the console${unexpected.length ? ': ' + unexpected.slice(0, 5).join(' | ') : ''}`);
process.exit(failures ? 1 : 0);
