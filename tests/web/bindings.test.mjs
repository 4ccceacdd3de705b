// The game's keys bound in the page's keys panel: a rebound key types its action's character,
// so the same presses on other keys play the same game; a key another action or the page
// takes is refused and the binding stays; the help shows the keys as bound.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { openPage, pressShifted, useBrowser } from './harness.mjs';

const { server, chromium } = useBrowser('seaward-bindings-');

const kRebound = { left: 'a', right: 'd', up: 'w', down: 'x', stop: 'k', fire: 'j', 'give-up': 'z' };
// One press per action, in this order, as [key, shift] on the default keys and on kRebound.
const kOrder = ['left', 'fire', 'stop', 'right', 'up', 'stop', 'down', 'fire', 'give-up'];
const kDefault = { left: ['4'], right: ['6'], up: ['8'], down: ['2'], stop: ['S', true], fire: ['Space'],
  'give-up': ['Q', true] };

async function opened() {
  const { page, errors } = await openPage(chromium.browser, `${server.origin}/index.html?speed=4`,
    '"KEYS"\r\n\x1a');
  await page.waitForFunction(() => window.seawardFirstPictureMillis !== undefined, { timeout: 30000 });
  return { page, errors };
}
const reads = (p) => p.evaluate(() => Seaward.live?.keyReads ?? 0);
async function pass(p, n = 3) {
  const from = await reads(p);
  await p.waitForFunction((k) => (Seaward.live?.keyReads ?? 0) >= k, { timeout: 30000 }, from + n);
}
// A key typed while the game builds a screen is lost (the keyboard is held off meanwhile), and
// a loaded machine moves those moments: each press waits for the keyboard to take keys.
async function press(p, key, shift = false) {
  await p.waitForFunction(() => Seaward.live?.keyboardHeld !== 1, { timeout: 30000, polling: 'raf' });
  await (shift ? pressShifted(p, key) : p.keyboard.press(key));
}
async function bind(p, action, key) {
  await p.click(`#keys-table button[data-action="${action}"]`);
  await p.keyboard.press(key);
  return p.$eval(`#keys-table button[data-action="${action}"]`, (b) => b.textContent);
}
// What reached the game, reading numbers left out: presses at other moments shift the readings.
async function played(p, keyOf, extra = []) {
  await press(p, 'Enter');
  await pass(p);
  for (const action of kOrder) {
    for (const k of extra) await press(p, k);
    await press(p, ...keyOf(action));
    if (action !== 'give-up') await pass(p);
  }
  await p.waitForFunction(() => !document.getElementById('result').hidden, { timeout: 30000 });
  return (await p.evaluate(() => Seaward.lastKeys)).split('\n').filter((l) => /^\d/.test(l))
    .map((l) => l.split(' ').slice(1).join(' '));
}

