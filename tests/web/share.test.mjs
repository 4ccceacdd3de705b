// A game shared by a link: "Share" packs its replay into the address's fragment; the link
// plays it under REPLAY to the same end and says the claim holds; the native game verifies
// the same replay; a damaged link and one made on other assets are said plainly, unplayed;
// links made before the events were packed as bytes still open.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { promisify } from 'node:util';
import { deflateRawSync } from 'node:zlib';
import { cp, readFile, writeFile } from 'node:fs/promises';
import path from 'node:path';
import { giveUpWithQ, golden, later, nativeGame, openPage, serve, useBrowser } from './harness.mjs';

const run = promisify(execFile);
// The autopilot's recording is played from the scratch folder, on the page's own site.
const { server, chromium, scratch } = useBrowser('seaward-share-',
  { serve: (it) => serve([['/scratch/', it.scratch]]) });

// The links first made: the text, each event's reading as the step from the one before.
const steps = (text) => {
  let last = 0;
  return text.split('\n').map((line) => {
    const m = /^(\d+)( .*)$/.exec(line);
    if (!m) return line;
    const n = Number(m[1]) - last;
    last = Number(m[1]);
    return n + m[2];
  }).join('\n');
};
const linkOf = (text) =>
  `${server.origin}/index.html#replay=${deflateRawSync(Buffer.from(steps(text))).toString('base64url')}`;
// The page's own packing, both ways.
const linkIn = (p, text) => p.evaluate(async (t) => (await import('/share.js')).shareLink(location.href, t), text);
const unpackIn = (p, link) => p.evaluate(async (l) => {
  const { linkedReplay, openLink } = await import('/share.js');
  return openLink(linkedReplay(l.slice(l.indexOf('#'))));
}, link);
const header = (claim) => '# replay of seaward page\n# asset IMAGES.MVT sha256 ' + 'a'.repeat(64) +
  '\n# asset MORVANTE.TXT sha256 ' + 'b'.repeat(64) + `\n# claim ${claim}\n`;

