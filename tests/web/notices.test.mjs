// What the page says besides the game: one notice of each kind, above the picture and never
// over it or a button, gone by itself unless it asks for an answer, closed by its button;
// names kept as the player is shown before the game; a damaged SCORES.TXT keeps its games.
// SEAWARD_SHOTS=DIR keeps a picture of the blocked storage's notice.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import path from 'node:path';
import { goldenRuns, kept, openPage, serve, useBrowser } from './harness.mjs';

const it = useBrowser('seaward-notice-scripts-', {
  files: { 'quit.keys': '30 4\n60 Q\n' },
  serve: ({ scratch }) => serve([['/scripts/', scratch], ['/golden-runs/', goldenRuns]]),
});

const kPhone = { isMobile: true, hasTouch: true };
const noticesNow = (p) => p.$$eval('.notice', (ns) => ns.map((n) => {
  const r = n.getBoundingClientRect();
  return { kind: n.dataset.kind, text: n.querySelector('p').textContent, top: r.top, bottom: r.bottom };
}));
const boxOf = (p, selector) => p.$eval(selector, (e) => {
  const r = e.getBoundingClientRect();
  return { top: r.top, bottom: r.bottom, x: r.left + r.width / 2, y: r.top + r.height / 2 };
});
// The notices lie wholly above the picture.
async function besideThePicture(p, label) {
  const view = await boxOf(p, '#view');
  for (const n of await noticesNow(p)) assert.ok(n.bottom <= view.top + 0.5, `${label}: ${JSON.stringify(n)} over the picture at ${view.top}`);
}

for (const [width, height] of [[360, 640], [640, 360]]) {
  test(`storage the browser blocks gives one notice, beside the game, and play again takes a tap (${width}x${height})`, { timeout: 120000 }, async () => {
    const size = `${width}x${height}`;
    const { page: p, errors } = await openPage(it.chromium.browser, `${it.server.origin}/index.html`, null, { ...kPhone, width, height }, {
      before: () => {
        // The notice's time runs out when the test says: gone while the result screen is
        // measured, it would move the buttons between a look and a tap.
        window.seawardNoticeMillis = 3000;
        const held = [];
        const setTimer = window.setTimeout;
        window.setTimeout = (f, ms, ...args) => (ms === 3000 ? held.push(() => f(...args)) : setTimer(f, ms, ...args));
        window.seawardNoticesRunOut = () => held.splice(0).forEach((f) => f());
        for (const name of ['localStorage', 'sessionStorage']) {
          Object.defineProperty(window, name, {
            get() { throw new DOMException('The operation is insecure.', 'SecurityError'); },
          });
        }
      },
    });
    await p.waitForFunction(() => window.seawardFirstPictureMillis !== undefined, { timeout: 30000 });
    let shown = await noticesNow(p);
    assert.deepEqual(shown.map((n) => n.kind), ['storage'], JSON.stringify(shown));
    assert.match(shown[0].text, /lets this page read nothing it kept \(SecurityError\)\. Your games play on/);
    await besideThePicture(p, 'before the game');
    if (process.env.SEAWARD_SHOTS) await p.screenshot({ path: path.join(process.env.SEAWARD_SHOTS, `blocked-storage-${size}.png`) });

    // A game given up at once: its end keeps nothing either, and says so no more.
    const view = await boxOf(p, '#view');
    await p.touchscreen.tap(view.x, view.y);
    await p.waitForFunction(() => Seaward.live && Seaward.live.keyReads > 5, { timeout: 30000 });
    await p.keyboard.press('Q');
    await p.waitForFunction(() => window.seawardRuns === 1, { timeout: 60000 });
    assert.equal(await p.evaluate(() => window.seawardNotices.length), 1, 'one notice in all');
    assert.equal((await noticesNow(p)).length, 1, 'the notice stands');
    // The result screen starts below the notice: its title, scrolled to, is whole on the screen.
    const title = await p.$eval('#result-title', (e) => {
      e.scrollIntoView({ block: 'nearest' });
      const r = e.getBoundingClientRect();
      const form = document.getElementById('result');
      return { top: r.top, bottom: r.bottom, overflows: form.scrollHeight > form.clientHeight };
    });
    const [notice] = await noticesNow(p);
    assert.ok(title.top >= (notice?.bottom ?? 0) && title.bottom <= height, `${size}: the title at ${JSON.stringify(title)}`);
    const again = await boxOf(p, '#again');
    for (const n of await noticesNow(p)) assert.ok(n.bottom <= again.top, 'the notice is clear of play again');
    assert.equal(await p.evaluate(({ x, y }) => document.elementFromPoint(x, y).id, again), 'again');
    if (process.env.SEAWARD_SHOTS) await p.screenshot({ path: path.join(process.env.SEAWARD_SHOTS, `blocked-storage-result-${size}.png`) });
    await p.touchscreen.tap(again.x, again.y);
    await p.waitForFunction(() => document.getElementById('result').hidden && Seaward.running, { timeout: 30000 });
    // It asked for nothing: it goes by itself, and the picture takes the room back.
    await p.evaluate(() => window.seawardNoticesRunOut());
    await p.waitForFunction(() => document.querySelectorAll('.notice').length === 0, { timeout: 30000 });
    assert.equal(await p.$eval('#notices', (e) => e.hidden), true);
    assert.equal((await boxOf(p, '#view')).top <= view.top, true, 'the picture moves back up');
    assert.deepEqual(errors, []);
    await p.close();
  });
}

