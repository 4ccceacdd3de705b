// Every input in every state: the keyboard, a gamepad and the touch pad each answer the
// start card, pause and go on, give up the game, answer the result screen and play again;
// the window losing focus pauses; the page's own keys never reach the game.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { giveUpWithQ, openPage, pressShifted, useBrowser } from './harness.mjs';
import { fakePad } from './suite.mjs';

const it = useBrowser('seaward-input-');

// A gamepad the page finds through navigator.getGamepads, whose buttons the test presses.
const frames = (p) => p.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
async function padButton(p, i) {
  await p.evaluate((k) => { window.fakePad.buttons[k].pressed = true; }, i);
  await frames(p);
  await p.evaluate((k) => { window.fakePad.buttons[k].pressed = false; }, i);
  await frames(p);
}
const reads = (p) => p.evaluate(() => Seaward.live?.keyReads ?? 0);
const later = (p, n) => reads(p).then((from) =>
  p.waitForFunction((k) => (Seaward.live?.keyReads ?? 0) >= k, { timeout: 20000 }, from + n));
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
    quit: (p) => pressShifted(p, 'Q'),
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
      await pressShifted(p, 'Q');
      await p.evaluate(() => document.activeElement.blur());
    },
    again: (p) => padButton(p, 0),
  },
  {
    name: 'touch',
    viewport: { hasTouch: true, isMobile: true },
    // Left alone a game is lost in about 15 s of its own time; a held Q comes later than a
    // key, so this game is played at its own pace.
    speed: 1,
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
    const { page: p, errors } = await openPage(it.chromium.browser,
      `${it.server.origin}/index.html?speed=${input.speed ?? 4}`,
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
    // The game was given up, not lost: Q is the last that reached it.
    const typed = (await p.evaluate(() => Seaward.lastKeys)).split('\n').filter((l) => /^\d/.test(l));
    assert.equal(typed.at(-1)?.split(' ')[1], 'Q', `${input.name}: ${typed.slice(-3)}`);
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
  await giveUpWithQ(p);
  await resultShown(p);
  const typed = (await p.evaluate(() => Seaward.lastKeys)).split('\n')
    .filter((l) => /^\d/.test(l)).map((l) => l.split(' ')[1]);
  // Left alone a while the ship may have sunk before Q came; nothing else was typed.
  assert.deepEqual(typed.filter((k) => k !== 'Q'), [], 'only Q reached the game');
  await p.close();
});

// The game as the player left it: Q given, the result shown, and what reached the game.
async function giveUp(p) {
  await giveUpWithQ(p);
  await resultShown(p);
  return (await p.evaluate(() => Seaward.lastKeys)).split('\n').filter((l) => /^\d/.test(l))
    .map((l) => l.split(' ').slice(1).join(' '));
}

test('the stick and the d-pad reach the game in every direction, at both ends', { timeout: 60000 }, async () => {
  const p = await gameUnderWay();
  await p.evaluate(fakePad);
  const button = (i) => ({ button: i, axes: [0, 0] });
  const axes = (x, y) => ({ button: null, axes: [x, y] });
  const cases = [
    ['d-pad left', button(14), 'stick 0 100'],
    ['d-pad right', button(15), 'stick 200 100'],
    ['d-pad up', button(12), 'stick 100 0'],
    ['d-pad down', button(13), 'stick 100 200'],
    ['stick left', axes(-1, 0), 'stick 0 100'],
    ['stick right', axes(1, 0), 'stick 200 100'],
    ['stick up', axes(0, -1), 'stick 100 0'],
    ['stick down', axes(0, 1), 'stick 100 200'],
    ['stick half way', axes(0.5, -0.5), 'stick 150 50'],
    ['stick past its ends', axes(1.5, -3), 'stick 200 0'],
  ];
  for (const [, move] of cases) {
    await p.evaluate((m) => {
      window.fakePad.axes = m.axes;
      if (m.button !== null) window.fakePad.buttons[m.button].pressed = true;
    }, move);
    await later(p, 4);
    await p.evaluate(() => {
      window.fakePad.axes = [0, 0];
      for (const b of window.fakePad.buttons) b.pressed = false;
    });
    await later(p, 4);
  }
  const sticks = (await giveUp(p)).filter((k) => k.startsWith('stick'));
  assert.deepEqual(sticks, cases.flatMap(([, , reading]) => [reading, 'stick 100 100']));
  await p.close();
});

test('on the result screen a pad\'s A or Start plays again, and B does not', { timeout: 60000 }, async () => {
  const { page: p } = await openPage(it.chromium.browser,
    `${it.server.origin}/index.html?keys=/golden/keys.txt&fast=1&maxReads=40`, null, {}, { before: fakePad });
  const runs = (n) => p.waitForFunction((k) => window.seawardRuns === k, { timeout: 20000 }, n);
  await runs(1);
  await padButton(p, 1);
  await frames(p);
  assert.equal(await p.evaluate(() => window.seawardRuns), 1, 'B');
  assert.equal(await p.$eval('#result', (e) => e.hidden), false, 'B');
  await padButton(p, 9);
  await runs(2);
  await padButton(p, 0);
  await runs(3);
  await p.close();
});

