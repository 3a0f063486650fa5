// The browser build's figures in headless Chromium (scripts/web-figures starts it):
//   node web/figures.cjs BASE_URL [RUNS [PHONE ...]]   (playwright-core on NODE_PATH)
// time from navigation to the first frame over fresh loads, and the frame times of a boil.
const { chromium } = require('playwright-core');

async function main() {

const base = process.argv[2];
const runs = Number(process.argv[3] || 5);
const browser = await chromium.launch({
  executablePath: '/usr/bin/chromium',
  args: ['--no-sandbox', '--disable-gpu', '--no-first-run', '--disable-background-networking',
         '--disable-component-update', '--disable-sync'],
});
const phone = { viewport: { width: 360, height: 740 }, hasTouch: true, isMobile: true };

function stats(list) {
  const s = [...list].sort((a, b) => a - b);
  const at = (q) => s[Math.min(s.length - 1, Math.floor(q * s.length))];
  return { n: s.length, median: at(0.5), p99: at(0.99), max: s[s.length - 1] };
}
const ms = (v) => v.toFixed(1) + ' ms';

// Fresh loads: each its own context (no cache, no storage) and its own data store.
const first = [];
let bytes = 0;
for (let i = 0; i < runs; i++) {
  const context = await browser.newContext(phone);
  const page = await context.newPage();
  await page.goto(`${base}/?data=figures-${Date.now()}-${i}&skip-tutorial`);
  await page.waitForFunction(() => window.cauldronFirstFrameAt !== undefined, null, { timeout: 60000 });
  first.push(await page.evaluate(() => window.cauldronFirstFrameAt));
  bytes = await page.evaluate(() => performance.getEntriesByType('resource')
    .reduce((sum, r) => sum + (r.transferSize || 0), 0) + (performance.getEntriesByType('navigation')[0].transferSize || 0));
  await context.close();
}
const f = stats(first);
console.log(`first frame from navigation: median ${ms(f.median)}, slowest ${ms(f.max)} over ${f.n} fresh loads (${(bytes / 1e6).toFixed(2)} MB transferred, gzipped by scripts/web-serve)`);

// A boil on each phone asked for (WIDTHxHEIGHT@RATIO: the viewport in CSS pixels and the
// device pixels to one): the game's own frame (Module.cauldronFrames, the time inside the
// frame) and the browser's frame intervals (requestAnimationFrame), from "measure-start" to
// "measure-end".
const phones = (process.argv.slice(4).length ? process.argv.slice(4)
  : ['360x740@1', '360x740@2', '360x740@3', '412x915@2.625']).map((p) => {
  const m = /^(\d+)x(\d+)@(\d+(?:\.\d+)?)$/.exec(p);
  if (!m) throw new Error('a phone is WIDTHxHEIGHT@RATIO, not ' + p);
  return { name: p, viewport: { width: Number(m[1]), height: Number(m[2]) }, scale: Number(m[3]) };
});
let failed = false;
for (const p of phones) {
  const context = await browser.newContext({ ...phone, viewport: p.viewport, deviceScaleFactor: p.scale });
  const page = await context.newPage();
  const marks = [];
  page.on('console', (m) => {
    const t = m.text();
    if (t === 'measure-start' || t === 'measure-end') marks.push(t);
  });
  await page.goto(`${base}/?data=figures-boil-${Date.now()}&seed=1&skip-tutorial&script=boil.script`);
  await page.waitForFunction(() => window.cauldronFirstFrameAt !== undefined, null, { timeout: 60000 });
  const pixels = p.name + ', ' + await page.evaluate(() => `${Module.canvas.width}x${Module.canvas.height} pixels`);
  while (!marks.includes('measure-start')) await page.waitForTimeout(20);
  await page.evaluate(() => {
    Module.cauldronFrames = null;
    window.figureIntervals = [];
    let last = performance.now();
    const tick = (now) => {
      window.figureIntervals.push(now - last);
      last = now;
      if (!window.figureStop) requestAnimationFrame(tick);
    };
    requestAnimationFrame(tick);
  });
  while (!marks.includes('measure-end')) await page.waitForTimeout(20);
  const boil = await page.evaluate(() => {
    window.figureStop = true;
    return { game: Module.cauldronFrames, intervals: window.figureIntervals.slice(1) };
  });
  await page.waitForFunction(() => document.title === 'done' || document.title.startsWith('failed'), null, { timeout: 60000 });
  const title = await page.title();
  const iv = stats(boil.intervals);
  console.log(`boil at ${pixels}, the game's own frame: busiest ${ms(boil.game.busiest)}, mean ${ms(boil.game.total / boil.game.count)} over ${boil.game.count} frames`);
  console.log(`boil at ${pixels}, game frames over 16.7 ms (frame number, ms): ${JSON.stringify(boil.game.slow)}`);
  console.log(`boil at ${pixels}, browser frame intervals: median ${ms(iv.median)}, p99 ${ms(iv.p99)}, longest ${ms(iv.max)} over ${iv.n} frames`);
  console.log(`boil at ${pixels}, scenario: ${title}`);
  if (title !== 'done') failed = true;
  await context.close();
}
await browser.close();
if (failed) process.exit(1);
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
