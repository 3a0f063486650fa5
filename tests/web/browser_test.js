#!/usr/bin/env node
// The web build played in Debian's Chromium as on a phone: a 360x740 touch viewport, the page
// served from this machine, a first game played by touch (buy, lay, brew, take, sell), then a
// reload that must find the progress still there; the workshop, the shop, a visitor, the
// settings and a boil at device pixel ratios 1, 2, 2.625 and 3, each compared with the desktop
// build's own headless screenshot of the same screen at the same size; the back gesture, a
// browser without IndexedDB, a write the storage refuses, a phone held sideways, fullscreen,
// two tabs on one workshop; and desktop scenario scripts played through the page's ?script=.
//
//   node tests/web/browser_test.js [--scripts-only] [--only CASES] [--game GAME] WEB_DIR OUT_DIR [SCRIPT ...]
//
// WEB_DIR is the built page (build/web), OUT_DIR receives the screenshots and figures, each
// SCRIPT is a path under tests/ to play through the page (and the only ones served). GAME is
// the desktop build, whose screenshots the page's are compared with (the comparisons are left
// out without it). CAULDRON_CHROMIUM names the browser (else `chromium` on PATH);
// CAULDRON_WEB_UPDATE_REFERENCE=1 rewrites the committed reference pictures from this run
// instead of comparing with them.
'use strict';

const fs = require('fs');
const http = require('http');
const path = require('path');
const { execFile, execFileSync } = require('child_process');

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
let scriptsOnly = false;
let game = null;
// --only CASE,...: those cases alone (first-game, screens, back, no-indexeddb, failing-put,
// landscape, fullscreen, two-tabs, stores, scripts), while working on one of them.
let only = null;
while (argv.length && argv[0].startsWith('--')) {
  const flag = argv.shift();
  if (flag === '--scripts-only') scriptsOnly = true;
  else if (flag === '--game') game = argv.shift();
  else if (flag === '--only') only = new Set(argv.shift().split(','));
  else fail('unknown option ' + flag);
}
const [webDir, outDir, ...scripts] = argv;
if (!webDir || !outDir) fail('usage: browser_test.js [--scripts-only] [--game GAME] WEB_DIR OUT_DIR [SCRIPT ...]');
const kPageFiles = ['index.html', 'index.js', 'index.wasm', 'index.data'];
for (const f of kPageFiles) {
  if (!fs.existsSync(path.join(webDir, f))) fail(path.join(webDir, f) + ' is missing: build the page with scripts/web --build-only');
}
if (game && !fs.existsSync(game)) fail('no desktop game at ' + game);
fs.mkdirSync(outDir, { recursive: true });

const kViewport = { width: 360, height: 740 };
const kAspect = 540 / 960;
const updateReference = process.env.CAULDRON_WEB_UPDATE_REFERENCE === '1';

