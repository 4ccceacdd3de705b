// The page's checks on a key script from outside, at the edges of what they let through: a
// script or replay of exactly the largest size plays and one byte more is refused, whether
// the server gives its length or not; every byte of plain text passes and every other is
// named; a saved replay's name gives the date and time it was saved.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { serve, useBrowser } from './harness.mjs';

const kMB = 1024 * 1024;
// Comment lines up to n bytes, then a game that ends.
function scriptOf(n) {
  const tail = '30 4\n60 Q\n';
  const line = '#'.repeat(1023) + '\n';
  const body = line.repeat(Math.floor((n - tail.length) / line.length));
  const rest = n - tail.length - body.length;
  return Buffer.from(body + (rest > 0 ? '#'.repeat(rest - 1) + '\n' : '') + tail, 'latin1');
}

let page;
useBrowser('seaward-script-edges-', { serve: () => {
  const scripts = {};
  for (const [name, n] of [['8mb', 8 * kMB], ['8mb-and-1', 8 * kMB + 1]]) {
    const bytes = scriptOf(n);
    assert.equal(bytes.length, n);
    // Given whole, with its length; and in pieces of unknown length.
    scripts[`/sized/${name}.keys`] = (req, res) => {
      res.writeHead(200, { 'Content-Type': 'text/plain', 'Content-Length': n });
      res.end(bytes);
    };
    scripts[`/chunked/${name}.keys`] = (req, res) => {
      res.writeHead(200, { 'Content-Type': 'text/plain' });
      for (let at = 0; at < n; at += 64 * 1024) res.write(bytes.subarray(at, at + 64 * 1024));
      res.end();
    };
  }
  scripts['/blank.html'] = (req, res) => {
    res.writeHead(200, { 'Content-Type': 'text/html' });
    res.end('<!doctype html><title>scripts</title>');
  };
  return serve([], { routes: scripts });
}, ready: async ({ server, chromium }) => {
  page = await chromium.browser.newPage();
  await page.goto(`${server.origin}/blank.html`);
} });

// What the page's own module makes of a script: its length, or the message it refuses it with.
const fetched = (url) => page.evaluate(async (u) => {
  const { fetchScript } = await import('/scripts.js');
  try {
    return (await fetchScript(u)).length;
  } catch (e) {
    return e.message;
  }
}, url);
const opened = (bytes) => page.evaluate(async (b) => {
  const { readReplayFile } = await import('/scripts.js');
  const given = typeof b === 'number' ? new Uint8Array(b).fill(0x23) : Uint8Array.from(b);
  try {
    return (await readReplayFile(new File([given], 'game.keys'))).length;
  } catch (e) {
    return e.message;
  }
}, bytes);

test('a key script of the largest size is fetched, one byte more is refused', { timeout: 60000 }, async () => {
  for (const how of ['sized', 'chunked']) {
    assert.equal(await fetched(`/${how}/8mb.keys`), 8 * kMB, how);
    assert.match(String(await fetched(`/${how}/8mb-and-1.keys`)), /larger than 8 MB/, how);
  }
});

test('a replay of the largest size opens, one byte more is refused', { timeout: 60000 }, async () => {
  assert.equal(await opened(4 * kMB), 4 * kMB);
  assert.match(String(await opened(4 * kMB + 1)), /The replay game\.keys is larger than 4 MB/);
});

test('every byte of plain text passes and any other is named with its line', { timeout: 60000 }, async () => {
  const text = [9, 10, 13, 32, 126];
  const printable = Array.from({ length: 95 }, (_, i) => 32 + i);
  assert.equal(await opened([...printable, ...text]), 100);
  for (const b of [0, 8, 11, 12, 27, 31, 127, 128, 160, 255]) {
    const message = String(await opened([0x31, 0x20, 0x34, 10, 0x31, b]));
    assert.match(message, new RegExp(`line 2 holds binary data \\(byte 0x${b.toString(16).padStart(2, '0')}\\)`), `byte ${b}`);
  }
});

test('a saved replay is named for the date and time it was saved', { timeout: 30000 }, async () => {
  const cases = [
    [[2026, 0, 5, 9, 3, 7], 'seaward-2026-01-05-090307.keys'],
    [[2026, 11, 31, 23, 59, 59], 'seaward-2026-12-31-235959.keys'],
    [[2027, 9, 10, 0, 0, 0], 'seaward-2027-10-10-000000.keys'],
  ];
  for (const [parts, name] of cases) {
    const made = await page.evaluate(async (p) => {
      const { replayFileName } = await import('/scripts.js');
      return replayFileName(new Date(...p));
    }, parts);
    assert.equal(made, name);
  }
});
