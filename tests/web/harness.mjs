// What the browser tests share: the page served on 127.0.0.1, headless Chromium from the
// system, the golden campaign and the native game to compare with.
import { createServer } from 'node:http';
import { mkdtempSync, writeFileSync } from 'node:fs';
import { cp, readFile, mkdtemp, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import assert from 'node:assert/strict';
import { after, before } from 'node:test';
import puppeteer from 'puppeteer-core';

export const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
export const site = process.env.SEAWARD_WEB_SITE ?? path.join(root, 'build/web');
export const goldenRuns = path.join(root, 'tests/data/golden');
export const golden = path.join(goldenRuns, 'campaign-1');
// The golden runs were made with assets of their own, which the game's look has left behind.
export const goldenAssets = path.join(root, 'tests/data/golden-assets');
export const nativeGame = process.env.SEAWARD_BIN ?? path.join(root, 'build/release/seaward');

// A copy of the site whose packed data holds the golden runs' assets in place of the game's,
// file for file at the places the loader's table in seaward.js gives; in dir when given.
export async function siteOnGoldenAssets(dir = null) {
  dir ??= await mkdtemp(path.join(tmpdir(), 'seaward-golden-site-'));
  await cp(site, dir, { recursive: true });
  // Both builds of the game, the JSPI one and seaward-asyncify, carry the data.
  for (const game of ['seaward', 'seaward-asyncify']) {
    const loader = await readFile(path.join(site, `${game}.js`), 'utf8');
    const table = JSON.parse(loader.match(/"files":(\[[^\]]*\])/)[1]);
    const data = await readFile(path.join(site, `${game}.data`));
    for (const { filename, start, end } of table) {
      const bytes = await readFile(path.join(goldenAssets, path.basename(filename)));
      if (bytes.length !== end - start) throw new Error(`${filename} changed its size`);
      bytes.copy(data, start);
    }
    await writeFile(path.join(dir, `${game}.data`), data);
  }
  return dir;
}

const kTypes = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript',
  '.mjs': 'text/javascript',
  '.css': 'text/css',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.txt': 'text/plain; charset=utf-8',
  '.keys': 'text/plain; charset=utf-8',
  '.webmanifest': 'application/manifest+json',
  '.svg': 'image/svg+xml',
  '.png': 'image/png',
};

// The site at /, the golden campaign at /golden/ and any extra [prefix, folder] pairs;
// nothing outside those folders. routes: paths answered by a handler of their own (a
// redirect, say); port: the TCP number to listen on, so that a second server answers on the
// same origin.
export async function serve(extra = [], { routes = {}, port = 0 } = {}) {
  const folders = [...extra, ['/golden/', golden], ['/', site]];
  const server = createServer(async (req, res) => {
    const url = new URL(req.url, 'http://127.0.0.1');
    if (routes[url.pathname]) {
      routes[url.pathname](req, res);
      return;
    }
    let file = null;
    for (const [prefix, dir] of folders) {
      if (!url.pathname.startsWith(prefix)) continue;
      const rel = decodeURIComponent(url.pathname.slice(prefix.length)) || 'index.html';
      const full = path.resolve(dir, rel);
      if (full.startsWith(dir + path.sep)) file = full;
      break;
    }
    try {
      if (!file) throw new Error('outside');
      const body = await readFile(file);
      res.writeHead(200, { 'Content-Type': kTypes[path.extname(file)] ?? 'application/octet-stream' });
      res.end(body);
    } catch {
      res.writeHead(404);
      res.end();
    }
  });
  const sockets = new Set();
  server.on('connection', (s) => {
    sockets.add(s);
    s.on('close', () => sockets.delete(s));
  });
  await new Promise((resolve) => server.listen(port, '127.0.0.1', resolve));
  const address = server.address();
  return {
    origin: `http://127.0.0.1:${address.port}`,
    port: address.port,
    // Kept-alive connections too, so that the page finds no server at all.
    close: () => new Promise((r) => {
      server.close(r);
      for (const s of sockets) s.destroy();
    }),
  };
}