// ---------------------------------------------------------------------------------------------
// The page's server: the page's four files at the root and, under /tests/, the scenarios this
// run plays and nothing else of the repository.
const kTypes = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.script': 'text/plain; charset=utf-8',
};
function serve() {
  const files = new Map();
  for (const f of kPageFiles) files.set('/' + f, path.join(path.resolve(webDir), f));
  files.set('/', files.get('/index.html'));
  for (const s of scripts) {
    const name = s.replace(/^tests\//, '');
    files.set('/tests/' + name, path.join(root, 'tests', name));
  }
  const server = http.createServer((req, res) => {
    let pathname;
    try {
      pathname = new URL(req.url, 'http://127.0.0.1').pathname;
    } catch (e) {
      res.writeHead(400).end();
      return;
    }
    // The page names no icon; the browser asks for one all the same.
    if (pathname === '/favicon.ico') {
      res.writeHead(204).end();
      return;
    }
    const file = files.get(decodeURIComponent(pathname));
    if (!file) {
      res.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found');
      return;
    }
    fs.readFile(file, (err, body) => {
      if (err) {
        res.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found');
        return;
      }
      res.writeHead(200, { 'Content-Type': kTypes[path.extname(file)] || 'application/octet-stream', 'Cache-Control': 'no-store' });
      res.end(body);
    });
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
    if (!window.Module || !Module.ccall || !Module.calledRun || !Module.cauldronRunning) return null;
    return JSON.parse(Module.ccall('cauldron_node', 'string', ['string'], [p]));
  }, nodePath);
}

async function shown(page, nodePath) {
  const n = await node(page, nodePath);
  return !!(n && n.shown);
}

async function canvasBox(page) {
  return page.evaluate(() => {
    const r = document.getElementById('canvas').getBoundingClientRect();
    return { x: r.left, y: r.top, w: r.width, h: r.height };
  });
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
  const box = await canvasBox(page);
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

// The names of this origin's IndexedDB databases (a store is '/cauldron-NAME').
async function databases(page) {
  return page.evaluate(async () => (await indexedDB.databases()).map((d) => d.name).sort());
}

// A page's console errors and failed requests, for a check at the end of a case.
function watchErrors(page) {
  const errors = [];
  page.on('console', (m) => {
    // A failed download is reported with its address below.
    if (m.type() === 'error' && !m.text().startsWith('Failed to load resource')) errors.push(m.text());
  });
  page.on('pageerror', (e) => errors.push(String(e)));
  page.on('response', (r) => {
    if (r.status() >= 400) errors.push(r.status() + ' for ' + r.url());
  });
  return errors;
}

async function phoneContext(browser, viewport = kViewport, ratio = 1) {
  return browser.newContext({ viewport, hasTouch: true, isMobile: true, deviceScaleFactor: ratio });
}

// Runs one case on a context of its own; what went wrong is a problem of the run, and what the
// player saw then is kept beside the screenshots.
async function inContext(browser, name, problems, body, viewport, ratio) {
  const context = await phoneContext(browser, viewport, ratio);
  const started = Date.now();
  try {
    await body(context);
  } catch (e) {
    problems.push(name + ': ' + String(e && e.stack || e));
    for (const [i, page] of context.pages().entries()) {
      await page.screenshot({ path: path.join(outDir, 'failure-' + name + '-' + i + '.png') }).catch(() => {});
    }
  } finally {
    await context.close().catch(() => {});
    console.log('browser test: ' + name + ' in ' + ((Date.now() - started) / 1000).toFixed(1) + ' s');
  }
}

// ---------------------------------------------------------------------------------------------
// Pictures: decoded by the browser itself (a blank page's 2D canvas), so no image library.

// The picture, or the part of it in `clip` (image pixels), shrunk to `cols` x `rows` cells of
// mean colour, computed in the browser so that a large picture never crosses over whole.
async function cells(browser, png, cols, rows, clip) {
  const page = await browser.newPage();
  try {
    return await page.evaluate(async ({ b64, cols, rows, clip }) => {
      const img = new Image();
      img.src = 'data:image/png;base64,' + b64;
      await img.decode();
      const r = clip || { x: 0, y: 0, w: img.width, h: img.height };
      const c = document.createElement('canvas');
      c.width = r.w;
      c.height = r.h;
      const g = c.getContext('2d');
      g.drawImage(img, -r.x, -r.y);
      const data = g.getImageData(0, 0, r.w, r.h).data;
      const out = [];
      for (let gy = 0; gy < rows; gy++) {
        for (let gx = 0; gx < cols; gx++) {
          const x0 = Math.floor(gx * r.w / cols), x1 = Math.floor((gx + 1) * r.w / cols);
          const y0 = Math.floor(gy * r.h / rows), y1 = Math.floor((gy + 1) * r.h / rows);
          const sum = [0, 0, 0];
          let n = 0;
          for (let y = y0; y < y1; y++) {
            for (let x = x0; x < x1; x++) {
              const i = (y * r.w + x) * 4;
              sum[0] += data[i];
              sum[1] += data[i + 1];
              sum[2] += data[i + 2];
              n++;
            }
          }
          out.push(sum.map((s) => s / Math.max(1, n)));
        }
      }
      return { width: img.width, height: img.height, cells: out };
    }, { b64: png.toString('base64'), cols, rows, clip });
  } finally {
    await page.close();
  }
}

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
  const box = await canvasBox(page);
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
  const cellsNow = grid(inside, kCols, kRows).map((c) => c.map(Math.round));
  if (updateReference) {
    fs.mkdirSync(path.dirname(file), { recursive: true });
    fs.writeFileSync(file, JSON.stringify({ cols: kCols, rows: kRows, cells: cellsNow }) + '\n');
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
  for (let i = 0; i < cellsNow.length; i++) {
    const d = Math.max(...cellsNow[i].map((v, k) => Math.abs(v - ref.cells[i][k])));
    total += d;
    if (d > 60) off.push((i % kCols) + ',' + Math.floor(i / kCols));
  }
  const mean = total / cellsNow.length;
  console.log('browser test: ' + name + ' differs from its reference by ' + mean.toFixed(1) + ' on average, ' + off.length + ' cells far off');
  // A moved panel or a missing layer shows as many far cells; bubbles and particles as a few.
  if (mean > 14 || off.length > cellsNow.length / 20) {
    problems.push(name + ': looks unlike its reference (mean difference ' + mean.toFixed(1) + ', ' + off.length + ' cells far off: ' + off.slice(0, 12).join(' ') + '); if the change is meant, CAULDRON_WEB_UPDATE_REFERENCE=1 rewrites it');
  }
}

// ---------------------------------------------------------------------------------------------

const shop = 'Canvas/IngredientShop/Window/Panel';
const sell = 'Canvas/SellShop/Window/Panel';
const ingredients = 'Canvas/Ingredients/List/Content';
const quests = 'Canvas/Quests/Window/Panel';
const settingsPanel = 'Canvas/SettingsMenu/Window/Panel';
const quitBox = 'Canvas/QuitBox/Window/Panel';

async function firstGame(browser, base, figures, problems) {
  await inContext(browser, 'first-game', problems, async (context) => {
    // Whether the page asks the browser to keep its storage (navigator.storage.persist).
    await context.addInitScript(() => {
      window.cauldronAskedToKeep = 0;
      if (navigator.storage && navigator.storage.persist) {
        const ask = navigator.storage.persist.bind(navigator.storage);
        navigator.storage.persist = () => {
          window.cauldronAskedToKeep++;
          return ask();
        };
      }
    });
    const page = await context.newPage();
    const errors = watchErrors(page);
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
    await waitFor('the tonic to be sold', () => shown(page, sell + '/List/Content/Swamp Tonic/Sold'), 5000);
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
    // Once played on, the workshop is worth keeping: the page asked the browser once.
    const asked = await page.evaluate(() => window.cauldronAskedToKeep);
    if (asked !== 1) problems.push('the page asked the browser to keep its storage ' + asked + ' times, not once');

    // The progress is the browser's now: a reload starts from it.
    figures.reloadFirstFrameMs = await open(page, url);
    await sleep(500);
    const reloaded = await checkScreen(browser, page, 'after-reload', kWorkshop, problems);
    if (reloaded) compareWithReference(reloaded, 'after-reload', problems);
    await expectText(page, 'Canvas/TopBar/Coins/Amount', coins);
    const keptOver = await ingredientCount(page, 'Toad Eye');
    if (keptOver !== '1') problems.push('after the reload the Toad Eye count reads ' + JSON.stringify(keptOver) + ', not 1');
    if (await shown(page, ingredients + '/Troll Moss'))
      problems.push('after the reload the spent Troll Moss is back in the ingredients');
    await tap(page, 'Canvas/Menu/Sell');
    if (await shown(page, sell + '/List/Content/Swamp Tonic')) problems.push('after the reload the sold Swamp Tonic is for sale again');
    await tap(page, sell + '/Close');
    if (errors.length) problems.push('the page reported errors: ' + errors.slice(0, 5).join(' | '));
  });
}

async function ingredientCount(page, name) {
  return text(page, ingredients + '/' + name + '/Count');
}

// ---------------------------------------------------------------------------------------------
// The same screens on phones of every device pixel ratio, against the desktop build's own
// headless screenshots at the canvas's backing size: a picture cut to a part of the canvas,
// shifted or scaled wrongly differs in most cells.

const kPhones = [
  { name: '360x740@1', viewport: { width: 360, height: 740 }, ratio: 1 },
  { name: '360x740@2', viewport: { width: 360, height: 740 }, ratio: 2 },
  { name: '412x915@2.625', viewport: { width: 412, height: 915 }, ratio: 2.625 },
  { name: '360x740@3', viewport: { width: 360, height: 740 }, ratio: 3 },
];
// The page draws at two device pixels to a CSS pixel at most (web/shell.html).
const kMostDevicePixels = 2;
function backingSize(phone) {
  const w = Math.floor(Math.min(phone.viewport.width, phone.viewport.height * kAspect));
  const h = Math.floor(w / kAspect);
  const r = Math.min(phone.ratio, kMostDevicePixels);
  return { box: { w, h }, w: Math.floor(w * r), h: Math.floor(h * r) };
}

// The screens, in the order played, with the steps that lead to each: taps, and pauses that
// both sides take (the page in real time, the desktop in its script's game time).
const kScreens = [
  { name: 'workshop', steps: [['wait', 1]] },
  { name: 'shop', steps: [['tap', 'Canvas/Menu/Shop'], ['wait', 0.6]] },
  {
    name: 'visitor',
    steps: [
      ['tap', shop + '/List/Content/Toad Eye/Button'], ['tap', shop + '/Detail/Buttons/Buy'],
      ['tap', shop + '/List/Content/Troll Moss/Button'], ['tap', shop + '/Detail/Buttons/Buy'],
      ['tap', shop + '/Close'], ['tap', 'Canvas/Menu/Quests'], ['wait', 0.5],
      // A tap shows the visitor's typed line whole.
      ['tap', quests + '/Views/Zombie/Dialogue/Button'], ['wait', 0.6],
    ],
  },
  // The desktop's headless run has no window to fill the screen with, and so no switch for it.
  { name: 'settings', steps: [['tap', quests + '/Close'], ['tap', 'Canvas/TopBar/Settings'], ['wait', 0.6]],
    pageOnly: [settingsPanel + '/Fullscreen'] },
  {
    name: 'boil',
    steps: [
      ['tap', settingsPanel + '/Close'],
      ['tap', ingredients + '/Toad Eye/Button'], ['tap', ingredients + '/Toad Eye/Menu/ToCauldron'], ['wait', 1],
      ['tap', ingredients + '/Troll Moss/Button'], ['tap', ingredients + '/Troll Moss/Menu/ToCauldron'],
      // Long enough for a few bubbles to be up.
      ['wait', 7],
    ],
  },
];

// The desktop's shots of every screen at `size`, by a headless run of the same steps.
function desktopShots(size) {
  const dir = path.join(outDir, 'desktop-' + size.w + 'x' + size.h);
  fs.rmSync(dir, { recursive: true, force: true });
  fs.mkdirSync(path.join(dir, 'data'), { recursive: true });
  const lines = [];
  for (const screen of kScreens) {
    for (const [kind, arg] of screen.steps) lines.push(kind + ' ' + arg);
    lines.push('shot ' + path.join(dir, screen.name + '.png'));
  }
  fs.writeFileSync(path.join(dir, 'screens.script'), lines.join('\n') + '\n');
  return new Promise((resolve, reject) => {
    execFile(game, ['--headless', '--seed', '1', '--skip-tutorial', '--ads', 'off', '--size', size.w + 'x' + size.h,
                    '--data-dir', path.join(dir, 'data'), '--script', path.join(dir, 'screens.script')],
    { env: { ...process.env, SDL_VIDEODRIVER: 'dummy', SDL_AUDIODRIVER: 'dummy' } }, (err, stdout, stderr) => {
      if (err) reject(new Error('the desktop game failed at ' + size.w + 'x' + size.h + ': ' + stderr.trim()));
      else resolve(dir);
    });
  });
}

// How near the page's picture must be to the desktop's: both shrunk to cells of 8x8 CSS pixels
// (45x80 on a 360-wide phone), the largest difference of a channel in a cell averaged over all
// cells, and the share of cells more than 48 apart. Bubbles, embers, steam and candle flames
// move between the two runs; a cut, a shift by a cell or a wrong scale changes most cells.
const kCellCss = 8;
const kTolerance = { mean: 8, farShare: 0.04, far: 48 };
function difference(a, b, cols, rows, skip, shiftX = 0) {
  let total = 0;
  let far = 0;
  let n = 0;
  for (let y = 0; y < rows; y++) {
    for (let x = 0; x < cols; x++) {
      const xb = x + shiftX;
      if (xb < 0 || xb >= cols || skip.has(y * cols + x)) continue;
      const ca = a[y * cols + x], cb = b[y * cols + xb];
      const d = Math.max(Math.abs(ca[0] - cb[0]), Math.abs(ca[1] - cb[1]), Math.abs(ca[2] - cb[2]));
      total += d;
      if (d > kTolerance.far) far++;
      n++;
    }
  }
  return { mean: total / n, farShare: far / n };
}
const within = (d) => d.mean <= kTolerance.mean && d.farShare <= kTolerance.farShare;

async function phoneScreens(browser, base, phone, desktopDir, figures, problems) {
  await inContext(browser, 'screens-' + phone.name, problems, async (context) => {
    const page = await context.newPage();
    const errors = watchErrors(page);
    await open(page, base + '/?skip-tutorial&ads=off&seed=1&data=screens');
    const size = backingSize(phone);
    const backing = await page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
    if (backing[0] !== size.w || backing[1] !== size.h)
      problems.push(phone.name + ': the canvas is backed by ' + backing.join('x') + ' pixels, not ' + size.w + 'x' + size.h);
    const cols = Math.round(size.box.w / kCellCss), rows = Math.round(size.box.h / kCellCss);
    const results = {};
    for (const screen of kScreens) {
      for (const [kind, arg] of screen.steps) {
        if (kind === 'tap') await tap(page, arg);
        else await sleep(arg * 1000);
      }
      const box = await canvasBox(page);
      const fills = Math.abs(box.w - size.box.w) <= 0.5 && Math.abs(box.h - size.box.h) <= 0.5 &&
                    Math.abs(box.x - (phone.viewport.width - size.box.w) / 2) <= 0.5 &&
                    Math.abs(box.y - (phone.viewport.height - size.box.h) / 2) <= 0.5;
      if (!fills) problems.push(phone.name + ' ' + screen.name + ': the canvas is at ' + JSON.stringify(box) + ', not ' + size.box.w + 'x' + size.box.h + ' centred');
      const png = await page.screenshot();
      fs.writeFileSync(path.join(outDir, phone.name + '-' + screen.name + '.png'), png);
      if (!desktopDir) continue;
      const r = phone.ratio;
      const clip = { x: Math.round(box.x * r), y: Math.round(box.y * r), w: Math.round(box.w * r), h: Math.round(box.h * r) };
      const shownCells = (await cells(browser, png, cols, rows, clip)).cells;
      const desktopPng = fs.readFileSync(path.join(desktopDir, screen.name + '.png'));
      const desktop = await cells(browser, desktopPng, cols, rows);
      if (desktop.width !== size.w || desktop.height !== size.h)
        problems.push(phone.name + ' ' + screen.name + ': the desktop shot is ' + desktop.width + 'x' + desktop.height);
      // What only the page shows is left out: the cells under those nodes.
      const skip = new Set();
      for (const nodePath of screen.pageOnly || []) {
        const n = await node(page, nodePath);
        if (!n || !n.shown) {
          problems.push(phone.name + ' ' + screen.name + ': the page does not show ' + nodePath);
          continue;
        }
        const scale = Math.min(box.w / n.canvasW, box.h / n.canvasH);
        const ox = (box.w - n.canvasW * scale) / 2, oy = (box.h - n.canvasH * scale) / 2;
        const cw = box.w / cols, ch = box.h / rows;
        for (let y = Math.floor((oy + n.y * scale) / ch); y <= Math.floor((oy + (n.y + n.h) * scale) / ch); y++) {
          for (let x = Math.floor((ox + n.x * scale) / cw); x <= Math.floor((ox + (n.x + n.w) * scale) / cw); x++) skip.add(y * cols + x);
        }
      }
      const d = difference(shownCells, desktop.cells, cols, rows, skip);
      // The tolerance must be tight enough to see the picture moved by one cell.
      const moved = difference(shownCells, desktop.cells, cols, rows, skip, 1);
      results[screen.name] = { mean: +d.mean.toFixed(2), farShare: +d.farShare.toFixed(3), movedByACell: +moved.mean.toFixed(2) };
      if (!within(d)) {
        problems.push(phone.name + ' ' + screen.name + ': the page shows something else than the desktop draws (mean difference ' +
          d.mean.toFixed(1) + ', ' + (100 * d.farShare).toFixed(1) + ' % of the cells far off; allowed ' + kTolerance.mean + ' and ' +
          100 * kTolerance.farShare + ' %)');
      }
      if (within(moved)) problems.push(phone.name + ' ' + screen.name + ': the comparison would not see the picture moved by a cell (' + moved.mean.toFixed(1) + ')');
    }
    figures['screens ' + phone.name] = results;
    console.log('browser test: ' + phone.name + ' against the desktop: ' + JSON.stringify(results));
    if (errors.length) problems.push(phone.name + ': the page reported errors: ' + errors.slice(0, 5).join(' | '));
  }, phone.viewport, phone.ratio);
}

// ---------------------------------------------------------------------------------------------
// A phone's back gesture goes through the page's history entry to the game, as Escape: it closes
// the open menu, then asks whether to quit; Quit ends the game and the next back leaves.
async function backGesture(browser, base, problems) {
  await inContext(browser, 'back', problems, async (context) => {
    const page = await context.newPage();
    const errors = watchErrors(page);
    const url = base + '/?skip-tutorial&ads=off&seed=1&data=back';
    await open(page, url);
    await tap(page, 'Canvas/Menu/Shop');
    await page.goBack();
    await waitFor('back to close the shop', async () => !(await shown(page, shop)), 5000);
    if (page.url() !== url) problems.push('back: the page left for ' + page.url() + ' with the shop open');
    await page.goBack();
    await waitFor('back to ask whether to quit', () => shown(page, quitBox), 5000);
    await page.goBack();
    await waitFor('back again to stay', async () => !(await shown(page, quitBox)), 5000);
    await page.goBack();
    await waitFor('back to ask again', () => shown(page, quitBox), 5000);
    // A player reads the question before the finger lands; the game takes no tap on what has
    // only just opened.
    await sleep(400);
    await tap(page, quitBox + '/Quit');
    await waitFor('the game to end', () => page.evaluate(() => window.cauldronStatus === 'done'), 10000);
    if (page.url() !== url) problems.push('back: after Quit the page is ' + page.url());
    await page.goBack();
    await waitFor('back to leave the ended game', () => page.url() === 'about:blank', 5000);
    if (errors.length) problems.push('back: the page reported errors: ' + errors.slice(0, 5).join(' | '));
  });
}

// The notice of the page lies outside the canvas, where it covers neither coins nor gear.
async function noticeClearOfTheGame(page, what, problems) {
  const placed = await page.evaluate(() => {
    const n = document.getElementById('notice');
    const r = n.getBoundingClientRect(), c = document.getElementById('canvas').getBoundingClientRect();
    return { text: n.textContent, shown: getComputedStyle(n).display !== 'none', notice: [r.top, r.bottom], canvas: [c.top, c.bottom] };
  });
  if (!placed.shown || !placed.text.includes(what)) problems.push('the notice reads ' + JSON.stringify(placed.shown ? placed.text : null) + ', not "' + what + '…"');
  else if (placed.notice[1] > placed.canvas[0] + 0.5 && placed.notice[0] < placed.canvas[1] - 0.5)
    problems.push('the notice (' + placed.notice.map(Math.round) + ') lies over the canvas (' + placed.canvas.map(Math.round) + ')');
}

// A browser without IndexedDB still plays, from memory, and says so beside the game.
async function withoutIndexedDb(browser, base, problems) {
  await inContext(browser, 'no-indexeddb', problems, async (context) => {
    await context.addInitScript(() => {
      Object.defineProperty(window, 'indexedDB', { value: undefined, configurable: true });
    });
    const page = await context.newPage();
    await open(page, base + '/?skip-tutorial&ads=off&seed=1');
    await noticeClearOfTheGame(page, 'This browser refused to keep data', problems);
    await page.screenshot({ path: path.join(outDir, 'no-indexeddb.png') });
    await tap(page, 'Canvas/Menu/Shop');
    await tap(page, shop + '/List/Content/Toad Eye/Button');
    await tap(page, shop + '/Detail/Buttons/Buy');
    await expectText(page, 'Canvas/TopBar/Coins/Amount', '480');
    const status = await page.evaluate(() => window.cauldronStatus);
    if (status !== 'Cauldron') problems.push('without IndexedDB the page says ' + JSON.stringify(status));
  });
}

// A write that the storage refuses inside a transaction (as a quota error can come) is said,
// and keeps nothing of that commit, so the stored workshop stays whole; the next commit after
// the storage takes writes again stores everything since.
async function failingPut(browser, base, problems) {
  await inContext(browser, 'failing-put', problems, async (context) => {
    // While window.cauldronFailPuts is set, the save's put becomes an add of a key already
    // there: a request that fails on its own, after the transaction began.
    await context.addInitScript(() => {
      const put = IDBObjectStore.prototype.put;
      IDBObjectStore.prototype.put = function (value, key) {
        if (window.cauldronFailPuts && String(key).endsWith('/save.gamesave')) return this.add(value, key);
        return put.call(this, value, key);
      };
    });
    const page = await context.newPage();
    const url = base + '/?skip-tutorial&ads=off&seed=1&data=failing-put';
    await open(page, url);
    await settled(page);
    const buy = async () => {
      await tap(page, 'Canvas/Menu/Shop');
      await tap(page, shop + '/List/Content/Toad Eye/Button');
      await tap(page, shop + '/Detail/Buttons/Buy');
      await tap(page, shop + '/Close');
    };
    // A first purchase stores the save; from then on its put can be an add that fails.
    await buy();
    await expectText(page, 'Canvas/TopBar/Coins/Amount', '480');
    await settled(page);
    await page.evaluate(() => { window.cauldronFailPuts = true; });
    await buy();
    await waitFor('the failed write to be told', () => page.evaluate(() => Module.cauldronPersistFailures > 0), 10000);
    await noticeClearOfTheGame(page, 'This browser stopped keeping your progress', problems);
    await page.screenshot({ path: path.join(outDir, 'failing-put.png') });
    // What the storage holds is the workshop before that purchase, both files alike.
    await open(page, url);
    await expectText(page, 'Canvas/TopBar/Coins/Amount', '480');
    await expectText(page, ingredients + '/Toad Eye/Count', '1');
    // Once the storage takes writes again, the next commit stores what the failed one held.
    await page.evaluate(() => { window.cauldronFailPuts = true; });
    await buy();
    await waitFor('the failed write to be told', () => page.evaluate(() => Module.cauldronPersistFailures > 0), 10000);
    await page.evaluate(() => { window.cauldronFailPuts = false; });
    await tap(page, 'Canvas/TopBar/Settings');
    await tap(page, settingsPanel + '/Mute');
    await tap(page, settingsPanel + '/Close');
    await waitFor('the notice to go once writes succeed', () => page.evaluate(() => getComputedStyle(document.getElementById('notice')).display === 'none'), 10000);
    await settled(page);
    await open(page, url);
    await expectText(page, 'Canvas/TopBar/Coins/Amount', '460');
    await expectText(page, ingredients + '/Toad Eye/Count', '2');
  });
}

// Held sideways, the phone is asked to be turned, and the game waits; upright, it plays on.
async function landscape(browser, base, problems) {
  await inContext(browser, 'landscape', problems, async (context) => {
    const page = await context.newPage();
    await open(page, base + '/?skip-tutorial&ads=off&seed=1&data=landscape');
    await page.setViewportSize({ width: 740, height: 360 });
    await sleep(300);
    const turned = await page.evaluate(() => {
      const t = document.getElementById('turn');
      return { shown: getComputedStyle(t).display !== 'none', text: t.textContent, frames: Module.cauldronFrames.count };
    });
    if (!turned.shown || !turned.text.includes('Turn your phone upright')) problems.push('landscape: no word to turn the phone (' + JSON.stringify(turned) + ')');
    await page.screenshot({ path: path.join(outDir, 'landscape.png') });
    await sleep(500);
    const still = await page.evaluate(() => Module.cauldronFrames.count);
    if (still !== turned.frames) problems.push('landscape: the game ran ' + (still - turned.frames) + ' frames while turned away');
    await page.setViewportSize(kViewport);
    await sleep(500);
    const back = await page.evaluate(() => ({ shown: getComputedStyle(document.getElementById('turn')).display !== 'none', frames: Module.cauldronFrames.count }));
    if (back.shown || back.frames <= still) problems.push('landscape: upright again the game does not play on (' + JSON.stringify(back) + ')');
    const box = await canvasBox(page);
    if (Math.abs(box.w - kViewport.width) > 0.5) problems.push('landscape: upright again the canvas is ' + JSON.stringify(box));
    await tap(page, 'Canvas/Menu/Shop');
  });
}

// The page's fullscreen switch asks at once, from the tap, and the switch reads what the
// browser did; a reload starts in the tab, the switch off, the picture where it was.
async function fullscreen(browser, base, problems) {
  await inContext(browser, 'fullscreen', problems, async (context) => {
    const page = await context.newPage();
    const url = base + '/?skip-tutorial&ads=off&seed=1&data=fullscreen';
    await open(page, url);
    const before = await canvasBox(page);
    await tap(page, 'Canvas/TopBar/Settings');
    await tap(page, settingsPanel + '/Fullscreen');
    await waitFor('the page to be fullscreen', () => page.evaluate(() => !!document.fullscreenElement), 5000);
    await expectText(page, settingsPanel + '/Fullscreen/Label', 'Fullscreen: on');
    // Left through the browser (its Escape, a swipe): the switch follows.
    await page.evaluate(() => document.exitFullscreen());
    await expectText(page, settingsPanel + '/Fullscreen/Label', 'Fullscreen: off');
    await tap(page, settingsPanel + '/Fullscreen');
    await waitFor('the page to be fullscreen again', () => page.evaluate(() => !!document.fullscreenElement), 5000);
    await settled(page);
    await open(page, url);
    const after = await canvasBox(page);
    if (JSON.stringify(after) !== JSON.stringify(before)) problems.push('fullscreen: after a reload the canvas is at ' + JSON.stringify(after) + ', not ' + JSON.stringify(before));
    await tap(page, 'Canvas/TopBar/Settings');
    await expectText(page, settingsPanel + '/Fullscreen/Label', 'Fullscreen: off');
    if (await page.evaluate(() => !!document.fullscreenElement)) problems.push('fullscreen: the reloaded page went fullscreen by itself');
  });
}

// Two tabs on one workshop: the second says so and writes nothing while the first plays on;
// once the first is gone (here it crashes), the second opens the workshop as the first left it.
async function twoTabs(browser, base, problems) {
  await inContext(browser, 'two-tabs', problems, async (context) => {
    const url = base + '/?skip-tutorial&ads=off&seed=1&data=two-tabs';
    const first = await context.newPage();
    await open(first, url);
    await settled(first);
    const second = await context.newPage();
    await second.goto(url);
    await waitFor('the second tab to say the workshop is open elsewhere', () => second.evaluate(() => window.cauldronStatus && window.cauldronStatus.startsWith('busy')), 30000);
    const said = await second.evaluate(() => document.getElementById('message').textContent);
    if (!said.includes('This workshop is already open in another tab.')) problems.push('two tabs: the second tab says ' + JSON.stringify(said));
    await first.bringToFront();
    await tap(first, 'Canvas/Menu/Shop');
    await tap(first, shop + '/List/Content/Toad Eye/Button');
    await tap(first, shop + '/Detail/Buttons/Buy');
    await expectText(first, 'Canvas/TopBar/Coins/Amount', '480');
    await settled(first);
    const idle = await second.evaluate(() => ({ started: window.cauldronFirstFrameAt !== undefined, writes: Module.cauldronPersisted || 0, dir: (() => { try { return FS.readdir(Module.cauldronDataDir).length; } catch (e) { return -1; } })() }));
    if (idle.started || idle.writes) problems.push('two tabs: the second tab played or wrote while the first held the workshop (' + JSON.stringify(idle) + ')');
    // A crashed tab's lock goes with it.
    const cdp = await context.newCDPSession(first);
    // The answer never comes from a tab that crashed.
    cdp.send('Page.crash').catch(() => {});
    await waitFor('the second tab to open the workshop', () => second.evaluate(() => window.cauldronFirstFrameAt !== undefined), 30000);
    await expectText(second, 'Canvas/TopBar/Coins/Amount', '480');
  });
}

// A scenario without a store of its own plays on a scratch store that leaves nothing behind;
// a store named wrongly is refused, never swapped for the player's.
async function scratchAndBadNames(browser, base, problems) {
  await inContext(browser, 'stores', problems, async (context) => {
    const page = await context.newPage();
    await page.goto(base + '/?data=..%2Fmain');
    await waitFor('a wrong store name to be refused', () => page.evaluate(() => window.cauldronStatus && window.cauldronStatus.startsWith('failed')), 10000);
    const refused = await page.evaluate(() => ({ status: window.cauldronStatus, text: document.getElementById('message').textContent }));
    if (refused.status !== 'failed: invalid data name' || !refused.text.includes('cannot be')) problems.push('a wrong store name: ' + JSON.stringify(refused));
    const left = await databases(page);
    if (left.length) problems.push('a wrong store name left databases behind: ' + left.join(', '));
  });
}

// A desktop scenario through ?script=: its expect lines are the checks, the page's title says
// how it ended; it plays on a scratch store, so the browser keeps no database of it.
async function scenario(browser, base, script, problems) {
  await inContext(browser, 'script ' + script, problems, async (context) => {
    const page = await context.newPage();
    const lines = [];
    page.on('console', (m) => lines.push(m.text()));
    const name = script.replace(/^tests\//, '');
    await page.goto(base + '/?skip-tutorial&seed=1&script=' + encodeURIComponent('tests/' + name));
    const status = await waitFor('the script to end', () => page.evaluate(() => {
      const s = window.cauldronStatus;
      return s === 'done' || (s && s.startsWith('failed')) ? s : null;
    }), 180000);
    if (status !== 'done') problems.push(script + ' in the browser: ' + status + '\n    ' + lines.slice(-8).join('\n    '));
    const left = await databases(page);
    if (left.length) problems.push(script + ' left databases behind: ' + left.join(', '));
  });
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
    const wanted = (name) => (only ? only.has(name) : !scriptsOnly);
    // The desktop's shots are made meanwhile, one run a size.
    const shots = new Map();
    if (wanted('screens')) {
      if (!game) console.log('browser test: no desktop game given (--game): the screens are not compared with its screenshots');
      for (const phone of kPhones) {
        const s = backingSize(phone);
        const key = s.w + 'x' + s.h;
        if (game && !shots.has(key)) shots.set(key, desktopShots(s).catch((e) => { problems.push(e.message); return null; }));
      }
    }
    // Three lanes at once (the long first game, the scenarios, the short cases), then the
    // phones two at a time: the page's frames are cheap beside the waits for real time.
    await Promise.all([
      (async () => {
        if (wanted('first-game')) await firstGame(browser, base, figures, problems);
      })(),
      (async () => {
        if (!only || only.has('scripts')) for (const s of scripts) await scenario(browser, base, s, problems);
      })(),
      (async () => {
        if (wanted('back')) await backGesture(browser, base, problems);
        if (wanted('no-indexeddb')) await withoutIndexedDb(browser, base, problems);
        if (wanted('failing-put')) await failingPut(browser, base, problems);
        if (wanted('landscape')) await landscape(browser, base, problems);
        if (wanted('fullscreen')) await fullscreen(browser, base, problems);
        if (wanted('two-tabs')) await twoTabs(browser, base, problems);
        if (wanted('stores')) await scratchAndBadNames(browser, base, problems);
      })(),
    ]);
    if (wanted('screens')) {
      for (let i = 0; i < kPhones.length; i += 2) {
        await Promise.all(kPhones.slice(i, i + 2).map(async (phone) => {
          const s = backingSize(phone);
          const dir = shots.has(s.w + 'x' + s.h) ? await shots.get(s.w + 'x' + s.h) : null;
          await phoneScreens(browser, base, phone, dir, figures, problems);
        }));
      }
    }
  } catch (e) {
    problems.push(String(e && e.stack || e));
  } finally {
    await browser.close();
    server.close();
  }
  fs.writeFileSync(path.join(outDir, 'figures.json'), JSON.stringify(figures, null, 2) + '\n');
  if (figures.firstFrameMs !== undefined) console.log('browser test: first frame ' + Math.round(figures.firstFrameMs) + ' ms after navigation (' +
    Math.round(figures.reloadFirstFrameMs) + ' ms on the reload), busiest frame ' +
    (figures.busiestFrameMs || 0).toFixed(1) + ' ms of ' + figures.frames + ', mean ' + (figures.meanFrameMs || 0).toFixed(2) + ' ms; screenshots in ' + outDir);
  if (problems.length) {
    for (const p of problems) console.error('browser test: ' + p);
    process.exit(1);
  }
  console.log('browser test: passed');
}

main().catch((e) => fail(String(e && e.stack || e)));