test('rebound keys play the game the default keys play, and clashes are refused', { timeout: 120000 }, async () => {
  const standard = await opened();
  const typedByDefaults = await played(standard.page, (a) => kDefault[a]);
  assert.deepEqual(standard.errors, []);
  await standard.page.close();
  assert.equal(typedByDefaults.at(-1), 'Q');

  const { page: p, errors } = await opened();
  await p.click('#keys');
  assert.equal(await p.$eval('#keys-panel', (e) => e.hidden), false);
  for (const [action, key] of Object.entries(kRebound)) assert.equal(await bind(p, action, key), key.toUpperCase());
  // Another action's key, a page key, an arrow: each refused with a notice, the key kept.
  for (const [action, key, why] of [['fire', 'a', /A is the key of left; fire stays on J/],
    ['stop', 'm', /M is the page's sound key; stop stays on K/], ['up', 'ArrowLeft', /steering/]]) {
    const kept = await p.$eval(`#keys-table button[data-action="${action}"]`, (b) => b.textContent);
    assert.equal(await bind(p, action, key), kept, `${action} on ${key}`);
    assert.match(await p.$eval('#hint', (e) => e.textContent), why);
    assert.equal(await p.$eval('#hint', (e) => e.hidden), false);
  }
  // Esc while choosing leaves the key as it was.
  assert.equal(await bind(p, 'left', 'Escape'), 'A');
  const help = await p.$$eval('#help dt.bound', (l) => l.map((e) => e.textContent));
  assert.deepEqual(help, ['A', 'D', 'W', 'X', 'K', 'J', 'Z']);
  await p.click('#keys-close');
  // The old keys of the rebound actions now type nothing.
  const typedRebound = await played(p, (a) => [kRebound[a]], ['4', 'Space']);
  assert.deepEqual(typedRebound, typedByDefaults);
  assert.equal(await p.evaluate(() => localStorage.getItem('seaward/key.give-up')), 'Z');
  assert.deepEqual(errors, []);
  await p.close();
});

// The start card's text read off the canvas, cell by cell, by the glyphs the default card
// shows at known places: its key column (x 16) and its action column (x 104), from y 52,
// one row of 8 pixels a line.
const kCardKeys = ['4 6', '8 2', 'arrows', 'space', 'S', 'Q', 'joystick', 'Shift or Caps Lock makes S and Q', '',
  'Esc P', 'F', 'M', 'H'];
const kCardActions = ['sail left / right', 'up / down', 'steer like 4 6 8 2', 'fire a torpedo',
  'stop / restart the ship', 'give up the game', 'steer, A fire, B stop'];
const cells = (p, x, y, n) => p.evaluate((x0, y0, count) => {
  const data = document.getElementById('screen').getContext('2d').getImageData(0, 0, 320, 200).data;
  const out = [];
  for (let k = 0; k < count; ++k) {
    let bits = '';
    for (let y = y0; y < y0 + 8; ++y) {
      for (let x = x0 + 8 * k; x < x0 + 8 * k + 8; ++x) bits += data[(y * 320 + x) * 4 + 1] > 0 ? '1' : '0';
    }
    out.push(bits);
  }
  return out;
}, x, y, n);
async function glyphs(p) {
  const known = new Map();
  for (const [x, texts] of [[16, kCardKeys], [104, kCardActions]]) {
    for (const [i, text] of texts.entries()) {
      const seen = await cells(p, x, 52 + 8 * i, text.length);
      for (const [k, ch] of [...text].entries()) known.set(seen[k], ch);
    }
  }
  return known;
}
async function cardKeys(p, known) {
  const rows = [];
  for (let i = 0; i < kCardKeys.length; ++i) {
    const seen = await cells(p, 16, 52 + 8 * i, i === 7 ? 32 : 10);
    rows.push(seen.map((c) => known.get(c) ?? '?').join('').trimEnd());
  }
  return rows;
}

test('the start card shows the keys as bound, bound now or before the page opened', { timeout: 60000 }, async () => {
  const { page: p, errors } = await opened();
  const known = await glyphs(p);
  assert.deepEqual(await cardKeys(p, known), kCardKeys, 'the default card as it stands');
  await p.click('#keys');
  for (const [action, key] of [['fire', 'a'], ['give-up', 'b'], ['left', 'e']]) assert.equal(await bind(p, action, key), key.toUpperCase());
  await p.click('#keys-close');
  const bound = ['E 6', '8 2', 'arrows', 'A', 'S', 'B', 'joystick', 'Shift or Caps Lock makes S', '', 'Esc P', 'F', 'M', 'H'];
  // Until the E of left stands at the card's first key cell.
  const e = [...known].find(([, ch]) => ch === 'E')[0];
  await p.waitForFunction((bits) => {
    const data = document.getElementById('screen').getContext('2d').getImageData(16, 52, 8, 8).data;
    let seen = '';
    for (let i = 0; i < 64; ++i) seen += data[i * 4 + 1] > 0 ? '1' : '0';
    return seen === bits;
  }, { timeout: 10000 }, e);
  assert.deepEqual(await cardKeys(p, known), bound, 'the card drawn anew as the panel binds');
  await p.reload({ waitUntil: 'load' });
  await p.waitForFunction(() => window.seawardFirstPictureMillis !== undefined, { timeout: 30000 });
  assert.deepEqual(await cardKeys(p, known), bound, 'the kept bindings on the first card');
  assert.deepEqual(await p.$$eval('#help dt.bound', (l) => l.map((e) => e.textContent)), ['E', '6', '8', '2', 'S', 'A', 'B']);
  assert.deepEqual(errors, []);
  await p.close();
});
