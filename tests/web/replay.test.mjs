// Keeping and sharing a game: a game played in the page is saved as a key script that the
// native game replays to the same end, and a native recording opened in the page plays
// there to the same end under REPLAY, keeping nothing.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { promisify } from 'node:util';
import { chmod, copyFile, mkdtemp, readdir, readFile, writeFile } from 'node:fs/promises';
import path from 'node:path';
import { giveUpWithQ, later, nativeGame, openPage, pageFromCanvas, pageRows, useBrowser } from './harness.mjs';
import { fakePad } from './suite.mjs';

const run = promisify(execFile);
const { server, chromium, scratch } = useBrowser('seaward-replay-');

// The native game on a key script, in a folder of its own with the page's assets; its
// state, and its recording when asked.
async function playNative(keys, record = false) {
  const dir = await mkdtemp(path.join(scratch, 'native-'));
  for (const f of ['IMAGES.MVT', 'MORVANTE.TXT']) {
    await copyFile(path.join(path.dirname(nativeGame), 'data', f), path.join(dir, f));
  }
  await writeFile(path.join(dir, 'DATA.TXT'), '"NATIVE"\r\n\x1a');
  await writeFile(path.join(dir, 'MORVANTE'), '#!/bin/sh\nexit 0\n');
  await chmod(path.join(dir, 'MORVANTE'), 0o755);
  const args = ['--headless', '--data-dir', dir, '--keys', keys, '--state', path.join(dir, 'state.json')];
  if (record) args.push('--record', path.join(dir, 'record.keys'));
  await run(nativeGame, args);
  return { state: JSON.parse(await readFile(path.join(dir, 'state.json'), 'utf8')), dir };
}
// The program handed over to lives in another folder on each side.
const comparable = (state) => ({ ...state, message: path.basename(state.message) });


test('a game played in the page replays natively to the same end', { timeout: 90000 }, async () => {
  const { page: p, errors } = await openPage(chromium.browser, `${server.origin}/index.html?speed=4`,
    '"PAGE"\r\n\x1a', {}, { before: fakePad });
  await p.waitForFunction(() => window.seawardFirstPictureMillis !== undefined, { timeout: 30000 });
  await p.keyboard.press('Enter');
  await later(p, 5);
  await p.keyboard.press('ArrowLeft');
  await later(p, 10);
  await p.evaluate(() => { window.fakePad.axes[1] = 1; });
  await later(p, 6);
  await p.evaluate(() => { window.fakePad.axes[1] = 0; window.fakePad.buttons[1].pressed = true; });
  await later(p, 6);
  await p.evaluate(() => { window.fakePad.buttons[1].pressed = false; });
  await p.keyboard.press(' ');
  await later(p, 10);
  await giveUpWithQ(p);
  await p.waitForFunction(() => window.seawardRuns === 1, { timeout: 30000 });

  const downloads = await mkdtemp(path.join(scratch, 'downloads-'));
  const cdp = await chromium.browser.target().createCDPSession();
  await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
  await p.click('#save-replay');
  let saved = [];
  while (saved.length === 0) {
    await p.evaluate(() => new Promise((r) => requestAnimationFrame(r)));
    saved = (await readdir(downloads)).filter((f) => f.endsWith('.keys'));
  }
  assert.match(saved[0], /^seaward-\d{4}-\d\d-\d\d-\d{6}\.keys$/);
  const file = path.join(downloads, saved[0]);
  const text = await readFile(file, 'utf8');
  // Keys typed while the game holds the keyboard off never reach it, nor the recording; the
  // ship may have sunk its last before Q.
  for (const line of [/^\d+ 4$/m, /^\d+ stick 100 200$/m, /^\d+ button B$/m]) {
    assert.match(text, line);
  }
  const { state } = await playNative(file);
  assert.deepEqual(comparable(state), comparable(JSON.parse(await p.evaluate(() => window.seawardResult))));
  assert.deepEqual(errors, []);
  await p.close();
});

