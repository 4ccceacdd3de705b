// A practice played in the page, rewinds and all, keeps keys that the native game's practice
// plays again from the same section to the same place.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { promisify } from 'node:util';
import { copyFile, mkdtemp, readFile, writeFile } from 'node:fs/promises';
import path from 'node:path';
import { later, nativeGame, openPage, pressShifted, useBrowser } from './harness.mjs';

const run = promisify(execFile);
const { server, chromium, scratch } = useBrowser('seaward-practice-replay-');

test('a practice kept in the page plays natively from its section to the same place', { timeout: 90000 }, async () => {
  const { page: p, errors } = await openPage(chromium.browser, `${server.origin}/index.html?speed=4`,
    '"PRACTISER"\r\n\x1a');
  await p.waitForFunction(() => window.seawardFirstPictureMillis !== undefined, { timeout: 30000 });
  await p.select('#practice-from', '7');
  await Promise.all([p.waitForNavigation(), p.click('#practice')]);
  await p.waitForFunction(() => (Seaward.live?.keyReads ?? 0) > 5, { timeout: 30000 });
  await p.keyboard.press('6');
  await later(p, 120);
  await p.keyboard.press('Backspace');
  await later(p, 20);
  await p.keyboard.press('8');
  await later(p, 15);
  await p.keyboard.press(' ');
  await later(p, 15);
  await pressShifted(p, 'Q');
  await p.waitForFunction(() => window.seawardRuns === 1, { timeout: 30000 });
  const kept = await p.evaluate(() => Seaward.lastKeys);
  const ended = JSON.parse(await p.evaluate(() => window.seawardResult));
  assert.match(kept, /^# keys of a practice from section 7; play it again with --practice --section 7 /);

  // Q ends the page's practice at a reading; the native one cut just before it stands there.
  const dir = await mkdtemp(path.join(scratch, 'native-'));
  for (const f of ['IMAGES.MVT', 'MORVANTE.TXT']) {
    await copyFile(path.join(path.dirname(nativeGame), 'data', f), path.join(dir, f));
  }
  await writeFile(path.join(dir, 'kept.keys'), kept);
  await run(nativeGame, ['--practice', '--section', '7', '--headless', '--data-dir', dir,
    '--keys', path.join(dir, 'kept.keys'), '--max-reads', String(ended.keyReads - 1),
    '--state', path.join(dir, 'state.json')]);
  const native = JSON.parse(await readFile(path.join(dir, 'state.json'), 'utf8'));
  const place = ({ score, shipsLeft, section, shipX, shipY, killCount, timeMicros }) =>
    ({ score, shipsLeft, section, shipX, shipY, killCount, timeMicros });
  assert.equal(native.keyReads, ended.keyReads - 1);
  assert.deepEqual(place(native), place(ended));
  assert.deepEqual(errors, []);
  await p.close();
});