// Debian's Chromium, headless, in a profile of its own that is thrown away afterwards.
export async function launch() {
  const profile = await mkdtemp(path.join(tmpdir(), 'seaward-chromium-'));
  const args = [
    '--headless',
    '--disable-gpu',
    '--disable-quic',
    '--no-first-run',
    '--disable-background-networking',
    '--disable-component-update',
    '--disable-sync',
    '--autoplay-policy=no-user-gesture-required',
    `--user-data-dir=${profile}`,
  ];
  // The sandbox needs user namespaces that root in a container does not get.
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({
    executablePath: process.env.SEAWARD_CHROMIUM ?? '/usr/bin/chromium',
    headless: true,
    args,
    timeout: 60000,
  });
  return {
    browser,
    close: async () => {
      await browser.close();
      await rm(profile, { recursive: true, force: true });
    },
  };
}

// What a browser test file sets up from before its first test to after its last, all of it
// closed and removed afterwards: a scratch folder of its own named from prefix, holding
// files (name: contents) at once; with goldenSite, the site on the golden runs' assets in its
// site/ (siteOnGoldenAssets); the server serve(it) starts, serve() when not given, none for
// null; one headless Chromium; then ready(it), what else the file's tests need. server and
// chromium are filled in before the first test, so a file may take them apart at once:
//   const { server, chromium, scratch } = useBrowser('seaward-replay-');
// The file's own set-up goes in ready: node runs a file's top-level before hooks at once,
// each without waiting for the one before.
export function useBrowser(prefix = 'seaward-web-', { files = {}, goldenSite = false, serve: start, ready } = {}) {
  const it = { server: null, chromium: {}, scratch: mkdtempSync(path.join(tmpdir(), prefix)) };
  for (const [name, contents] of Object.entries(files)) writeFileSync(path.join(it.scratch, name), contents);
  if (goldenSite) it.site = path.join(it.scratch, 'site');
  if (start !== null) it.server = {};
  before(async () => {
    if (goldenSite) await siteOnGoldenAssets(it.site);
    if (it.server) Object.assign(it.server, await (start ?? (() => serve()))(it));
    Object.assign(it.chromium, await launch());
    await ready?.(it);
  });
  after(async () => {
    await it.chromium.close?.();
    await it.server?.close?.();
    await rm(it.scratch, { recursive: true, force: true });
  });
  return it;
}

// A page whose DATA.TXT is set before the game starts: in the browser's storage, and as the
// storage the test hook gives its runs; null: a visitor who has none yet. options.stored
// plants files in the browser's storage alone; options.before runs in the page before its
// own script (window.seawardDemoAfterMillis and the like), a function or a list of them.
export async function openPage(browser, url, dataText = null, viewport = {}, options = {}) {
  const page = await browser.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(String(e)));
  page.on('console', (m) => {
    if (m.type() === 'error') errors.push(m.text());
  });
  await page.evaluateOnNewDocument(() => {
    document.addEventListener('securitypolicyviolation', (e) => {
      console.error(`policy violation: ${e.violatedDirective} ${e.blockedURI}`);
    });
  });
  const stored = options.stored ?? (dataText === null ? {} : { 'DATA.TXT': dataText });
  // Once for the page, not again when it reloads.
  await page.evaluateOnNewDocument((text, files) => {
    window.seawardTestStorage = text === null ? {} : { 'DATA.TXT': text };
    if (location.protocol === 'about:') return; // the blank page before the first load
    if (sessionStorage.getItem('seaward-test-primed')) return;
    for (const key of Object.keys(localStorage)) if (key.startsWith('seaward/')) localStorage.removeItem(key);
    for (const [name, value] of Object.entries(files)) localStorage.setItem('seaward/' + name, value);
    sessionStorage.setItem('seaward-test-primed', '1');
  }, dataText, stored);
  for (const run of [options.before ?? []].flat()) {
    await page.evaluateOnNewDocument(run, ...(options.beforeArgs ?? []));
  }
  await page.setViewport({ width: 800, height: 600, ...viewport });
  await page.goto(url, { waitUntil: 'load' });
  return { page, errors };
}

