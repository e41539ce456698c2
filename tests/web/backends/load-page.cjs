// Loads the backends page in headless Chromium, once as it is and once as a browser without Web
// Audio, and prints its console; exits 0 when both report "PENNOW-BACKENDS pass".
// Usage: node load-page.cjs URL (with its query string)
const { chromium } = require('playwright-core');

(async () => {
  const url = process.argv[2];
  const browser = await chromium.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
           '--autoplay-policy=user-gesture-required'],
  });
  const verdicts = [];
  for (const variant of ['', '&noaudio=1']) {
    verdicts.push(await run(browser, url + variant, variant === ''));
  }
  await browser.close();
  process.exit(verdicts.every((v) => v === 'pass') ? 0 : 1);
})();

// One load of the page; `gesture`: also check that a click resumes the audio context.
async function run(browser, url, gesture) {
  console.log('--- ' + url);
  let verdict = null;
  const page = await browser.newPage();
  try {
    page.on('console', (m) => {
      console.log(m.text());
      const found = /^PENNOW-BACKENDS (pass|fail)/.exec(m.text());
      if (found) verdict = found[1];
    });
    page.on('pageerror', (e) => console.log('page error: ' + e));
    await page.goto(url);
    const deadline = Date.now() + 60000;
    while (!verdict && Date.now() < deadline) await page.waitForTimeout(100);
    if (verdict === 'pass' && gesture) {
      // A gesture resumes the audio context: the page's listener must have installed itself.
      await page.mouse.click(10, 10);
      await page.waitForTimeout(300);
      const state = await page.evaluate(() => globalThis.pennowAudio && globalThis.pennowAudio.ctx.state);
      console.log('audio context after a click: ' + state);
      if (state !== 'running') verdict = 'fail';
    }
  } finally {
    await page.close();
  }
  if (!verdict) console.log('no verdict from the page within 60 s');
  return verdict;
}
