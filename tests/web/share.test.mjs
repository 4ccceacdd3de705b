// A game shared by a link: "Share" packs its replay into the address's fragment; the link
// plays it under REPLAY to the same end and says the claim holds; the native game verifies
// the same replay; a damaged link and one made on other assets are said plainly, unplayed.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { promisify } from 'node:util';
import { deflateRawSync, inflateRawSync } from 'node:zlib';
import { readFile, writeFile } from 'node:fs/promises';
import path from 'node:path';
import { golden, later, nativeGame, openPage, useBrowser } from './harness.mjs';

const run = promisify(execFile);
const { server, chromium, scratch } = useBrowser('seaward-share-');

const packed = (link) => link.slice(link.indexOf('#replay=') + '#replay='.length);
// The fragment holds each event's reading as the step from the one before.
const steps = (text, back) => {
  let last = 0;
  return text.split('\n').map((line) => {
    const m = /^(\d+)( .*)$/.exec(line);
    if (!m) return line;
    const n = back ? Number(m[1]) + last : Number(m[1]) - last;
    last = back ? n : Number(m[1]);
    return n + m[2];
  }).join('\n');
};
const unpack = (data) => steps(inflateRawSync(Buffer.from(data, 'base64url')).toString('utf8'), true);
const linkOf = (text) =>
  `${server.origin}/index.html#replay=${deflateRawSync(Buffer.from(steps(text, false))).toString('base64url')}`;

test('a shared link round-trips to the same verified result, natively too', { timeout: 120000 }, async () => {
  const { page: p, errors } = await openPage(chromium.browser, `${server.origin}/index.html?speed=8`, '"SHARER"\r\n\x1a');
  await p.waitForFunction(() => window.seawardFirstPictureMillis !== undefined, { timeout: 30000 });
  await p.keyboard.press('Enter');
  await later(p, 5);
  await p.keyboard.press('6');
  await later(p, 20);
  await p.keyboard.press(' ');
  await later(p, 10);
  await p.keyboard.down('Shift');
  await p.keyboard.press('Q');
  await p.keyboard.up('Shift');
  await p.waitForFunction(() => window.seawardRuns === 1, { timeout: 30000 });
  const played = JSON.parse(await p.evaluate(() => window.seawardResult));
  await p.click('#share');
  await p.waitForFunction(() => window.seawardShareLink !== undefined, { timeout: 10000 });
  const link = await p.evaluate(() => window.seawardShareLink);
  assert.ok(link.length < 2000, `${link.length} characters`);
  assert.ok((await p.evaluate(() => window.seawardNotices.join('\n'))).includes(`${link.length} characters`));
  const replay = unpack(packed(link));
  assert.match(replay, /^# claim handed-over score \d+ level 1 cave -1 readings \d+$/m);
  await p.close();

  // The link, in a page of its own: REPLAY, the same end, the claim verified, nothing kept.
  const { page: q, errors: qErrors } = await openPage(chromium.browser, link, '"VIEWER"\r\n\x1a');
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

// The whole golden campaign, every enemy ship rammed and a cavern visit, fits a short link;
// the page's packing reads back to the same text.
test('a whole campaign packs into a link under 2,000 characters', { timeout: 60000 }, async () => {
  const keys = await readFile(path.join(golden, 'keys.txt'), 'utf8');
  const { page: p } = await openPage(chromium.browser, `${server.origin}/index.html?speed=1`, null);
  const [length, back] = await p.evaluate(async (text) => {
    const { shareLink, openLink } = await import('/share.js');
    const header = '# replay of seaward page\n# asset IMAGES.MVT sha256 ' + 'a'.repeat(64) +
      '\n# asset MORVANTE.TXT sha256 ' + 'b'.repeat(64) +
      '\n# claim handed-over score 4100 level 1 cave 0 readings 2690\n';
    const link = await shareLink(location.href, header + text);
    return [link.length, (await openLink(link.slice(link.indexOf('#replay=') + 8))) === header + text];
  }, keys);
  assert.ok(length < 2000, `${length} characters`);
  assert.equal(back, true);
  await p.close();
});

test('a damaged link and one made on other assets are said plainly and play nothing', { timeout: 60000 }, async () => {
  const other = '# replay of seaward page\n# asset IMAGES.MVT sha256 ' + '0'.repeat(64) +
    '\n# asset MORVANTE.TXT sha256 ' + '1'.repeat(64) +
    '\n# claim handed-over score 0 level 1 cave -1 readings 2\n2 Q\n';
  const good = linkOf(other);
  const cases = [
    [good, /made on other assets: its IMAGES\.MVT has sha256 0{64}, this page's [0-9a-f]{64}/],
    [good.slice(0, -6), /shared link is damaged/],
    [good.replace('#replay=', '#replay=!!'), /shared link is damaged/],
    [linkOf('1 Q\n'), /shared link is damaged/],
  ];
  for (const [link, said] of cases) {
    const { page: p } = await openPage(chromium.browser, link, null);
    await p.waitForFunction(() => window.seawardError !== undefined, { timeout: 30000 });
    assert.match(await p.evaluate(() => window.seawardError), said);
    assert.equal(await p.evaluate(() => window.seawardRuns), undefined);
    await p.close();
  }
});