test('a damaged SCORES.TXT keeps its games and a copy, and says so until the notice is closed', { timeout: 60000 }, async () => {
  const planted = '700 1 -1 ANN\n\x01\x02\xff\x00 binary\n1200 1 0 BO\r\n';
  const { page: p, errors } = await openPage(it.chromium.browser,
    `${it.server.origin}/index.html?keys=/scripts/quit.keys&fast=1`, '"CA\x01PTAIN"\r\n\x1a', {}, {
      before: (scores) => {
        window.seawardNoticeMillis = 300;
        window.seawardTestStorage['SCORES.TXT'] = scores;
      },
      beforeArgs: [planted],
    });
  await p.waitForFunction(() => window.seawardRuns === 1, { timeout: 60000 });
  assert.equal(await kept(p, 'SCORES.TXT'), '700 1 -1 ANN\n1200 1 0 BO\n0 1 -1 CAPTAIN\n');
  assert.equal(await kept(p, 'SCORES.TXT.bad'), planted);
  const rows = await p.$$eval('#best tbody tr', (trs) => trs.map((tr) => tr.cells[1].textContent));
  assert.deepEqual(rows, ['BO', 'ANN', 'CAPTAIN']);
  // The name's notice asked nothing and has gone; the scores' offers the copy and stays.
  await p.waitForFunction(() => !document.querySelector('.notice[data-kind="name"]'), { timeout: 10000 });
  const [scores] = await noticesNow(p);
  assert.equal(scores.kind, 'scores');
  assert.match(scores.text, /SCORES\.TXT held a line that no game wrote \(line 2: .*\)\. They were passed over and the other games kept; the file as it was is kept as SCORES\.TXT\.bad\./);
  assert.deepEqual(await p.$$eval('.notice button', (bs) => bs.map((b) => b.textContent)),
    ['save SCORES.TXT.bad', '\u00d7']);
  await p.click('.notice button.close');
  assert.deepEqual(await noticesNow(p), []);
  assert.deepEqual(errors, []);
  await p.close();
});

