#!/usr/bin/env node
// The web build played in Debian's Chromium as on a phone: a 360x740 touch viewport, the page
// served from this machine, a first game played by touch (buy, lay, brew, take, sell), then a
// reload that must find the progress still there; screenshots checked for what a player must
// see; and desktop scenario scripts played through the page's ?script= parameter.
//
//   node tests/web/browser_test.js [--scripts-only] WEB_DIR OUT_DIR [SCRIPT ...]
//
// WEB_DIR is the built page (build/web), OUT_DIR receives the screenshots and figures, each
// SCRIPT is a path under tests/ to play through the page. CAULDRON_CHROMIUM names the browser
// (else `chromium` on PATH); CAULDRON_WEB_UPDATE_REFERENCE=1 rewrites the committed reference
// pictures from this run instead of comparing with them.
'use strict';

const fs = require('fs');
const http = require('http');
const path = require('path');
const { execFileSync } = require('child_process');

const here = __dirname;
const root = path.resolve(here, '..', '..');
const nodeDir = path.join(root, 'build', 'web-test', 'node', 'node_modules');

function fail(message) {
  console.error('browser test: ' + message);
  process.exit(1);
}

let playwright;
try {
  playwright = require(path.join(nodeDir, 'playwright-core'));
} catch (e) {
  fail('playwright-core is not installed in ' + nodeDir + ' (tests/web/setup installs it): ' + e.message);
}

const argv = process.argv.slice(2);
// --scripts-only: the scenarios alone, without the touch game (a quicker look at one script).
const scriptsOnly = argv[0] === '--scripts-only';
if (scriptsOnly) argv.shift();
const [webDir, outDir, ...scripts] = argv;
if (!webDir || !outDir) fail('usage: browser_test.js WEB_DIR OUT_DIR [SCRIPT ...]');
for (const f of ['index.html', 'index.js', 'index.wasm', 'index.data']) {
  if (!fs.existsSync(path.join(webDir, f))) fail(path.join(webDir, f) + ' is missing: build the page with scripts/web --build-only');
}
fs.mkdirSync(outDir, { recursive: true });

const kViewport = { width: 360, height: 740 };
const kAspect = 540 / 960;
const updateReference = process.env.CAULDRON_WEB_UPDATE_REFERENCE === '1';

// ---------------------------------------------------------------------------------------------
// The page's server: build/web at the root, the repository's tests/ under /tests/ for ?script=.
const kTypes = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.script': 'text/plain; charset=utf-8', '.png': 'image/png',
};
function serve() {
  const roots = [['/tests/', path.join(root, 'tests')], ['/', path.resolve(webDir)]];
  const server = http.createServer((req, res) => {
    let pathname;
    try {
      pathname = decodeURIComponent(new URL(req.url, 'http://127.0.0.1').pathname);
    } catch (e) {
      res.writeHead(400).end();
      return;
    }
    if (pathname === '/') pathname = '/index.html';
    // The page names no icon; the browser asks for one all the same.
    if (pathname === '/favicon.ico') {
      res.writeHead(204).end();
      return;
    }
    for (const [prefix, dir] of roots) {
      if (!pathname.startsWith(prefix)) continue;
      const file = path.resolve(dir, '.' + pathname.slice(prefix.length - 1));
      // Nothing outside the served folders, whatever the request's dots and slashes say.
      if (file !== dir && !file.startsWith(dir + path.sep)) break;
      fs.readFile(file, (err, body) => {
        if (err) {
          res.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found');
          return;
        }
        res.writeHead(200, {
          'Content-Type': kTypes[path.extname(file)] || 'application/octet-stream',
          'Cache-Control': 'no-store',
        });
        res.end(body);
      });
      return;
    }
    res.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found');
  });
  return new Promise((resolve, reject) => {
    server.on('error', reject);
    // Port 0: the system hands out a free one.
    server.listen(0, '127.0.0.1', () => resolve(server));
  });
}

