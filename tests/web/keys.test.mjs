// Real key presses through the browser's input: the arrow keys steer as 4, 6, 8 and 2, a
// capital S stops and restarts the ship (a small s does nothing), and a hidden tab pauses.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { launch, openPage, serve } from './harness.mjs';

let server;
let chromium;
let page;

before(async () => {
  server = await serve();
  chromium = await launch();
  ({ page } = await openPage(chromium.browser, `${server.origin}/index.html?speed=2`, '"KEYS"\r\n\x1a'));
  await page.waitForFunction(() => window.seawardFirstPictureMillis !== undefined, { timeout: 30000 });
});
after(async () => {
  await chromium?.close();
  await server?.close();
});

const live = () => page.evaluate(() => Seaward.live);
// The ship as the game has it once `count` more keyboard readings have gone by.
async function after_(count) {
  const from = (await live())?.keyReads ?? 0;
  await page.waitForFunction((n) => Seaward.live && Seaward.live.keyReads >= n, { timeout: 30000 },
    from + count);
  return live();
}
async function press(key, shift = false) {
  if (shift) await page.keyboard.down('Shift');
  await page.keyboard.press(key);
  if (shift) await page.keyboard.up('Shift');
}

test('the start card waits for a key, then the ship sails right', async () => {
  await new Promise((r) => setTimeout(r, 200));
  assert.equal(await live(), undefined, 'no reading before the card is answered');
  await press('Enter');
  const a = await after_(3);
  const b = await after_(3);
  assert.equal(b.facingLeft, 0);
  assert.ok(b.shipX > a.shipX, `${a.shipX} -> ${b.shipX}`);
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
