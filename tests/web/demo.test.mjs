// The demo: the start card left untouched plays the autopilot's game under DEMO; a key, a
// pad's button or a tap ends it and starts a game of the player's own; nothing of the demo
// is kept.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { giveUpWithQ, openPage, useBrowser } from './harness.mjs';
import { fakePad } from './suite.mjs';

const it = useBrowser('seaward-demo-');


const kEnders = [
  ['a key', (p) => p.keyboard.press('x'), {}],
  ['a pad button', async (p) => {
    await p.evaluate(() => { window.fakePad.buttons[0].pressed = true; });
    await p.waitForFunction(() => !Seaward.inDemo, { timeout: 10000 });
    await p.evaluate(() => { window.fakePad.buttons[0].pressed = false; });
  }, {}],
  ['a tap', (p) => p.tap('#view'), { hasTouch: true, isMobile: true }],
];

test('the untouched start card plays the demo until any input starts a game', { timeout: 120000 }, async () => {
  for (const [name, end, viewport] of kEnders) {
    const planted = '"KEEPER"\r\n 700 \r\n\x1a';
    const { page: p, errors } = await openPage(it.chromium.browser, `${it.server.origin}/index.html?speed=4`,
      planted, viewport, { before: [fakePad, () => { window.seawardDemoAfterMillis = 300; }] });
    await p.waitForFunction(() => Seaward.inDemo && Seaward.live && Seaward.live.keyReads > 40,
      { timeout: 30000 });
    // The autopilot sails: the ship moves with no one at the keys.
    const a = await p.evaluate(() => Seaward.live);
    await p.waitForFunction((x) => Seaward.live.shipX !== x, { timeout: 10000 }, a.shipX);
    await end(p);
    await p.waitForFunction(() => !Seaward.inDemo && Seaward.started, { timeout: 20000 });
    // Once the demo has ended its game reports no more: what comes is the player's game.
    await p.evaluate(() => { Seaward.live = undefined; });
    await p.waitForFunction(() => Seaward.live && Seaward.live.keyReads > 5, { timeout: 20000 });
    // A fresh game: the first section, five ships, nothing typed by what ended the demo.
    const live = await p.evaluate(() => Seaward.live);
    assert.equal(live.section, 13, name);
    assert.equal(live.shipsLeft, 5, name);
    const stored = await p.evaluate(() => Object.keys(localStorage).filter((k) => k.startsWith('seaward/'))
      .map((k) => [k, localStorage.getItem(k)]));
    assert.deepEqual(stored, [['seaward/DATA.TXT', planted]], name);
    assert.deepEqual(errors, [], name);
    await giveUpWithQ(p, name);
    await p.waitForFunction(() => window.seawardRuns === 1, { timeout: 20000 });
    const typed = (await p.evaluate(() => Seaward.lastKeys)).split('\n').filter((l) => /^\d/.test(l));
    // What ended the demo never reached the game (which may have sunk its ships before Q).
    assert.deepEqual(typed.map((l) => l.split(' ').slice(1).join(' ')).filter((k) => k !== 'Q'), [], name);
    await p.close();
  }
});

test('a demo that plays its game to the end leaves the player\'s files as they were', { timeout: 120000 }, async () => {
  const planted = '"KEEPER"\r\n 700 \r\n\x1a';
  const { page: p, errors } = await openPage(it.chromium.browser, `${it.server.origin}/index.html?speed=8`,
    planted, {}, { before: () => { window.seawardDemoAfterMillis = 300; } });
  // One whole campaign, then the next demo game begins.
  await p.waitForFunction(() => Seaward.inDemo && Seaward.live?.keyReads > 1000, { timeout: 60000 });
  await p.waitForFunction(() => Seaward.live.keyReads < 100, { timeout: 60000 });
  // What the player's game will read.
  const files = await p.evaluate(() => ['DATA.TXT', 'CHK.GME', 'SCORES.TXT'].map((name) => {
    try {
      return new TextDecoder('latin1').decode(Module.FS.readFile('/data/' + name));
    } catch (e) {
      return null;
    }
  }));
  assert.deepEqual(files, [planted, null, null]);
  assert.deepEqual(errors, []);
  await p.close();
});