function chromiumPath() {
  const given = process.env.CAULDRON_CHROMIUM;
  if (given) return given;
  try {
    return execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim();
  } catch (e) {
    fail('no chromium on PATH (tests/web/setup installs Debian\'s) and CAULDRON_CHROMIUM is not set');
  }
  return '';
}

// ---------------------------------------------------------------------------------------------
// Looking at the game from the page.

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

async function waitFor(what, probe, timeoutMs) {
  const end = Date.now() + timeoutMs;
  for (;;) {
    const value = await probe();
    if (value) return value;
    if (Date.now() > end) throw new Error('timed out waiting for ' + what);
    await sleep(50);
  }
}

// What the game's test hook says of a node: its rectangle on the reference canvas, shown or
// not, its label's text.
async function node(page, nodePath) {
  return page.evaluate((p) => {
    if (!window.Module || !Module.ccall || !Module.calledRun) return null;
    return JSON.parse(Module.ccall('cauldron_node', 'string', ['string'], [p]));
  }, nodePath);
}

// A finger on the middle of a node, where the player sees it: the game letterboxes its
// reference canvas inside the page's canvas as the page letterboxes the canvas in the viewport.
async function tap(page, nodePath, timeoutMs = 10000) {
  const first = await node(page, nodePath);
  let n = first && first.shown ? first : null;
  if (!n) {
    n = await waitFor(nodePath + ' to be shown', async () => {
      const v = await node(page, nodePath);
      return v && v.shown ? v : null;
    }, timeoutMs);
    // It has only just come (the result of a brew): a player sees it before the finger lands.
    await sleep(350);
  }
  const box = await page.evaluate(() => {
    const r = document.getElementById('canvas').getBoundingClientRect();
    return { x: r.left, y: r.top, w: r.width, h: r.height };
  });
  const scale = Math.min(box.w / n.canvasW, box.h / n.canvasH);
  const ox = box.x + (box.w - n.canvasW * scale) / 2;
  const oy = box.y + (box.h - n.canvasH * scale) / 2;
  await page.touchscreen.tap(ox + (n.x + n.w / 2) * scale, oy + (n.y + n.h / 2) * scale);
  // A few frames for the tap to reach the game and its answer to show, and the time a player
  // takes to see it: the game takes no tap where a panel opened or closed less than 0.3 s
  // before (TapTargets::kSettle).
  await sleep(450);
}

async function text(page, nodePath) {
  const n = await node(page, nodePath);
  return n && n.text !== undefined ? n.text : null;
}

async function expectText(page, nodePath, wanted, timeoutMs = 5000) {
  const allowed = Array.isArray(wanted) ? wanted : [wanted];
  let last = null;
  try {
    await waitFor(nodePath + ' to read ' + allowed.join(' or '), async () => {
      last = await text(page, nodePath);
      return allowed.includes(last);
    }, timeoutMs);
  } catch (e) {
    throw new Error(nodePath + ' reads ' + JSON.stringify(last) + ', expected ' + allowed.map((a) => JSON.stringify(a)).join(' or '));
  }
  return last;
}

async function open(page, url) {
  await page.goto(url);
  await waitFor('the first frame', () => page.evaluate(() => window.cauldronFirstFrameAt !== undefined), 30000);
  return page.evaluate(() => window.cauldronFirstFrameAt);
}

// The page's writes to IndexedDB have finished and no new one came for a while.
async function settled(page) {
  let last = -1;
  let since = Date.now();
  await waitFor('the save to reach the browser\'s storage', async () => {
    const count = await page.evaluate(() => Module.cauldronPersisted || 0);
    if (count !== last) {
      last = count;
      since = Date.now();
      return false;
    }
    return count > 0 && Date.now() - since > 1000;
  }, 20000);
}

// ---------------------------------------------------------------------------------------------
// Pictures: decoded by the browser itself (a blank page's 2D canvas), so no image library.