test('a held key repeats into the game, a held page key does not', { timeout: 60000 }, async () => {
  const p = await gameUnderWay();
  // A second press of a key still down is the browser's repeat.
  for (let i = 0; i < 6; ++i) {
    await p.keyboard.down('ArrowRight');
    await later(p, 2);
  }
  await p.keyboard.up('ArrowRight');
  for (let i = 0; i < 3; ++i) await p.keyboard.down('m');
  await p.keyboard.up('m');
  assert.equal(await p.evaluate(() => Seaward.sound.muted), true, 'm held toggles once');
  const typed = await giveUp(p);
  // A key typed while the game holds the keyboard off never reaches it.
  assert.ok(typed.filter((k) => k === '6').length >= 4, `held right: ${typed}`);
  assert.deepEqual(typed.filter((k) => !['6', 'Q'].includes(k)), [], 'nothing else was typed');
  await p.close();
});

test('the paused picture is the game\'s with PAUSED over its middle', { timeout: 60000 }, async () => {
  const p = await gameUnderWay();
  // The picture shown while paused, and the same moment of the game shown as it goes on.
  await p.evaluate(() => {
    const present = Seaward.present;
    let waiting = false;
    Seaward.present = (rgba, overlay) => {
      if (overlay) {
        window.pausedFrame = rgba.slice();
        waiting = true;
      } else if (waiting) {
        window.goesOnFrame = rgba.slice();
        waiting = false;
      }
      present(rgba, overlay);
    };
  });
  await p.keyboard.press('Escape');
  await standsStill(p, 'pause');
  await p.waitForFunction(() => window.pausedFrame !== undefined, { timeout: 10000 });
  await p.keyboard.press('Enter');
  await goesOn(p, 'resume');
  const box = await p.evaluate(() => {
    const [a, b] = [window.pausedFrame, window.goesOnFrame];
    const out = { left: 320, right: -1, top: 200, bottom: -1 };
    for (let i = 0; i < a.length; i += 4) {
      if (a[i] === b[i] && a[i + 1] === b[i + 1] && a[i + 2] === b[i + 2]) continue;
      const x = (i / 4) % 320, y = Math.floor(i / 4 / 320);
      Object.assign(out, { left: Math.min(out.left, x), right: Math.max(out.right, x),
        top: Math.min(out.top, y), bottom: Math.max(out.bottom, y) });
    }
    return out;
  });
  // The label's box: PAUSED in letters of 16 pixels, centred a cell above the middle.
  assert.ok(box.right >= 0, 'no PAUSED on the picture');
  assert.ok(box.left >= 100 && box.right < 220 && box.top >= 80 && box.bottom < 120,
    JSON.stringify(box));
  await p.close();
});

test('sound on or off holds from one visit to the next and silences the speaker', { timeout: 60000 }, async () => {
  // what the last visit left, whether this one starts muted
  for (const [stored, muted] of [[undefined, false], ['1', true], ['0', false]]) {
    const label = String(stored);
    const { page: p } = await openPage(it.chromium.browser, `${it.server.origin}/index.html`, null, {},
      { stored: stored === undefined ? {} : { mute: stored } });
    await p.waitForFunction(() => window.seawardFirstPictureMillis !== undefined, { timeout: 30000 });
    await p.keyboard.press('Enter');
    await p.waitForFunction(() => Seaward.sound.ctx?.state === 'running', { timeout: 10000 });
    for (const now of [muted, !muted]) {
      const heard = await p.evaluate(() => ({ muted: Seaward.sound.muted,
        gain: Seaward.sound.master.gain.value,
        pressed: document.getElementById('mute').getAttribute('aria-pressed') }));
      assert.deepEqual(heard, { muted: now, gain: now ? 0 : 1, pressed: String(now) }, label);
      await p.keyboard.press('m');
      assert.equal(await p.evaluate(() => localStorage.getItem('seaward/mute')), now ? '0' : '1', label);
    }
    await p.close();
  }
});

test('keys held with Ctrl, Alt or Meta reach neither the game nor the page', { timeout: 60000 }, async () => {
  const p = await gameUnderWay();
  for (const modifier of ['Control', 'Alt', 'Meta']) {
    await p.keyboard.down(modifier);
    for (const key of ['6', 'm', 'p']) await p.keyboard.press(key);
    await p.keyboard.up(modifier);
    await later(p, 2);
    assert.deepEqual(await p.evaluate(() => [Seaward.sound.muted, Seaward.paused]), [false, false], modifier);
  }
  assert.deepEqual((await giveUp(p)).filter((k) => k !== 'Q'), [], 'nothing was typed');
  await p.close();
});

test('each tone lasts as long as the game makes it, at the speed played', { timeout: 60000 }, async () => {
  // The length of each of the first tones, in the game's own time.
  const lengths = {};
  for (const speed of [1, 4]) {
    const { page: p } = await openPage(it.chromium.browser, `${it.server.origin}/index.html?speed=${speed}`, null);
    await p.waitForFunction(() => window.seawardFirstPictureMillis !== undefined, { timeout: 30000 });
    await p.evaluate(() => {
      window.toneLengths = [];
      const tone = Seaward.sound.tone.bind(Seaward.sound);
      Seaward.sound.tone = (start, hz, length) => {
        window.toneLengths.push(length);
        tone(start, hz, length);
      };
    });
    await p.keyboard.press('Enter');
    await p.waitForFunction(() => window.toneLengths.length >= 20, { timeout: 30000 });
    lengths[speed] = [...new Set(await p.evaluate((s) => window.toneLengths.slice(0, 20).map((l) => l * s), speed))];
    await p.close();
  }
  assert.ok(lengths[1].length > 0 && lengths[1].every((l) => l > 1), JSON.stringify(lengths));
  assert.deepEqual(lengths[4], lengths[1]);
});