test('a shared link round-trips to the same verified result, natively too', { timeout: 120000 }, async () => {
  const { page: p, errors } = await openPage(chromium.browser, `${server.origin}/index.html?speed=8`, '"SHARER"\r\n\x1a');
  await p.waitForFunction(() => window.seawardFirstPictureMillis !== undefined, { timeout: 30000 });
  await p.keyboard.press('Enter');
  await later(p, 5);
  await p.keyboard.press('6');
  await later(p, 20);
  await p.keyboard.press(' ');
  await later(p, 10);
  await giveUpWithQ(p);
  await p.waitForFunction(() => window.seawardRuns === 1, { timeout: 30000 });
  const played = JSON.parse(await p.evaluate(() => window.seawardResult));
  await p.click('#share');
  await p.waitForFunction(() => window.seawardShareLink !== undefined, { timeout: 10000 });
  const link = await p.evaluate(() => window.seawardShareLink);
  assert.ok(link.length < 2000, `${link.length} characters`);
  assert.ok((await p.evaluate(() => window.seawardNotices.join('\n'))).includes(`${link.length} characters`));
  assert.match(link, /#replay2=/);
  const replay = await unpackIn(p, link);
  assert.match(replay, /^# claim handed-over score \d+ level 1 cave -1 readings \d+$/m);
  await p.close();

  // The link, in a page of its own: REPLAY, the same end, the claim verified, nothing kept.
  // A link as first made, of the same replay, opens the same.
  for (const opened of [link, linkOf(replay)]) {
    const { page: q, errors: qErrors } = await openPage(chromium.browser, opened, '"VIEWER"\r\n\x1a');
    await q.waitForFunction(() => window.seawardRuns === 1, { timeout: 60000 });
    assert.match(await q.$eval('#mode', (e) => e.textContent), /REPLAY of a shared link/);
    const watched = JSON.parse(await q.evaluate(() => window.seawardResult));
    for (const k of ['outcome', 'score', 'level', 'caveSection', 'keyReads', 'timeMicros', 'section']) {
      assert.equal(watched[k], played[k], k);
    }
    assert.match(await q.$eval('#result-text', (e) => e.textContent), /Verified: score \d+, level 1, as the link claims\./);
    assert.equal(await q.evaluate(() => localStorage.getItem('seaward/DATA.TXT')), '"VIEWER"\r\n\x1a');
    assert.deepEqual([...errors, ...qErrors], []);
    await q.close();
  }

  // The native game verifies the replay the link carries, on the page's assets.
  const file = path.join(scratch, 'shared.keys');
  await writeFile(file, replay);
  const data = path.join(path.dirname(nativeGame), 'data');
  const { stdout } = await run(nativeGame, ['--verify', file, '--data-dir', data]);
  assert.match(stdout, /"matches":true/);
  // A claim raised by 100 is no longer verified, in the page as natively.
  const raised = replay.replace(/score (\d+) level/, (m, s) => `score ${Number(s) + 100} level`);
  const { page: r } = await openPage(chromium.browser, linkOf(raised), null);
  await r.waitForFunction(() => window.seawardRuns === 1, { timeout: 60000 });
  assert.match(await r.$eval('#result-text', (e) => e.textContent), /Not verified: the link claims score/);
  await r.close();
});

// A game of ten minutes fits a short link when its player types now and then (about one key a
// second, some held a moment); the autopilot's, a key on most readings, does not, and the
// page says how long it is. The whole golden campaign fits. Each reads back as it was.
const kTenMinutes = 15000; // readings
function fewKeys() {
  let seed = 7;
  const next = (n) => Math.floor(((seed = (seed * 1103515245 + 12345) % 2147483648) / 2147483648) * n);
  const keys = ['4', '6', '8', '2', 'space', 'S', '8', '2', 'space'];
  let text = '';
  let n = 0;
  while (n < kTenMinutes) {
    n += 10 + next(50);
    const key = keys[next(keys.length)];
    for (let held = next(10) < 3 ? 1 + next(12) : 1; held > 0; --held) text += `${n++} ${key}\n`;
  }
  return `${text}${n} Q\n${n} end\n`;
}

test('ten minutes of a few keys and a whole campaign pack into links under 2,000 characters; the autopilot\'s ten minutes say their length',
  { timeout: 120000 }, async () => {
    const data = path.join(scratch, 'auto');
    await cp(path.join(path.dirname(nativeGame), 'data'), data, { recursive: true });
    await writeFile(path.join(data, 'DATA.TXT'), '"AUTOPILOT"\r\n\x1a');
    await run(nativeGame, ['--autopilot', '--headless', '--campaigns', '5', '--data-dir', data,
      '--main-program', '/bin/true', '--record', path.join(scratch, 'auto.keys')]);
    const { page: p, errors } = await openPage(chromium.browser, `${server.origin}/index.html?speed=1`, null);
    const lengths = {};
    for (const [name, text] of [
      ['campaign', header('handed-over score 4100 level 1 cave 0 readings 2690') +
        await readFile(path.join(golden, 'keys.txt'), 'utf8')],
      ['few keys', header(`handed-over score 0 level 1 cave -1 readings ${kTenMinutes}`) + fewKeys()],
    ]) {
      const link = await linkIn(p, text);
      lengths[name] = link.length;
      assert.ok(link.length < 2000, `${name}: ${link.length} characters`);
      assert.ok(link.length < linkOf(text).length, `${name}: shorter than the first links`);
      assert.equal(await unpackIn(p, link), text, name);
    }
    await p.close();

    // The autopilot's game, played again in the page and shared from its result screen.
    const { page: q, errors: qErrors } = await openPage(chromium.browser,
      `${server.origin}/index.html?keys=/scratch/auto.keys&fast=1`, '"AUTOPILOT"\r\n\x1a');
    await q.waitForFunction(() => window.seawardRuns === 1, { timeout: 90000 });
    const played = JSON.parse(await q.evaluate(() => window.seawardResult));
    assert.ok(played.timeMicros > 9 * 60e6 && played.outcome === 'handed-over', JSON.stringify(played));
    await q.click('#share');
    await q.waitForFunction(() => window.seawardShareLink !== undefined, { timeout: 10000 });
    const link = await q.evaluate(() => window.seawardShareLink);
    lengths.autopilot = link.length;
    const said = await q.evaluate(() => window.seawardNotices.join('\n'));
    assert.ok(said.includes(`(${link.length.toLocaleString('en')} characters)`), said);
    if (link.length > 2000) assert.match(said, /longer than 2,000: some mail and chat programs cut such links/);
    const replay = await unpackIn(q, link);
    assert.match(replay, new RegExp(`^# claim handed-over score ${played.score} level 1 cave ${played.caveSection} readings ${played.keyReads}$`, 'm'));
    assert.ok(link.length < linkOf(replay).length * 0.9, `${link.length} against ${linkOf(replay).length} as first made`);
    console.log(`# link lengths: ${JSON.stringify(lengths)}, the autopilot's as first made ${linkOf(replay).length}`);
    assert.deepEqual([...errors, ...qErrors], []);
    await q.close();
  });

test('a damaged link and one made on other assets are said plainly and play nothing', { timeout: 60000 }, async () => {
  const other = '# replay of seaward page\n# asset IMAGES.MVT sha256 ' + '0'.repeat(64) +
    '\n# asset MORVANTE.TXT sha256 ' + '1'.repeat(64) +
    '\n# claim handed-over score 0 level 1 cave -1 readings 2\n2 Q\n';
  const { page: maker } = await openPage(chromium.browser, `${server.origin}/index.html?speed=1`, null);
  const packedAsBytes = await linkIn(maker, other);
  await maker.close();
  const cases = [];
  for (const [good, mark] of [[linkOf(other), '#replay='], [packedAsBytes, '#replay2=']]) {
    cases.push(
      [good, /made on other assets: its IMAGES\.MVT has sha256 0{64}, this page's [0-9a-f]{64}/],
      [good.slice(0, -6), /shared link is damaged/],
      [good.replace(mark, `${mark}!!`), /shared link is damaged/]);
  }
  cases.push([linkOf('1 Q\n'), /shared link is damaged/]);
  // Bytes that inflate but are no replay: another format mark, a run cut short, a run of a
  // thousand million keys (more than any key script the game reads).
  for (const bytes of [[3, 0, 0, 0], [2, 0, 0, 1, 1, 81], [2, 0, 0, 1, 1, 81, 0x80, 0x80, 0x80, 0x80, 0x04]]) {
    cases.push([`${server.origin}/index.html#replay2=${deflateRawSync(Buffer.from(bytes)).toString('base64url')}`,
      /shared link is damaged/]);
  }
  for (const [link, said] of cases) {
    const { page: p } = await openPage(chromium.browser, link, null);
    await p.waitForFunction(() => window.seawardError !== undefined, { timeout: 30000 });
    assert.match(await p.evaluate(() => window.seawardError), said);
    assert.equal(await p.evaluate(() => window.seawardRuns), undefined);
    await p.close();
  }
});
