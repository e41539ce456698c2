// The web build in headless Chromium against a loopback server (tests/web/run starts both):
// a seeded, scripted game in fixed steps draws the same frame as the native headless program,
// a real mouse click collects an item (and its sound plays though the audio started suspended),
// the save reaches the browser's storage, and after a reload the same profile finds the progress
// kept; two tabs of one profile never lose an item; test options never touch the player's save;
// a phone's screen shows the wallpaper around the game; the page plays offline after one visit,
// runs a new version whole, plays without IndexedDB and says so, says when there is no WebGL;
// nothing breaks the page's Content-Security-Policy; the download and the first frame's time on
// throttled networks are measured (and held to their goals on an optimised build).
//
// usage: node browser-test.mjs --url http://127.0.0.1:PORT/ --pennow build-test/pennow --work DIR
//          --scripts SITE/scripts --site SITE --served LINK --site2 SITE2 [--optimised 1]
import { chromium } from 'playwright-core';
import { execFileSync } from 'node:child_process';
import { mkdirSync, readFileSync, renameSync, symlinkSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';

const args = Object.fromEntries(
  process.argv.slice(2).reduce((pairs, a, i, all) => (a.startsWith('--') ? [...pairs, [a.slice(2), all[i + 1]]] : pairs), []));
for (const need of ['url', 'pennow', 'work', 'scripts', 'site', 'served', 'site2']) {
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

const CHROMIUM = {
  executablePath: process.env.PENNOW_CHROMIUM || '/usr/bin/chromium',
  headless: true,
  args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader'],
};
const browser = await chromium.launchPersistentContext(join(args.work, 'profile'), {
  ...CHROMIUM,
  viewport: { width: 600, height: 600 },
  hasTouch: true,
});
const consoleErrors = [];
// Every page of the test reports what breaks the page's policy, and its console errors.
const CSP_WATCH = () => {
  window.__csp = [];
  document.addEventListener('securitypolicyviolation', (e) => window.__csp.push(`${e.violatedDirective} ${e.blockedURI}`));
};
const cspViolations = [];
async function watch(p, errors = consoleErrors) {
  await p.addInitScript(CSP_WATCH);
  p.on('console', (m) => {
    if (m.type() === 'error') errors.push(m.text());
    if (process.env.PENNOW_WEB_VERBOSE) console.log(`page: ${m.text()}`);
  });
  p.on('pageerror', (e) => errors.push(`page error: ${e.message}`));
  p.on('framenavigated', () => {}); // keeps the listeners through reloads
  return p;
}
async function collectCsp(p) {
  const v = await p.evaluate(() => window.__csp || []).catch(() => []);
  cspViolations.push(...v);
}
let page = await watch(browser.pages()[0] || (await browser.newPage()));
// As a phone's browser does, the audio starts suspended until the player's first gesture.
await page.addInitScript(() => {
  const Real = window.AudioContext;
  window.AudioContext = function (options) {
    const ctx = new Real(options);
    ctx.suspend();
    return ctx;
  };
});

async function waitOn(p, what, fn, timeoutMs = 60000, arg = undefined) {
  const until = Date.now() + timeoutMs;
  for (;;) {
    const value = await p.evaluate(fn, arg).catch(() => undefined);
    if (value) return value;
    if (Date.now() > until) throw new Error(`timed out waiting for ${what}`);
    await p.waitForTimeout(50);
  }
}
const waitFor = (what, fn, timeoutMs, arg) => waitOn(page, what, fn, timeoutMs, arg);

// Whether an idle item still lies at the client point (the one tapped, when it was not collected).
async function idleItemAt(x, y) {
  const items = await page.evaluate(() => window.pennow.items());
  return items.some(([ix, iy]) => Math.abs(ix - x) < 1 && Math.abs(iy - y) < 1);
}

async function stepTo(frame) {
  await page.evaluate((f) => window.pennow.hold(f), frame);
  await waitFor(`frame ${frame}`, (f) => window.pennow.frame() >= f, 20000, frame);
}

// A second browser for fresh profiles (a first visit, a phone), started when first needed.
let others = null;
async function freshContext(options = {}) {
  if (!others) others = await chromium.launch(CHROMIUM);
  return others.newContext({ viewport: { width: 390, height: 844 }, ...options });
}

// A page in free play collects one idle item by a click; the points after it.
async function collectOne(p, what) {
  await p.bringToFront(); // a tab behind another is hidden: its game is in the background
  // Back in front, the room may open something of its own first: free play for 30 frames on end.
  await waitOn(p, `${what}: the room in free play`, async () => {
    const f0 = window.pennow.frame();
    while (window.pennow.frame() < f0 + 30) {
      if (!window.pennow.freePlay()) return false;
      await new Promise((r) => setTimeout(r, 20));
    }
    return window.pennow.items().length > 0;
  }, 30000);
  const before = await p.evaluate(() => window.pennow.point());
  const [x, y] = (await p.evaluate(() => window.pennow.items()))[0];
  await p.mouse.click(x, y);
  return waitOn(p, `${what}: the item to be collected`, (b) => window.pennow.point() > b && window.pennow.point(), 20000, before)
    .catch(async (e) => {
      const state = await p.evaluate(() => [document.visibilityState, document.hasFocus(), window.pennow.frame(), window.pennow.freePlay(), window.pennow.point()]);
      throw new Error(`${e.message} (${state.join(' ')}, clicked ${x} ${y})`);
    });
}

// --- two tabs of one profile: one plays, the other waits; opens, hand-overs, reloads and closes
// in any order never lose an item ---
async function twoTabs() {
  const play = `${args.url}?${new URLSearchParams({ seed: SEED, clock: CLOCK, fixed: 1, offline: 1, lang: 'en' })}`;
  const started = (p, what) => waitOn(p, what, () => window.pennow.frame() >= 1 && window.pennow.freePlay(), 60000);
  const waiting = (p, what) => waitOn(p, what, () => window.pennow.notice() === 'busy' && window.pennow.frame() < 0, 30000)
    .then(() => true, () => false);
  let a = page;
  await a.goto(play);
  await started(a, 'tab A to start');
  let last = await collectOne(a, 'tab A');

  let b = await watch(await browser.newPage());
  await b.goto(play);
  check(await waiting(b, 'tab B to wait'), 'a second tab waits and says the game is open in another tab');
  await b.click('#notice-button');
  await started(b, 'tab B to start after the hand-over');
  const movedA = await waitOn(a, 'tab A to say it handed over', () => window.pennow.notice() === 'moved', 10000).catch(() => false);
  let got = await b.evaluate(() => window.pennow.point());
  check(movedA && got === last, `"Play here" moved the game to tab B with every item (${got} points, ${last} collected in A)`);
  last = await collectOne(b, 'tab B');

  await a.reload();
  check(await waiting(a, 'reloaded tab A to wait'), 'tab A reloaded while B plays waits instead of starting');
  last = await collectOne(b, 'tab B again');
  await collectCsp(b);
  await b.close();
  await started(a, 'tab A to start once B closed');
  got = await a.evaluate(() => window.pennow.point());
  check(got === last, `tab B closed right after an item: tab A starts with ${got} points (${last} collected)`);

  b = await watch(await browser.newPage());
  await b.goto(play);
  check(await waiting(b, 'tab B to wait again'), 'a reopened tab B waits while A plays');
  last = await collectOne(a, 'tab A before closing');
  await collectCsp(a);
  await a.close();
  await started(b, 'tab B to start once A closed');
  got = await b.evaluate(() => window.pennow.point());
  check(got === last, `tab A closed right after an item: tab B starts with ${got} points (${last} collected)`);
  last = await collectOne(b, 'tab B before its reload');
  await b.reload();
  await started(b, 'tab B to start again');
  got = await b.evaluate(() => window.pennow.point());
  check(got === last, `tab B reloaded right after an item starts with ${got} points (${last} collected)`);
  page = b;
}

// --- Chromium finds the page installable: manifest, icons, a service worker that serves it ---
async function installable() {
  await waitFor('the service worker', () => !!navigator.serviceWorker.controller, 20000).catch(() => {});
  const cdp = await page.context().newCDPSession(page);
  const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
  const manifest = await cdp.send('Page.getAppManifest');
  await cdp.detach();
  const m = JSON.parse(manifest.data || '{}');
  const icons = (m.icons || []).map((i) => `${i.sizes}${i.purpose === 'maskable' ? ' maskable' : ''}`).join(', ');
  check(installabilityErrors.length === 0 && m.display === 'standalone' && /192x192/.test(icons) && /512x512 maskable/.test(icons),
        `Chromium finds the page installable (${installabilityErrors.map((e) => e.errorId).join(', ') || 'no errors'}; ` +
        `${m.display}, ${m.orientation}, icons ${icons})`);
}

// The save store's file as IndexedDB and the closing copy in localStorage hold it.
async function storeRecord(p, folder) {
  return p.evaluate(async (dir) => {
    const file = `${dir}/UserDefault.xml`;
    const names = (await indexedDB.databases()).map((d) => d.name);
    let db = null;
    if (names.includes(dir)) {
      db = await new Promise((resolve) => {
        const rq = indexedDB.open(dir);
        rq.onsuccess = () => resolve(rq.result);
        rq.onerror = () => resolve(null);
      });
    }
    let record = null;
    if (db && db.objectStoreNames.contains('FILE_DATA')) {
      record = await new Promise((resolve) => {
        const rq = db.transaction('FILE_DATA').objectStore('FILE_DATA').get(file);
        rq.onsuccess = () => resolve(rq.result || null);
        rq.onerror = () => resolve(null);
      });
    }
    if (db) db.close();
    const text = record && record.contents ? new TextDecoder().decode(record.contents) : null;
    return { db: text, stash: localStorage.getItem(`pennow-file:${file}`) };
  }, folder);
}

// --- test options run on a store of their own: the player's save is never touched ---
async function testOptionsKeepOffTheSave() {
  const ctx = await freshContext();
  const p = await watch(await ctx.newPage());
  // A page of the origin without the game, where every page before it has finished leaving.
  const still = async () => {
    await p.goto(`${args.url}service-worker.js`);
    await p.waitForTimeout(1000);
    return storeRecord(p, '/pennow');
  };
  await p.goto(`${args.url}?lang=en&offline=1`);
  await waitOn(p, 'the plain page to start', () => window.pennow.frame() >= 1, 60000);
  await p.waitForTimeout(1500);
  const saved = await still();
  // Months go by in fast steps, then the page is left (it saves), and a scripted one follows.
  await p.goto(`${args.url}?${new URLSearchParams({ fixed: 1, fast: 1, autoplay: 1, clock: CLOCK, seed: SEED, lang: 'en', offline: 1 })}`);
  await waitOn(p, 'the test page to start', () => window.pennow.frame() >= 1, 60000);
  await p.waitForTimeout(4000);
  const frames = await p.evaluate(() => window.pennow.frame());
  await p.goto(`${args.url}?${new URLSearchParams({ script: SCRIPT_NAME, size: '100x150', autoplay: 1, lang: 'en', offline: 1 })}`);
  await waitOn(p, 'the scripted page to start', () => window.pennow.frame() >= 1, 60000);
  await p.waitForTimeout(1000);
  await collectCsp(p);
  const after = await still();
  const debug = await storeRecord(p, '/pennow-debug');
  const real = saved.db || saved.stash;
  check(real !== null && after.db === saved.db && after.stash === saved.stash && (debug.db || debug.stash),
        `test options (${frames} fast autoplayed frames, a script, a set size) left the player's save as it was ` +
        `(${real ? real.length : 0} bytes) and kept their own game apart`);
  await ctx.close();
}

// A picture of the page as a PNG file for the notes, and whether the bands above and below the
// game show the wallpaper (not black): the mean of each band's pixels and how much they vary.
async function bandsOf(p) {
  return p.evaluate(() => {
    const s = window.pennow.screenshot();
    const band = (y0, y1) => {
      let sum = 0, sq = 0, n = 0;
      for (let y = y0; y < y1; y += 2)
        for (let x = 0; x < s.width; x += 2) {
          const i = (y * s.width + x) * 4;
          const v = (s.data[i] + s.data[i + 1] + s.data[i + 2]) / 3;
          sum += v; sq += v * v; n++;
        }
      const mean = sum / n;
      return { mean, spread: Math.sqrt(Math.max(0, sq / n - mean * mean)) };
    };
    const h = Math.floor(s.height * 0.06);
    return { width: s.width, height: s.height, top: band(0, h), bottom: band(s.height - h, s.height) };
  });
}

// --- a phone, 390 x 844 at 3x: the game fills the screen, wallpaper around it, in both
// languages; it plays offline after one visit; a new version then runs whole ---
async function phone() {
  let ctx = null, p = null;
  // Each language on a phone of its own, so both reach frame FRAME from a new game.
  for (const lang of ['en', 'ja']) {
    if (ctx) await ctx.close();
    ctx = await freshContext({ deviceScaleFactor: 3, isMobile: true, hasTouch: true });
    p = await watch(await ctx.newPage());
    await p.goto(`${args.url}?${new URLSearchParams({ seed: SEED, clock: CLOCK, fixed: 1, fast: 1, autoplay: 1, lang, hold: FRAME, offline: 1 })}`);
    await waitOn(p, `the ${lang} phone page at frame ${FRAME}`, (f) => window.pennow.frame() === f, 120000, FRAME);
    const bands = await bandsOf(p);
    const file = join(args.work, `phone-${lang}.png`);
    await p.screenshot({ path: file });
    const ok = (b) => b.mean > 60 && b.spread > 2;
    check(bands.width === 1170 && bands.height === 2532 && ok(bands.top) && ok(bands.bottom) &&
          (await p.evaluate(() => window.pennow.packs().includes('pictures-hd'))),
          `a 390 x 844 phone at 3x (${lang}) draws ${bands.width} x ${bands.height} on the hd pictures with the wallpaper ` +
          `above (mean ${bands.top.mean.toFixed(0)}, spread ${bands.top.spread.toFixed(1)}) and below ` +
          `(mean ${bands.bottom.mean.toFixed(0)}, spread ${bands.bottom.spread.toFixed(1)}) the game (${file})`);
    await p.evaluate(() => window.pennow.hold(null));
  }
  // Offline after one visit: the service worker kept this version's files.
  const kept = await waitOn(p, 'the offline copy', async () => {
    const reg = await navigator.serviceWorker.ready;
    if (!reg.active || !navigator.serviceWorker.controller) return false;
    const names = await caches.keys();
    for (const n of names) {
      const c = await caches.open(n);
      const all = (await c.keys()).map((r) => r.url);
      if (window.pennow.packs().every((k) => all.some((u) => u.includes(`/${k}.`)))) return all.length;
    }
    return false;
  }, 30000).catch(() => false);
  await ctx.setOffline(true);
  await p.reload().catch(() => {});
  const offline = await waitOn(p, 'the page to start offline', () => window.pennow.frame() >= 1 && window.pennow.version(), 60000)
    .catch(() => null);
  check(kept && offline !== null, `after one visit the page starts offline (${kept} files kept, version ${offline})`);
  await ctx.setOffline(false);
  await collectCsp(p);
  await p.close();

  // A new version: the next visit runs it whole, none of the old one's files.
  const oldVersion = offline;
  const fresh = JSON.parse(readFileSync(`${args.site2}.json`, 'utf8'));
  const link = `${args.served}.new`;
  symlinkSync(args.site2, link);
  renameSync(link, args.served);
  p = await watch(await ctx.newPage());
  await p.goto(`${args.url}?lang=en&offline=1`);
  await waitOn(p, 'the new version to start', () => window.pennow.frame() >= 1, 60000);
  const seen = await p.evaluate(() => ({
    version: window.pennow.version(),
    files: performance.getEntriesByType('resource').map((e) => new URL(e.name).pathname.slice(1)).filter((f) => /\.[0-9a-f]{12}\./.test(f)),
  }));
  const newFiles = new Set(Object.values(fresh.files));
  const foreign = seen.files.filter((f) => !newFiles.has(f));
  check(seen.version === fresh.version && seen.version !== oldVersion && seen.files.length >= 4 && foreign.length === 0,
        `after a new build the next visit runs version ${seen.version} (was ${oldVersion}) whole: ${seen.files.length} files, ` +
        `${foreign.length} of another version${foreign.length ? ': ' + foreign.join(' ') : ''}`);
  await collectCsp(p);
  symlinkSync(args.site, link);
  renameSync(link, args.served);
  await ctx.close();
}

// --- the first visit's bytes and the first frame's time on throttled networks; a return visit ---
async function visit(options, lang, network) {
  const ctx = await freshContext(options);
  const p = await watch(await ctx.newPage());
  const cdp = await ctx.newCDPSession(p);
  await cdp.send('Network.enable');
  const throttle = () => cdp.send('Network.emulateNetworkConditions', {
    offline: false, latency: network.latency, downloadThroughput: network.bits / 8, uploadThroughput: network.bits / 8,
  });
  await throttle();
  const measure = async () => {
    await waitOn(p, 'the first frame', () => window.pennow.firstFrameMs() !== null, 180000);
    return p.evaluate(() => {
      const entries = [...performance.getEntriesByType('navigation'), ...performance.getEntriesByType('resource')];
      return {
        ms: window.pennow.firstFrameMs(),
        bytes: entries.reduce((n, e) => n + (e.transferSize || 0), 0),
        files: entries.map((e) => [new URL(e.name).pathname.slice(1) || 'index.html', e.transferSize || 0]),
        packs: window.pennow.packs(),
      };
    });
  };
  await p.goto(`${args.url}?lang=${lang}`);
  const first = await measure();
  // The offline copy in place, then back: the return visit.
  await waitOn(p, 'the offline copy', async () => !!navigator.serviceWorker.controller || (await navigator.serviceWorker.ready, false), 20000).catch(() => {});
  await p.waitForTimeout(500);
  await p.goto(`${args.url}?lang=${lang}`);
  await throttle();
  const again = await measure();
  await collectCsp(p);
  await ctx.close();
  return { first, again };
}

async function budget() {
  const mib = 1024 * 1024;
  const fast = { bits: 10e6, latency: 40 }, slow = { bits: 1.6e6, latency: 150 };
  const phone3x = { deviceScaleFactor: 3, isMobile: true, hasTouch: true };
  const runs = [
    ['English on a 3x phone', 'en', phone3x, fast, 1.5],
    ['Japanese on a 3x phone', 'ja', phone3x, fast, 2.0],
    ['English at 1x', 'en', { deviceScaleFactor: 1 }, fast, null],
    ['Japanese at 1x', 'ja', { deviceScaleFactor: 1 }, fast, null],
    ['English on a 3x phone at 1.6 Mbit/s', 'en', phone3x, slow, null],
    ['English at 1x at 1.6 Mbit/s', 'en', { deviceScaleFactor: 1 }, slow, null],
  ];
  const optimised = !!args.optimised;
  for (const [who, lang, options, network, goal] of runs) {
    // The figures without a goal are for the notes: PENNOW_WEB_MEASURE=1 takes them too.
    if (goal === null && !process.env.PENNOW_WEB_MEASURE) continue;
    const { first, again } = await visit(options, lang, network);
    const line = `${who} (${first.packs.join(', ')}), ${network.bits / 1e6} Mbit/s and ${network.latency} ms: a first visit ` +
      `downloads ${(first.bytes / mib).toFixed(2)} MiB, first frame at ${(first.ms / 1000).toFixed(2)} s; a return visit ` +
      `${(again.bytes / 1024).toFixed(0)} KiB, first frame at ${(again.ms / 1000).toFixed(2)} s`;
    console.log(`info: ${line}`);
    if (process.env.PENNOW_WEB_VERBOSE || process.env.PENNOW_WEB_FILES)
      for (const [f, n] of first.files) console.log(`info:   ${f} ${n}`);
    if (goal === null) continue;
    if (!optimised) {
      check(first.bytes > 0 && again.ms > 0, `${who}: measured (the goals hold an optimised build: tests/web/run with PENNOW_WEB_OPT=-Os)`);
      continue;
    }
    check(first.bytes <= goal * mib, `${who}: a first visit downloads ${(first.bytes / mib).toFixed(2)} MiB (at most ${goal})`);
    check(first.ms <= 2000, `${who}: the first frame at 10 Mbit/s and 40 ms after ${(first.ms / 1000).toFixed(2)} s (at most 2.0)`);
    check(again.ms <= 500, `${who}: the first frame of a return visit after ${(again.ms / 1000).toFixed(2)} s (at most 0.5)`);
  }
}

// --- what the page says when the browser lacks what it needs ---
async function withoutWhatItNeeds() {
  // No IndexedDB, or one that refuses every database: the game plays and the page says nothing
  // will be kept.
  const noStore = {
    'without IndexedDB': () => {
      delete window.indexedDB;
      delete Window.prototype.indexedDB;
    },
    'with storage refused': () => {
      IDBFactory.prototype.open = function () {
        const rq = {};
        setTimeout(() => { if (rq.onerror) rq.onerror(new DOMException('refused', 'SecurityError')); }, 0);
        return rq;
      };
    },
  };
  for (const [how, script] of Object.entries(noStore)) {
    const ctx = await freshContext();
    const p = await watch(await ctx.newPage(), []);
    await p.addInitScript(script);
    await p.goto(`${args.url}?lang=ja&offline=1`);
    const played = await waitOn(p, `the game ${how}`, () => window.pennow.frame() >= 30 && window.pennow.savesOff(), 60000)
      .catch(() => false);
    const text = await p.evaluate(() => document.getElementById('banner').textContent);
    check(played && /セーブ/.test(text), `${how} the game plays and says saves are off, in Japanese: "${text}"`);
    await collectCsp(p);
    await ctx.close();
  }
  // A save that cannot be read is never overwritten: the folder's database fails once (as a busy
  // or broken one may), then opens; the game plays on a new year and writes nothing.
  {
    const ctx = await freshContext();
    const p = await watch(await ctx.newPage(), []);
    await p.addInitScript(() => {
      const open = IDBFactory.prototype.open;
      let failed = false;
      IDBFactory.prototype.open = function (name, ...rest) {
        if (name !== '/pennow' || failed) return open.call(this, name, ...rest);
        failed = true;
        const rq = {};
        setTimeout(() => { if (rq.onerror) rq.onerror(new DOMException('broken', 'UnknownError')); }, 0);
        return rq;
      };
    });
    await p.goto(`${args.url}?lang=en&offline=1`);
    const played = await waitOn(p, 'the game on an unreadable save', () => window.pennow.frame() >= 30 && window.pennow.savesOff(), 60000)
      .catch(() => false);
    await p.goto(`${args.url}service-worker.js`); // leaving saves, were it allowed to
    await p.waitForTimeout(1000);
    const left = await storeRecord(p, '/pennow');
    check(played && left.db === null && left.stash === null,
          `a save that cannot be read is not overwritten: the game played (${played}), wrote ${left.db ? 'the database' : 'nothing'}` +
          `${left.stash ? ' and a closing copy' : ''}`);
    await ctx.close();
  }
  // No WebGL: said in the player's language, nothing downloaded.
  const ctx = await freshContext();
  const p = await watch(await ctx.newPage(), []);
  await p.addInitScript(() => {
    const get = HTMLCanvasElement.prototype.getContext;
    HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
      return /webgl/.test(kind) ? null : get.call(this, kind, ...rest);
    };
  });
  await p.goto(`${args.url}?lang=en`);
  const said = await waitOn(p, 'the no-WebGL notice', () => window.pennow.notice() === 'no-webgl' &&
    document.getElementById('notice-text').textContent, 20000).catch(() => null);
  const loaded = await p.evaluate(() => performance.getEntriesByType('resource').map((e) => e.name).filter((n) => /wasm|pack/.test(n)).length);
  check(said && /WebGL/.test(said) && loaded === 0, `without WebGL the page says "${said}" and downloads no game (${loaded} files)`);
  await collectCsp(p);
  await ctx.close();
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

  // --- a real click collects an item, and its sound plays though the audio was held suspended ---
  await page.evaluate(() => window.pennow.autoplay(false));
  const soundsBefore = await page.evaluate(() => window.pennow.sounds());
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
    const s1 = await waitFor('the audio to run and the click\'s effect to start', (started) => {
      const s = window.pennow.sounds();
      return s.state === 'running' && s.started > started && s;
    }, 5000, soundsBefore ? soundsBefore.started : 0).catch(() => page.evaluate(() => window.pennow.sounds()));
    check(soundsBefore && soundsBefore.state === 'suspended' && s1.state === 'running' && s1.started - s1.dropped >= 1 &&
          s1.started > soundsBefore.started,
          `the first click lets the audio run and be heard: it was ${soundsBefore && soundsBefore.state}, is ${s1.state}; ` +
          `effects started ${soundsBefore && soundsBefore.started} → ${s1.started}, ${s1.dropped} too old to play`);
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
    // The system suspended the audio again (as a call does): the tap's sound is asked for at its
    // press, before its release lets the audio run.
    await page.evaluate(() => window.pennowAudio.ctx.suspend());
    const tapBefore = await page.evaluate(() => window.pennow.sounds());
    await touch('touchStart', [{ x, y, id: 6 }]);
    await stepTo(++frame);
    await touch('touchEnd', []);
    await stepTo(++frame);
    await page.evaluate(() => window.pennow.hold(null));
    // The held effect starts once the resumed context runs, which may be a turn of the event loop
    // after its state says so: wait for both.
    const tapAfter = await waitFor('the audio to run again and the held effect to start', (started) => {
      const s = window.pennow.sounds();
      return s.state === 'running' && s.started > started && s;
    }, 5000, tapBefore.started).catch(() => page.evaluate(() => window.pennow.sounds()));
    check(tapBefore.state === 'suspended' && tapAfter.state === 'running' && tapAfter.started > tapBefore.started &&
          tapAfter.dropped === tapBefore.dropped,
          `a finger's tap on a suspended audio is heard: ${tapAfter.started - tapBefore.started} effects started, ` +
          `${tapAfter.dropped - tapBefore.dropped} dropped, the audio ${tapBefore.state} → ${tapAfter.state}`);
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

  // Each part on its own: one that fails leaves the others to run.
  for (const part of [twoTabs, installable, testOptionsKeepOffTheSave, phone, budget, withoutWhatItNeeds]) {
    try {
      await part();
    } catch (e) {
      check(false, `${part.name}: ${e.message}`);
    }
  }
  await collectCsp(page).catch(() => {});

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
  if (others) await others.close();
}
check(cspViolations.length === 0, `nothing broke the page's Content-Security-Policy${cspViolations.length ? ': ' + cspViolations.slice(0, 5).join(' | ') : ''}`);
const unexpected = consoleErrors.filter((t) => !/Failed to load resource/.test(t));
check(unexpected.length === 0, `no errors on the console${unexpected.length ? ': ' + unexpected.slice(0, 5).join(' | ') : ''}`);
process.exit(failures ? 1 : 0);
