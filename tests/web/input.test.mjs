// Every input in every state: the keyboard, a gamepad and the touch pad each answer the
// start card, pause and go on, give up the game, answer the result screen and play again;
// the window losing focus pauses; the page's own keys never reach the game.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { openPage } from './harness.mjs';
import { fakePad, withBrowser } from './suite.mjs';

const it = withBrowser();

// A gamepad the page finds through navigator.getGamepads, whose buttons the test presses.
const frames = (p) => p.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
async function padButton(p, i) {
  await p.evaluate((k) => { window.fakePad.buttons[k].pressed = true; }, i);
  await frames(p);
  await p.evaluate((k) => { window.fakePad.buttons[k].pressed = false; }, i);
  await frames(p);
}
const reads = (p) => p.evaluate(() => Seaward.live?.keyReads ?? 0);
// The game goes on: more readings come.
async function goesOn(p, what) {
  const from = await reads(p);
  await p.waitForFunction((n) => (Seaward.live?.keyReads ?? 0) > n + 3, { timeout: 20000 }, from)
    .catch(() => assert.fail(`${what}: the game does not go on`));
}
async function standsStill(p, what) {
  await p.waitForFunction(() => Seaward.paused, { timeout: 10000 })
    .catch(() => assert.fail(`${what}: no pause`));
  const a = await reads(p);
  await frames(p);
  await frames(p);
  assert.ok((await reads(p)) <= a + 1, `${what}: readings go on while paused`);
}
const resultShown = (p) => p.waitForFunction(() => !document.getElementById('result').hidden,
  { timeout: 20000 });

const kInputs = [
  {
    name: 'keys',
    viewport: {},
    start: (p) => p.keyboard.press('Enter'),
    pause: (p) => p.keyboard.press('Escape'),
    resume: (p) => p.keyboard.press('Enter'),
    quit: async (p) => {
      await p.keyboard.down('Shift');
      await p.keyboard.press('Q');
      await p.keyboard.up('Shift');
    },
    again: (p) => p.keyboard.press('Enter'),
  },
  {
    name: 'pad',
    viewport: {},
    start: (p) => padButton(p, 0),
    pause: (p) => padButton(p, 9),
    resume: (p) => padButton(p, 1),
    // A pad has no Q: the keyboard gives up, the pad answers the result screen.
    quit: async (p) => {
      await p.keyboard.down('Shift');
      await p.keyboard.press('Q');
      await p.keyboard.up('Shift');
      await p.evaluate(() => document.activeElement.blur());
    },
    again: (p) => padButton(p, 0),
  },
  {
    name: 'touch',
    viewport: { hasTouch: true, isMobile: true },
    start: (p) => p.tap('#view'),
    pause: (p) => p.tap('#pad button[data-key="pause"]'),
    resume: (p) => p.tap('#pad button[data-key="pause"]'),
    quit: async (p) => {
      // A tap only says how; a held Q gives up.
      const readsBefore = await reads(p);
      await p.tap('#pad button[data-key="Q"]');
      await p.waitForFunction(() => !document.getElementById('hint').hidden, { timeout: 5000 });
      assert.match(await p.$eval('#hint', (e) => e.textContent), /Hold Q/);
      await goesOn(p, 'after a tap of Q');
      assert.ok((await reads(p)) > readsBefore);
      assert.equal(await p.$eval('#result', (e) => e.hidden), true, 'a tap of Q gives up nothing');
      const box = await (await p.$('#pad button[data-key="Q"]')).boundingBox();
      await p.touchscreen.touchStart(box.x + box.width / 2, box.y + box.height / 2);
      await resultShown(p);
      await p.touchscreen.touchEnd();
    },
    again: (p) => p.tap('#again'),
  },
];

test('keys, a gamepad and the touch pad each play a game through', { timeout: 120000 }, async () => {
  for (const input of kInputs) {
    const { page: p, errors } = await openPage(it.chromium.browser, `${it.server.origin}/index.html?speed=4`,
      `"${input.name.toUpperCase()}"\r\n\x1a`, input.viewport,
      { before: () => { window.seawardHoldQMillis = 300; } });
    await p.evaluate(fakePad);
    await p.waitForFunction(() => window.seawardFirstPictureMillis !== undefined, { timeout: 30000 });
    assert.equal(await reads(p), 0, `${input.name}: the card waits`);
    await input.start(p);
    await goesOn(p, `${input.name} start`);
    await input.pause(p);
    await standsStill(p, `${input.name} pause`);
    await input.resume(p);
    await goesOn(p, `${input.name} resume`);
    await input.quit(p);
    await resultShown(p);
    assert.equal(await p.evaluate(() => window.seawardRuns), 1, input.name);
    // The next game counts its readings from the start.
    await p.evaluate(() => { Seaward.live = undefined; });
    await input.again(p);
    await p.waitForFunction(() => document.getElementById('result').hidden, { timeout: 10000 });
    await goesOn(p, `${input.name} again`);
    assert.deepEqual(errors, [], input.name);
    await p.close();
  }
});