test('a native recording plays in the page to the same end, under REPLAY, keeping nothing', { timeout: 90000 }, async () => {
  const script = path.join(scratch, 'native.keys');
  await writeFile(script, '5 6\n20 stick 0 100\n40 button A\n60 stick 100 100\n80 space\n100 8\n' +
    '101 8\n130 S\n150 Q\n');
  const { state, dir } = await playNative(script, true);
  const planted = '"KEEPER"\r\n 700 \r\n\x1a';
  const { page: p, errors } = await openPage(chromium.browser, `${server.origin}/index.html?speed=8`,
    planted);
  await p.waitForFunction(() => window.seawardFirstPictureMillis !== undefined, { timeout: 30000 });
  const input = await p.$('#replay-file');
  await Promise.all([p.waitForNavigation(), input.uploadFile(path.join(dir, 'record.keys'))]);
  // The player's keys and stick do not join a replay.
  await p.evaluate(fakePad);
  await p.waitForFunction(() => Seaward.live && Seaward.live.keyReads > 10, { timeout: 30000 });
  await p.keyboard.press('4');
  await p.keyboard.press('ArrowDown');
  await p.evaluate(() => { window.fakePad.axes[0] = 1; window.fakePad.buttons[0].pressed = true; });
  await p.waitForFunction(() => window.seawardRuns === 1, { timeout: 60000 });
  assert.equal(await p.$eval('#result-title', (e) => e.textContent), 'Replay over');
  assert.equal(await p.$eval('#again', (e) => e.textContent), 'play a game');
  assert.match(await p.$eval('#mode', (e) => e.textContent), /REPLAY/);
  assert.deepEqual(comparable(JSON.parse(await p.evaluate(() => window.seawardResult))), comparable(state));
  // The last picture is the game's with REPLAY low on it, and nothing else of it changed.
  const shown = await pageFromCanvas(p);
  const ended = Buffer.from(await p.evaluate(() => window.seawardPage), 'base64');
  const changed = [];
  for (let y = 0; y < 200; ++y) {
    if (!pageRows(shown, y, y + 1).equals(pageRows(ended, y, y + 1))) changed.push(y);
  }
  assert.ok(changed.length > 0, 'no REPLAY on the picture');
  assert.ok(changed[0] >= 160 && changed.at(-1) < 192, `rows ${changed[0]} to ${changed.at(-1)}`);
  const stored = await p.evaluate(() => Object.keys(localStorage).filter((k) => k.startsWith('seaward/'))
    .map((k) => [k, localStorage.getItem(k)]));
  assert.deepEqual(stored, [['seaward/DATA.TXT', planted]]);
  // "play a game" leaves the replay for a game of the player's own.
  await Promise.all([p.waitForNavigation(), p.click('#again')]);
  await p.waitForFunction(() => window.seawardFirstPictureMillis !== undefined, { timeout: 30000 });
  assert.equal(await p.evaluate(() => Seaward.request.replay), false);
  assert.deepEqual(errors, []);
  await p.close();
});

test('a replay pauses and goes on as a game does', { timeout: 60000 }, async () => {
  const script = path.join(scratch, 'sail.keys');
  await writeFile(script, '5 6\n');
  const { page: p } = await openPage(chromium.browser, `${server.origin}/index.html?speed=2`, null);
  await p.waitForFunction(() => window.seawardFirstPictureMillis !== undefined, { timeout: 30000 });
  await Promise.all([p.waitForNavigation(), (await p.$('#replay-file')).uploadFile(script)]);
  await p.waitForFunction(() => Seaward.live && Seaward.live.keyReads > 5, { timeout: 30000 });
  const reads = () => p.evaluate(() => Seaward.live.keyReads);
  for (const [what, pause, goOn] of [
    ['Escape', () => p.keyboard.press('Escape'), () => p.keyboard.press('Enter')],
    ['focus', () => p.evaluate(() => window.dispatchEvent(new Event('blur'))),
      () => p.evaluate(() => window.dispatchEvent(new Event('focus')))],
  ]) {
    await pause();
    await p.waitForFunction(() => Seaward.paused, { timeout: 5000 }).catch(() => assert.fail(`${what}: no pause`));
    const a = await reads();
    for (let i = 0; i < 4; ++i) await p.evaluate(() => new Promise((r) => requestAnimationFrame(r)));
    assert.ok((await reads()) <= a + 1, `${what}: the replay goes on while paused`);
    await goOn();
    await p.waitForFunction((n) => Seaward.live.keyReads > n + 3, { timeout: 10000 }, a);
  }
  await p.close();
});

test('a file that is no replay is refused with a message and the page stays', { timeout: 60000 }, async () => {
  const cases = [
    ['picture.keys', Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]), /not a key script: line 1 holds binary data \(byte 0x89\)/],
    ['huge.keys', '1 4\n'.repeat(1.2 * 1024 * 1024), /larger than 4 MB/],
  ];
  const { page: p } = await openPage(chromium.browser, `${server.origin}/index.html`, null);
  await p.waitForFunction(() => window.seawardFirstPictureMillis !== undefined, { timeout: 30000 });
  for (const [name, bytes, message] of cases) {
    const file = path.join(scratch, name);
    await writeFile(file, bytes);
    await p.evaluate(() => { window.seawardReplayError = undefined; });
    await (await p.$('#replay-file')).uploadFile(file);
    await p.waitForFunction(() => window.seawardReplayError !== undefined, { timeout: 10000 });
    assert.match(await p.$eval('#hint', (e) => e.textContent), message, name);
    assert.equal(await p.evaluate(() => Seaward.request.replay), false, name);
  }
  await p.close();
});