// What the page keeps of a file: in the browser's storage, or in the test run's own.
export const kept = (page, name, where = 'run') => page.evaluate((n, w) => (w === 'run'
  ? Seaward.store.get(n) : localStorage.getItem('seaward/' + n)), name, where);

export const latin1 = (buffer) => Buffer.from(buffer).toString('latin1');

// The 16 KB page back from the 320x200 canvas, where colour 0 shows black.
export async function pageFromCanvas(page) {
  const rgba = await page.evaluate(() => {
    const c = document.getElementById('screen');
    const data = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
    return { width: c.width, height: c.height, bytes: Array.from(data) };
  });
  if (rgba.width !== 320 || rgba.height !== 200) throw new Error(`canvas ${rgba.width}x${rgba.height}`);
  const colours = new Map([['0,0,0', 0], ['85,255,255', 1], ['255,85,255', 2], ['255,255,255', 3]]);
  const out = Buffer.alloc(16384);
  for (let y = 0; y < 200; ++y) {
    const row = (y & 1) * 8192 + (y >> 1) * 80;
    for (let x = 0; x < 320; ++x) {
      const i = (y * 320 + x) * 4;
      const key = `${rgba.bytes[i]},${rgba.bytes[i + 1]},${rgba.bytes[i + 2]}`;
      const c = colours.get(key);
      if (c === undefined) throw new Error(`colour ${key} at (${x}, ${y}) is none of the four`);
      out[row + (x >> 2)] |= c << (6 - 2 * (x & 3));
    }
  }
  return out;
}

// The page's bytes of pixel rows from..to-1.
export function pageRows(pageBytes, from, to) {
  const parts = [];
  for (let y = from; y < to; ++y) {
    const row = (y & 1) * 8192 + (y >> 1) * 80;
    parts.push(pageBytes.subarray(row, row + 80));
  }
  return Buffer.concat(parts);
}

// A key typed with Shift held: the game's capitals (Q gives up, S stops the ship).
export async function pressShifted(p, key) {
  await p.keyboard.down('Shift');
  await p.keyboard.press(key);
  await p.keyboard.up('Shift');
}

// Shift+Q gives the game up, typed again while the game reads on: a key typed while the
// game holds its keyboard off is lost, as on the PC. Once the game is over, Q must have ended
// it at its last reading, unless it had ended by itself (its last ship sunk) first.
const kQHandedOverIn = 4;
export async function giveUpWithQ(p, what = 'the game') {
  const runs = await p.evaluate(() => window.seawardRuns ?? 0);
  const over = () => p.evaluate((n) => (window.seawardRuns ?? 0) > n, runs);
  let typedAt = 0;
  for (let tries = 0; tries < 5; ++tries) {
    await pressShifted(p, 'Q');
    typedAt = await p.evaluate(() => Seaward.live?.keyReads ?? 0);
    // The page hands a key over at the next reading or two.
    await p.waitForFunction((n, k) => (window.seawardRuns ?? 0) > n || (Seaward.live?.keyReads ?? 0) >= k,
      { timeout: 20000 }, runs, typedAt + kQHandedOverIn);
    if (await over()) break;
  }
  await p.waitForFunction((n) => (window.seawardRuns ?? 0) > n, { timeout: 20000 }, runs);
  const { keys, reads } = await p.evaluate(() => ({ keys: Seaward.lastKeys ?? '',
    reads: JSON.parse(window.seawardResult).keyReads }));
  const last = keys.split('\n').filter((l) => /^\d/.test(l)).at(-1);
  if (last === `${reads} Q`) return;
  assert.ok(reads <= typedAt + kQHandedOverIn,
    `${what}: Q typed by reading ${typedAt} did not end it (it ended at ${reads}, last typed: ${last})`);
}

// Waits until the game has taken n more keyboard readings.
export const later = (p, n) => p.evaluate(() => Seaward.live?.keyReads ?? 0).then((from) =>
  p.waitForFunction((k) => (Seaward.live?.keyReads ?? 0) >= k, { timeout: 20000 }, from + n));