async function pixels(browser, png) {
  const page = await browser.newPage();
  try {
    return await page.evaluate(async (b64) => {
      const img = new Image();
      img.src = 'data:image/png;base64,' + b64;
      await img.decode();
      const c = document.createElement('canvas');
      c.width = img.width;
      c.height = img.height;
      const g = c.getContext('2d');
      g.drawImage(img, 0, 0);
      return { width: c.width, height: c.height, data: Array.from(g.getImageData(0, 0, c.width, c.height).data) };
    }, png.toString('base64'));
  } finally {
    await page.close();
  }
}

// The picture shrunk to a coarse grid of mean colours (an averaged cell forgives a bubble or a
// particle that moved; a panel, a band or a missing layer does not).
function grid(img, cols, rows) {
  const out = [];
  for (let gy = 0; gy < rows; gy++) {
    for (let gx = 0; gx < cols; gx++) {
      const x0 = Math.floor(gx * img.width / cols), x1 = Math.floor((gx + 1) * img.width / cols);
      const y0 = Math.floor(gy * img.height / rows), y1 = Math.floor((gy + 1) * img.height / rows);
      const sum = [0, 0, 0];
      let n = 0;
      for (let y = y0; y < y1; y++) {
        for (let x = x0; x < x1; x++) {
          const i = (y * img.width + x) * 4;
          sum[0] += img.data[i];
          sum[1] += img.data[i + 1];
          sum[2] += img.data[i + 2];
          n++;
        }
      }
      out.push(sum.map((s) => s / Math.max(1, n)));
    }
  }
  return out;
}

function at(img, x, y) {
  const i = (Math.round(y) * img.width + Math.round(x)) * 4;
  return [img.data[i], img.data[i + 1], img.data[i + 2]];
}

function close(a, b, tolerance) {
  return Math.abs(a[0] - b[0]) <= tolerance && Math.abs(a[1] - b[1]) <= tolerance && Math.abs(a[2] - b[2]) <= tolerance;
}

// Places of the workshop that every screen keeps in sight, in viewport pixels, by colour family
// rather than exact colour: the coin's gold and its parchment field in the top bar, the cream
// of the two inventory panels at the bottom.
const lum = (c) => 0.3 * c[0] + 0.59 * c[1] + 0.11 * c[2];
const kWorkshop = [
  { what: 'the coin\'s gold', x: 23, y: 73, holds: (c) => c[0] > 170 && c[1] > 110 && c[2] < 110 && c[0] > c[2] + 80 },
  { what: 'the coins\' parchment', x: 108, y: 73, holds: (c) => lum(c) > 150 && c[0] >= c[2] },
  { what: 'the ingredients panel\'s cream', x: 110, y: 662, holds: (c) => lum(c) > 170 && c[0] >= c[2] },
  { what: 'the potions panel\'s cream', x: 300, y: 662, holds: (c) => lum(c) > 170 && c[0] >= c[2] },
];
// A panel open over the workshop: its own parchment, the workshop dimmed around it.
const kPanel = [
  { what: 'the panel\'s parchment', x: 180, y: 420, holds: (c) => lum(c) > 190 && c[0] >= c[2] },
  { what: 'the dimmed coin', x: 23, y: 73, holds: (c) => lum(c) < 110 && c[0] > c[2] },
];