test('a captain\'s name the files cannot hold is shown as it will be kept, before the game', { timeout: 90000 }, async () => {
  const cases = [
    // DATA.TXT, the name the game keeps, what the notice says (null: none)
    ['"CA\x01P\x1bTAIN"\r\n 5 \r\n\x1a', 'CAPTAIN',
      /names the captain "CA\\x01P\\x1BTAIN", with characters the game's files cannot hold; the captain is kept as CAPTAIN\./],
    ['"\x00\x07\x1a', 'SEAWARD PLAYER', /names the captain "\\x00\\x07".*kept as SEAWARD PLAYER\./],
    ['"ZO\xeb \xc6SIR"\r\n\x1a', 'ZOe AESIR', /names the captain "ZO\u00eb \u00c6SIR".*kept as ZOe AESIR\./],
    ['CAPTAIN, RET.\r\n 0 \r\n\x1a', 'CAPTAIN',
      /first line, "CAPTAIN, RET\.", is not in quotes, so the game reads the captain's name only up to its comma: CAPTAIN\./],
    ['"ANNE, THE BOLD"\r\n\x1a', 'ANNE, THE BOLD', null],
    ['SEAWARD PLAYER\r\n\x1a', 'SEAWARD PLAYER', null],
  ];
  for (const [data, name, says] of cases) {
    const label = JSON.stringify(data);
    const { page: p, errors } = await openPage(it.chromium.browser,
      `${it.server.origin}/index.html?keys=/scripts/quit.keys&fast=1`, data);
    await p.waitForFunction(() => window.seawardRuns === 1, { timeout: 60000 });
    const notices = await p.evaluate(() => window.seawardNotices);
    if (says) {
      assert.equal(notices.length, 1, `${label}: ${notices}`);
      assert.match(notices[0], says, label);
    } else {
      assert.deepEqual(notices, [], label);
    }
    assert.equal(await p.$eval('#name', (e) => e.value), name, label);
    const scores = await kept(p, 'SCORES.TXT');
    assert.equal(scores, `0 1 -1 ${name}\n`, label);
    assert.doesNotMatch(scores.slice(0, -1), /[\x00-\x1f\x7f-\uffff]/, label);
    assert.doesNotMatch(await kept(p, 'DATA.TXT'), /[\x00-\x09\x0b\x0c\x0e-\x19\x1b-\x1f\x7f-\uffff]/, label);
    assert.deepEqual(errors, [], label);
    await p.close();
  }
});

test('the pad\'s held Q waits while the game holds the keyboard off, and is typed then', { timeout: 90000 }, async () => {
  // The losses run at the real pace: a ship lost holds the keyboard off for about a second.
  const { page: p, errors } = await openPage(it.chromium.browser,
    `${it.server.origin}/index.html?keys=/golden-runs/losses-1/keys.txt`, '"ANNE"\r\n\x1a', {}, {
      before: () => { window.seawardHoldQMillis = 0; },
    });
  await p.waitForFunction(() => window.seawardFirstPictureMillis !== undefined, { timeout: 30000 });
  await p.keyboard.press('Enter');
  await p.waitForFunction(() => Seaward.live?.keyboardHeld === 1 && Seaward.live.shipsLeft === 5,
    { timeout: 60000, polling: 'raf' });
  const held = await p.evaluate(() => {
    const q = document.querySelector('#pad button[data-key="Q"]');
    q.dispatchEvent(new PointerEvent('pointerdown', { bubbles: true, pointerType: 'touch' }));
    return Seaward.live.keyboardHeld;
  });
  assert.equal(held, 1, 'the Q came while the keyboard was held off');
  await p.waitForFunction(() => window.seawardRuns === 1, { timeout: 60000 });
  const result = JSON.parse(await p.evaluate(() => window.seawardResult));
  // Given up at the first loss: the golden game alone would go on to 165 readings.
  assert.equal(result.outcome, 'handed-over');
  assert.ok(result.keyReads < 100, `${result.keyReads} readings`);
  assert.match(await p.evaluate(() => Seaward.lastKeys), /^\d+ Q$/m);
  assert.deepEqual(errors, []);
  await p.close();
});
