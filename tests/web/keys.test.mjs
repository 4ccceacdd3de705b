// Real key presses through the browser's input: the arrow keys steer as 4, 6, 8 and 2, a
// capital S stops and restarts the ship (a small s does nothing), a hidden tab pauses, and
// the touch pad and a gamepad steer too.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { openPage, pressShifted, useBrowser } from './harness.mjs';

let page;
const { server, chromium } = useBrowser('seaward-keys-', {
  ready: async () => {
    ({ page } = await openPage(chromium.browser, `${server.origin}/index.html?speed=2`, '"KEYS"\r\n\x1a'));
    await page.waitForFunction(() => window.seawardFirstPictureMillis !== undefined, { timeout: 30000 });
  },
});

const liveOf = (p) => p.evaluate(() => Seaward.live);
const live = () => liveOf(page);
// The ship as the game has it once `count` more keyboard readings have gone by.
async function afterOn(p, count) {
  const from = (await liveOf(p))?.keyReads ?? 0;
  await p.waitForFunction((n) => Seaward.live && Seaward.live.keyReads >= n, { timeout: 30000 },
    from + count);
  return liveOf(p);
}
const after_ = (count) => afterOn(page, count);
const press = (key, shift = false) => (shift ? pressShifted(page, key) : page.keyboard.press(key));

test('the start card waits for a key, then the ship sails right', async () => {
  await new Promise((r) => setTimeout(r, 200));
  assert.equal(await live(), undefined, 'no reading before the card is answered');
  assert.equal(await page.evaluate(() => Seaward.sound.ctx), null, 'no sound before a key');
  await press('Enter');
  await page.waitForFunction(() => Seaward.sound.ctx && Seaward.sound.ctx.state === 'running');
  const a = await after_(3);
  const b = await after_(3);
  assert.equal(b.facingLeft, 0);
  assert.ok(b.shipX > a.shipX, `${a.shipX} -> ${b.shipX}`);
  // The ship's tone every pass (its height plus 40 Hz) reaches the sound card.
  const sound = await page.evaluate(() => ({ n: Seaward.sound.scheduled, hz: Seaward.sound.recentHz }));
  assert.ok(sound.n >= 3, `${sound.n} tones`);
  // Among the last few: the sea's other sounds may come between.
  assert.ok(sound.hz.includes(b.shipY + 40), `${b.shipY + 40} Hz in ${sound.hz}`);
});

test('the arrow keys and S steer the ship', async () => {
  await press('ArrowLeft');
  let a = await after_(3);
  assert.equal(a.facingLeft, 1);
  let b = await after_(3);
  assert.ok(b.shipX < a.shipX, `left: ${a.shipX} -> ${b.shipX}`);

  await press('s');
  a = await after_(3);
  assert.equal(a.shipSpeed, 3, 'a small s does nothing');
  await press('S', true);
  a = await after_(3);
  assert.equal(a.shipSpeed, 0, 'a capital S stops');
  b = await after_(3);
  assert.equal(b.shipX, a.shipX);

  await press('ArrowDown');
  b = await after_(3);
  assert.equal(b.shipY, a.shipY + 3, 'down');
  await press('ArrowUp');
  a = await after_(3);
  assert.equal(a.shipY, b.shipY - 3, 'up');

  await press('S', true);
  a = await after_(3);
  assert.equal(a.shipSpeed, 2, 'S again restarts');
  await press('ArrowRight');
  a = await after_(3);
  b = await after_(3);
  assert.equal(b.facingLeft, 0);
  assert.ok(b.shipX > a.shipX, `right: ${a.shipX} -> ${b.shipX}`);
});

test('a hidden tab pauses the game until a key', async () => {
  await page.evaluate(() => {
    Object.defineProperty(document, 'hidden', { value: true, configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
  });
  await page.waitForFunction(() => Seaward.paused);
  const a = await after_(0);
  await new Promise((r) => setTimeout(r, 400));
  const b = await live();
  assert.ok(b.keyReads <= a.keyReads + 1, `${a.keyReads} -> ${b.keyReads} while hidden`);
  await page.evaluate(() => {
    Object.defineProperty(document, 'hidden', { value: false, configurable: true });
  });
  await press('Enter');
  const c = await after_(3);
  assert.ok(c.keyReads > b.keyReads);
});

test('the touch pad and a gamepad steer as the keys and the joystick', async () => {
  const { page: touch } = await openPage(chromium.browser, `${server.origin}/index.html?speed=2`,
    '"PAD"\r\n\x1a', { hasTouch: true, isMobile: true });
  await touch.evaluate(() => {
    const buttons = Array.from({ length: 16 }, () => ({ pressed: false }));
    window.fakePad = { connected: true, axes: [0, 0], buttons };
    navigator.getGamepads = () => [window.fakePad];
  });
  await touch.waitForFunction(() => window.seawardFirstPictureMillis !== undefined);
  assert.equal(await touch.$eval('#pad', (e) => e.hidden), false, 'a touch screen shows the pad');
  await touch.tap('#view');
  await afterOn(touch, 3);
  const tap = async (key) => {
    await touch.tap(`#pad button[data-key="${key}"]`);
  };
  await tap('4');
  let a = await afterOn(touch, 3);
  assert.equal(a.facingLeft, 1, 'pad 4');
  await tap('S');
  a = await afterOn(touch, 3);
  assert.equal(a.shipSpeed, 0, 'pad S');

  // The stick to the right, then button B: the ship faces right and sails on.
  await touch.evaluate(() => { window.fakePad.axes[0] = 1; });
  a = await afterOn(touch, 3);
  assert.equal(a.facingLeft, 0, 'stick right');
  await touch.evaluate(() => { window.fakePad.buttons[1].pressed = true; });
  a = await afterOn(touch, 3);
  assert.equal(a.shipSpeed, 2, 'button B restarts');
  await touch.close();
});
