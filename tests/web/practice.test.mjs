// Practice in the page: the "practice" button starts one under PRACTICE; Backspace, the
// "back 5 s" button and a two-finger tap each go back; Q ends it; nothing is kept.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { later, openPage, pressShifted, useBrowser } from './harness.mjs';

const { server, chromium } = useBrowser('seaward-practice-');

const reads = (p) => p.evaluate(() => Seaward.live?.keyReads ?? 0);
// Plays on until well past five seconds, asks for a rewind and waits until the game stands
// earlier than it did.
async function goesBack(p, ask) {
  await later(p, 120);
  const before = await reads(p);
  await ask();
  await p.waitForFunction((b) => (Seaward.live?.keyReads ?? 0) < b - 20, { timeout: 20000 }, before);
}

test('practice in the page goes back by key, button and two fingers, and keeps nothing', { timeout: 120000 }, async () => {
  const planted = '"PRACTISER"\r\n\x1a';
  const { page: p, errors } = await openPage(chromium.browser, `${server.origin}/index.html?speed=4`, planted);
  await p.waitForFunction(() => window.seawardFirstPictureMillis !== undefined, { timeout: 30000 });
  await Promise.all([p.waitForNavigation(), p.click('#practice')]);
  await p.waitForFunction(() => (Seaward.live?.keyReads ?? 0) > 5, { timeout: 30000 });
  assert.equal(await p.evaluate(() => Seaward.request.practice), true);
  assert.match(await p.$eval('#mode', (e) => e.textContent), /^PRACTICE/);
  assert.equal(await p.$eval('#rewind', (e) => e.hidden), false);
  await p.keyboard.press('6');
  await goesBack(p, () => p.keyboard.press('Backspace'));
  await goesBack(p, () => p.click('#rewind'));
  const cdp = await p.target().createCDPSession();
  await goesBack(p, async () => {
    const points = [{ x: 200, y: 200 }, { x: 260, y: 200 }];
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: points });
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  });
  await pressShifted(p, 'Q');
  await p.waitForFunction(() => window.seawardRuns === 1, { timeout: 30000 });
  assert.equal(await p.$eval('#result-title', (e) => e.textContent), 'Practice over');
  const state = JSON.parse(await p.evaluate(() => window.seawardResult));
  assert.equal(state.message, 'practice ended');
  assert.equal(state.shipsLeft, 5);
  const stored = await p.evaluate(() => Object.keys(localStorage).filter((k) => k.startsWith('seaward/'))
    .map((k) => [k, localStorage.getItem(k)]));
  assert.deepEqual(stored, [['seaward/DATA.TXT', planted]]);
  assert.deepEqual(errors, []);
  await p.close();
});

// The choice beside the button starts a practice where the headless --section N / --cavern would.
test('practice starts at the chosen section or the cavern', { timeout: 60000 }, async () => {
  const { page: p, errors } = await openPage(chromium.browser, `${server.origin}/index.html?speed=4`,
    '"PRACTISER"\r\n\x1a');
  await p.waitForFunction(() => window.seawardFirstPictureMillis !== undefined, { timeout: 30000 });
  assert.deepEqual(await p.$$eval('#practice-from option', (l) => l.map((o) => `${o.value}:${o.textContent}`)),
    [':the start', ...Array.from({ length: 13 }, (_, i) => `${i + 1}:section ${i + 1}`), 'cavern:the cavern']);
  const seen = {};
  for (const from of ['1', '7', 'cavern', '']) {
    await p.select('#practice-from', from);
    await Promise.all([p.waitForNavigation(), p.click('#practice')]);
    await p.waitForFunction(() => (Seaward.live?.keyReads ?? 0) > 5, { timeout: 30000 });
    seen[from] = await p.evaluate(() => ({ ...Seaward.live, kept: document.getElementById('practice-from').value }));
  }
  assert.equal(seen['1'].section, 1);
  assert.equal(seen['7'].section, 7);
  // Off the respawn spot: the cavern's dive spot, where the first pass goes down.
  assert.equal(seen.cavern.section, 13);
  assert.ok(seen.cavern.shipY > 100, JSON.stringify(seen.cavern));
  assert.equal(seen[''].section, 13, 'the game\'s own start');
  assert.ok(seen[''].shipY < 100);
  for (const from of Object.keys(seen)) assert.equal(seen[from].kept, from, 'the choice stays shown');
  assert.deepEqual(errors, []);
  await p.close();
});