test('the start card lists the controls of the input in use', { timeout: 60000 }, async () => {
  const card = (p) => p.evaluate(() => document.getElementById('screen').toDataURL());
  const { page: p } = await openPage(it.chromium.browser, `${it.server.origin}/index.html`, null);
  await p.evaluate(fakePad);
  await p.waitForFunction(() => window.seawardFirstPictureMillis !== undefined, { timeout: 30000 });
  const keys = await card(p);
  assert.equal(await p.evaluate(() => Seaward.inputKind()), 0);
  // Moving the stick answers nothing, but the card now shows the pad's controls.
  await p.evaluate(() => { window.fakePad.axes[0] = 1; });
  await p.waitForFunction((k) => document.getElementById('screen').toDataURL() !== k, { timeout: 10000 }, keys);
  assert.equal(await p.evaluate(() => Seaward.inputKind()), 1);
  assert.equal(await reads(p), 0, 'the stick does not start the game');
  await p.close();

  const { page: t } = await openPage(it.chromium.browser, `${it.server.origin}/index.html`, null,
    { hasTouch: true, isMobile: true });
  await t.waitForFunction(() => window.seawardFirstPictureMillis !== undefined, { timeout: 30000 });
  assert.equal(await t.evaluate(() => Seaward.inputKind()), 2);
  const touch = await card(t);
  assert.notEqual(touch, keys);
  await t.close();
});

// A page with its game started from the keyboard.
async function gameUnderWay() {
  const { page: p } = await openPage(it.chromium.browser, `${it.server.origin}/index.html?speed=4`, null);
  await p.waitForFunction(() => window.seawardFirstPictureMillis !== undefined, { timeout: 30000 });
  await p.keyboard.press('Enter');
  await goesOn(p, 'start');
  return p;
}

test('the window losing focus pauses the game, and getting it back goes on', { timeout: 60000 }, async () => {
  const p = await gameUnderWay();
  await p.evaluate(() => window.dispatchEvent(new Event('blur')));
  await standsStill(p, 'focus lost');
  await p.evaluate(() => window.dispatchEvent(new Event('focus')));
  await goesOn(p, 'focus back');
  // A pause of the player's own is not ended by the focus coming back.
  await p.keyboard.press('Escape');
  await p.evaluate(() => window.dispatchEvent(new Event('blur')));
  await p.evaluate(() => window.dispatchEvent(new Event('focus')));
  await standsStill(p, 'the player\'s pause');
  await p.close();
});

test('full screen, sound and help have keys of their own that never reach the game', { timeout: 60000 }, async () => {
  const p = await gameUnderWay();
  await p.keyboard.press('f');
  await p.waitForFunction(() => document.fullscreenElement !== null, { timeout: 5000 });
  await p.keyboard.press('F');
  await p.waitForFunction(() => document.fullscreenElement === null, { timeout: 5000 });
  await p.keyboard.press('m');
  assert.equal(await p.evaluate(() => Seaward.sound.muted), true);
  assert.equal(await p.evaluate(() => localStorage.getItem('seaward/mute')), '1');
  assert.equal(await p.$eval('#mute', (e) => e.getAttribute('aria-pressed')), 'true');
  await p.keyboard.press('h');
  assert.equal(await p.$eval('#help', (e) => e.hidden), false);
  await standsStill(p, 'help');
  await p.keyboard.press('x');
  assert.equal(await p.$eval('#help', (e) => e.hidden), true);
  await goesOn(p, 'after help');
  await p.keyboard.press('M');
  assert.equal(await p.evaluate(() => Seaward.sound.muted), false);
  await p.keyboard.down('Shift');
  await p.keyboard.press('Q');
  await p.keyboard.up('Shift');
  await resultShown(p);
  const typed = (await p.evaluate(() => Seaward.lastKeys)).split('\n')
    .filter((l) => /^\d/.test(l)).map((l) => l.split(' ')[1]);
  // Left alone a while the ship may have sunk before Q came; nothing else was typed.
  assert.deepEqual(typed.filter((k) => k !== 'Q'), [], 'only Q reached the game');
  await p.close();
});