// What every screen of the game must show a player at this viewport: the canvas fills the
// width, portrait, centred between two dark bands, and holds a picture rather than one colour.
async function checkScreen(browser, page, name, probes, problems) {
  const png = await page.screenshot();
  fs.writeFileSync(path.join(outDir, name + '.png'), png);
  const img = await pixels(browser, png);
  if (img.width !== kViewport.width || img.height !== kViewport.height) {
    problems.push(name + ': the screenshot is ' + img.width + 'x' + img.height);
    return null;
  }
  const box = await page.evaluate(() => {
    const r = document.getElementById('canvas').getBoundingClientRect();
    return { x: r.left, y: r.top, w: r.width, h: r.height };
  });
  const wantH = Math.floor(kViewport.width / kAspect);
  const wantY = (kViewport.height - wantH) / 2;
  if (Math.abs(box.x) > 0.5 || Math.abs(box.w - kViewport.width) > 0.5 || Math.abs(box.h - wantH) > 1 || Math.abs(box.y - wantY) > 1) {
    problems.push(name + ': the canvas is at ' + JSON.stringify(box) + ', not filling the width at ' + kViewport.width + 'x' + wantH + ' centred');
  }
  const band = [0x0b, 0x09, 0x10];
  for (const [x, y] of [[5, 5], [180, wantY / 2], [354, wantY - 3], [5, kViewport.height - 5], [180, kViewport.height - wantY / 2]]) {
    if (!close(at(img, x, y), band, 6)) problems.push(name + ': the band at ' + x + ',' + Math.round(y) + ' is ' + at(img, x, y) + ', not the page\'s dark');
  }
  // Inside the canvas: many colours, light and dark, not a blank or a single flat fill.
  const inside = { width: kViewport.width, height: wantH, data: img.data.slice(Math.ceil(wantY) * kViewport.width * 4, (Math.ceil(wantY) + wantH) * kViewport.width * 4) };
  const colours = new Set();
  let lo = 255, hi = 0;
  for (let i = 0; i < inside.data.length; i += 4 * 7) {
    const [r, g, b] = [inside.data[i], inside.data[i + 1], inside.data[i + 2]];
    colours.add((r >> 3) << 10 | (g >> 3) << 5 | (b >> 3));
    const l = 0.3 * r + 0.59 * g + 0.11 * b;
    lo = Math.min(lo, l);
    hi = Math.max(hi, l);
  }
  if (colours.size < 200 || hi - lo < 120) problems.push(name + ': the canvas looks blank (' + colours.size + ' colours, brightness ' + Math.round(lo) + '-' + Math.round(hi) + ')');
  for (const probe of probes) {
    const c = at(img, probe.x, probe.y);
    if (process.env.CAULDRON_WEB_PROBES === '1') console.log(name + ' ' + probe.what + ' ' + c);
    if (!probe.holds(c)) problems.push(name + ': ' + probe.what + ' at ' + probe.x + ',' + probe.y + ' is ' + c);
  }
  return inside;
}

// A coarse comparison with a committed small reference: 18x32 cells of mean colour, each allowed
// to differ, and the picture as a whole allowed a small mean difference.
const kCols = 18, kRows = 32;
function compareWithReference(inside, name, problems) {
  const file = path.join(here, 'reference', name + '.json');
  const cells = grid(inside, kCols, kRows).map((c) => c.map(Math.round));
  if (updateReference) {
    fs.mkdirSync(path.dirname(file), { recursive: true });
    fs.writeFileSync(file, JSON.stringify({ cols: kCols, rows: kRows, cells }) + '\n');
    console.log('browser test: wrote ' + path.relative(root, file));
    return;
  }
  if (!fs.existsSync(file)) {
    problems.push(name + ': no reference ' + path.relative(root, file) + ' (CAULDRON_WEB_UPDATE_REFERENCE=1 writes it)');
    return;
  }
  const ref = JSON.parse(fs.readFileSync(file, 'utf8'));
  let total = 0;
  const off = [];
  for (let i = 0; i < cells.length; i++) {
    const d = Math.max(...cells[i].map((v, k) => Math.abs(v - ref.cells[i][k])));
    total += d;
    if (d > 60) off.push((i % kCols) + ',' + Math.floor(i / kCols));
  }
  const mean = total / cells.length;
  console.log('browser test: ' + name + ' differs from its reference by ' + mean.toFixed(1) + ' on average, ' + off.length + ' cells far off');
  // A moved panel or a missing layer shows as many far cells; bubbles and particles as a few.
  if (mean > 14 || off.length > cells.length / 20) {
    problems.push(name + ': looks unlike its reference (mean difference ' + mean.toFixed(1) + ', ' + off.length + ' cells far off: ' + off.slice(0, 12).join(' ') + '); if the change is meant, CAULDRON_WEB_UPDATE_REFERENCE=1 rewrites it');
  }
}

// ---------------------------------------------------------------------------------------------

const shop = 'Canvas/IngredientShop/Window/Panel';
const sell = 'Canvas/SellShop/Window/Panel';
const ingredients = 'Canvas/Ingredients/List/Content';

async function firstGame(browser, base, figures, problems) {
  const context = await browser.newContext({ viewport: kViewport, hasTouch: true, isMobile: true, deviceScaleFactor: 1 });
  const page = await context.newPage();
  const errors = [];
  page.on('console', (m) => {
    // A failed download is reported with its address below.
    if (m.type() === 'error' && !m.text().startsWith('Failed to load resource')) errors.push(m.text());
  });
  page.on('pageerror', (e) => errors.push(String(e)));
  page.on('response', (r) => {
    if (r.status() >= 400) errors.push(r.status() + ' for ' + r.url());
  });
  try {
    const url = base + '/?skip-tutorial&ads=off&seed=1&data=browser-test';
    figures.firstFrameMs = await open(page, url);
    await sleep(500);
    const start = await checkScreen(browser, page, 'start', kWorkshop, problems);
    if (start) compareWithReference(start, 'start', problems);
    await expectText(page, 'Canvas/TopBar/Coins/Amount', '500');
    // The frame figures from here on are play's, without the start's first frames.
    await page.evaluate(() => { Module.cauldronFrames = { count: 0, busiest: 0, total: 0, slow: [] }; });

    // Two Toad Eyes and a Troll Moss: one Toad Eye is left over after the brew. A row opens
    // its detail, whose Buy buys it and closes the detail.
    await tap(page, 'Canvas/Menu/Shop');
    for (let i = 0; i < 2; i++) {
      await tap(page, shop + '/List/Content/Toad Eye/Button');
      await tap(page, shop + '/Detail/Buttons/Buy');
    }
    await tap(page, shop + '/List/Content/Troll Moss/Button');
    await tap(page, shop + '/Detail/Buttons/Buy');
    const afterBuying = await text(page, 'Canvas/TopBar/Coins/Amount');
    if (!/^\d+$/.test(afterBuying) || Number(afterBuying) >= 500 - 20 - 20 - 24 + 1 + 20)
      problems.push('buying: the coins read ' + afterBuying + ' after three purchases from 500');
    await tap(page, shop + '/Close');

    await tap(page, ingredients + '/Toad Eye/Button');
    await tap(page, ingredients + '/Toad Eye/Menu/ToCauldron');
    await sleep(600);
    await tap(page, ingredients + '/Troll Moss/Button');
    await tap(page, ingredients + '/Troll Moss/Menu/ToCauldron');
    await sleep(4000);
    await checkScreen(browser, page, 'brewing', kWorkshop, problems);

    // The brew boils for 20 seconds of real time in the browser.
    await tap(page, 'Canvas/Brewing/Result', 40000);
    await sleep(300);
    await tap(page, 'Canvas/Menu/Sell');
    await sleep(400);
    await checkScreen(browser, page, 'sell-shop', kPanel, problems);
    await tap(page, sell + '/List/Content/Swamp Tonic/Button');
    await tap(page, sell + '/List/Content/Swamp Tonic/SellMenu/Sell');
    await waitFor('the tonic to be sold', async () => {
      const sold = await node(page, sell + '/List/Content/Swamp Tonic/Sold');
      return sold && sold.shown;
    }, 5000);
    const coins = await text(page, 'Canvas/TopBar/Coins/Amount');
    const bought = Number(afterBuying);
    if (!(Number(coins) > bought)) problems.push('selling: the coins read ' + coins + ', not more than ' + afterBuying);
    await tap(page, sell + '/Close');
    const leftOver = await ingredientCount(page, 'Toad Eye');
    if (leftOver !== '1') problems.push('after the brew the Toad Eye count reads ' + JSON.stringify(leftOver) + ', not 1');

    await settled(page);
    figures.busiestFrameMs = await page.evaluate(() => Module.cauldronFrames.busiest);
    figures.frames = await page.evaluate(() => Module.cauldronFrames.count);
    figures.meanFrameMs = await page.evaluate(() => Module.cauldronFrames.total / Module.cauldronFrames.count);

    // The progress is the browser's now: a reload starts from it.
    figures.reloadFirstFrameMs = await open(page, url);
    await sleep(500);
    const reloaded = await checkScreen(browser, page, 'after-reload', kWorkshop, problems);
    if (reloaded) compareWithReference(reloaded, 'after-reload', problems);
    await expectText(page, 'Canvas/TopBar/Coins/Amount', coins);
    const keptOver = await ingredientCount(page, 'Toad Eye');
    if (keptOver !== '1') problems.push('after the reload the Toad Eye count reads ' + JSON.stringify(keptOver) + ', not 1');
    if (await node(page, ingredients + '/Troll Moss') && (await node(page, ingredients + '/Troll Moss')).shown)
      problems.push('after the reload the spent Troll Moss is back in the ingredients');
    await tap(page, 'Canvas/Menu/Sell');
    const tonic = await node(page, sell + '/List/Content/Swamp Tonic');
    if (tonic && tonic.shown) problems.push('after the reload the sold Swamp Tonic is for sale again');
    await tap(page, sell + '/Close');
    if (errors.length) problems.push('the page reported errors: ' + errors.slice(0, 5).join(' | '));
  } catch (e) {
    // What the player would have seen when it went wrong.
    await page.screenshot({ path: path.join(outDir, 'failure.png') }).catch(() => {});
    throw e;
  } finally {
    await context.close();
  }
}

async function ingredientCount(page, name) {
  return text(page, ingredients + '/' + name + '/Count');
}

// A desktop scenario through ?script=: its expect lines are the checks, the page's title says
// how it ended.
async function scenario(browser, base, script, problems) {
  const context = await browser.newContext({ viewport: kViewport, hasTouch: true, isMobile: true, deviceScaleFactor: 1 });
  const page = await context.newPage();
  const lines = [];
  page.on('console', (m) => lines.push(m.text()));
  const started = Date.now();
  try {
    const name = script.replace(/^tests\//, '');
    await page.goto(base + '/?skip-tutorial&seed=1&data=scenario&script=' + encodeURIComponent('tests/' + name));
    const status = await waitFor('the script to end', () => page.evaluate(() => {
      const s = window.cauldronStatus;
      return s === 'done' || (s && s.startsWith('failed')) ? s : null;
    }), 180000);
    console.log('browser test: ' + script + ': ' + status + ' in ' + ((Date.now() - started) / 1000).toFixed(1) + ' s');
    if (status !== 'done') problems.push(script + ' in the browser: ' + status + '\n    ' + lines.slice(-8).join('\n    '));
  } finally {
    await context.close();
  }
}

async function main() {
  const server = await serve();
  const base = 'http://127.0.0.1:' + server.address().port;
  const browser = await playwright.chromium.launch({
    executablePath: chromiumPath(),
    headless: true,
    args: ['--disable-gpu', '--no-first-run', '--disable-background-networking', '--disable-component-update', '--disable-sync'],
  });
  const problems = [];
  const figures = {};
  try {
    if (!scriptsOnly) await firstGame(browser, base, figures, problems);
    for (const s of scripts) await scenario(browser, base, s, problems);
  } catch (e) {
    problems.push(String(e && e.stack || e));
  } finally {
    await browser.close();
    server.close();
  }
  fs.writeFileSync(path.join(outDir, 'figures.json'), JSON.stringify(figures, null, 2) + '\n');
  if (!scriptsOnly) console.log('browser test: first frame ' + Math.round(figures.firstFrameMs) + ' ms after navigation (' +
    Math.round(figures.reloadFirstFrameMs) + ' ms on the reload), busiest frame ' +
    (figures.busiestFrameMs || 0).toFixed(1) + ' ms of ' + figures.frames + ', mean ' + (figures.meanFrameMs || 0).toFixed(2) + ' ms; screenshots in ' + outDir);
  if (problems.length) {
    for (const p of problems) console.error('browser test: ' + p);
    process.exit(1);
  }
  console.log('browser test: passed');
}

main().catch((e) => fail(String(e && e.stack || e)));
