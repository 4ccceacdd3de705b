// The player's storage: a DATA.TXT that gives no first item is replaced when the page
// loads, not lost at the end of a game; names keep their letters in ASCII; the best
// scores are the window's rule over the games kept; the best games keep their replays.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { createHash } from 'node:crypto';
import { readFile } from 'node:fs/promises';
import { deflateRawSync } from 'node:zlib';
import path from 'node:path';
import { giveUpWithQ, kept, later, nativeGame, openPage, serve, useBrowser } from './harness.mjs';

const { server, chromium } = useBrowser('seaward-scripts-', {
  files: { 'quit.keys': '30 4\n60 Q\n' },
  serve: ({ scratch }) => serve([['/scripts/', scratch]]),
});

const firstPicture = (p) => p.waitForFunction(() => window.seawardFirstPictureMillis !== undefined,
  { timeout: 30000 });
const runs = (p, n) => p.waitForFunction((k) => window.seawardRuns === k, { timeout: 60000 }, n);

test('a DATA.TXT with no first item is laid out afresh when the page loads', { timeout: 60000 }, async () => {
  const cases = [
    // stored DATA.TXT, the captain's name last given, the DATA.TXT the page keeps
    ['', 'ZOE', '"ZOE"\r\n\x1a'],
    ['     ', null, '"SEAWARD PLAYER"\r\n\x1a'],
    ['\x1a', 'ANNE, THE BOLD', '"ANNE, THE BOLD"\r\n\x1a'],
    ['   \x1a 5000 3 2', 'BO', '"BO"\r\n\x1a'],
    // One that reads is left as it is.
    ['"ANNE"\r\n 5 \r\n\x1a', 'ZOE', null],
  ];
  for (const [data, player, laid] of cases) {
    const stored = { 'DATA.TXT': data };
    if (player !== null) stored.player = player;
    const { page: p, errors } = await openPage(chromium.browser, `${server.origin}/index.html`, null, {},
      { stored });
    await firstPicture(p);
    const label = JSON.stringify(data);
    assert.equal(await kept(p, 'DATA.TXT', 'browser'), laid ?? data, label);
    const notices = await p.evaluate(() => window.seawardNotices);
    if (laid) {
      assert.equal(notices.length, 1, label);
      assert.match(notices[0], /gave no captain's name \(it was empty or cut short\)/, label);
      assert.match(notices[0], new RegExp(`laid out for ${player ?? 'SEAWARD PLAYER'}`), label);
    } else {
      assert.deepEqual(notices, [], label);
    }
    assert.deepEqual(errors, [], label);
    await p.close();
  }
});

test('a name outside ASCII is kept in its nearest ASCII letters, shown before the game', { timeout: 90000 }, async () => {
  const cases = [
    ['Zoë', 'Zoe'],
    ['Łukasz Żółć', 'Lukasz Zolc'],
    ['Straße', 'Strasse'],
    ['Ærøskøbing', 'AEroskobing'],
    ['"Q" Smith', 'Q Smith'],
    // Past the longest name kept, the rest is cut off.
    ['ABCDEFGHIJ'.repeat(4) + 'K', 'ABCDEFGHIJ'.repeat(4)],
    ['Anne  \t Bonny', 'Anne Bonny'],
  ];
  const { page: p } = await openPage(chromium.browser,
    `${server.origin}/index.html?keys=/scripts/quit.keys&fast=1`, '"FIRST"\r\n\x1a');
  let n = 1;
  await runs(p, n);
  for (const [typed, asAscii] of cases) {
    await p.$eval('#name', (e) => { e.value = ''; });
    await p.type('#name', typed);
    const shown = await p.$eval('#kept-as', (e) => e.textContent);
    assert.equal(shown, `kept as ${asAscii}`, typed);
    await p.keyboard.press('Enter');
    await runs(p, ++n);
    assert.equal(await p.$eval('#name', (e) => e.value), asAscii, typed);
    assert.equal(await kept(p, 'player'), asAscii, typed);
  }
  // A name with no letters of ASCII at all leaves the captain as they were.
  await p.$eval('#name', (e) => { e.value = ''; });
  await p.type('#name', '東京');
  assert.equal(await p.$eval('#kept-as', (e) => e.textContent), 'kept as (no letters)');
  await p.keyboard.press('Enter');
  await runs(p, ++n);
  assert.equal(await p.$eval('#name', (e) => e.value), 'Anne Bonny');
  await p.close();
});

test('a name with a comma survives ten games in a row', { timeout: 90000 }, async () => {
  const { page: p } = await openPage(chromium.browser,
    `${server.origin}/index.html?keys=/scripts/quit.keys&fast=1`, '"FIRST"\r\n\x1a');
  await runs(p, 1);
  await p.$eval('#name', (e) => { e.value = ''; });
  await p.type('#name', 'SMITH, JOHN');
  for (let n = 2; n <= 11; ++n) {
    await p.keyboard.press('Enter');
    await runs(p, n);
    assert.equal(await p.$eval('#name', (e) => e.value), 'SMITH, JOHN', `game ${n - 1}`);
    assert.match(await kept(p, 'DATA.TXT'), /^"SMITH, JOHN"\r\n 0 /, `game ${n - 1}`);
  }
  const best = await p.$$eval('#best tbody tr', (trs) => trs.map((tr) => tr.cells[1].textContent));
  assert.deepEqual(best, Array(5).fill('SMITH, JOHN'));
  await p.close();
});

test('the best scores follow the window\'s rule over the games kept', { timeout: 60000 }, async () => {
  // Planted games, oldest first; this game scores 0, is kept last and marked when shown.
  const cases = [
    [['300 1 -1 BEN', '0 1 -1 OLD ZERO', '3900 1 3 ANNE, THE BOLD', '300 1 0 CARL', '600 1 1 DEE',
      '100 1 -1 EVE'],
    // Highest first, the later game first on a tie, five shown.
    ['3900|ANNE, THE BOLD|1|3', '600|DEE|1|1', '300|CARL|1|0', '300|BEN|1|', '100|EVE|1|']],
    // A line no game can end with is passed over, as the result program does.
    [['50 1 -1 ODD', '1200 1 -1 BEN'], ['1200|BEN|1|', '0|NEW|1| *']],
    [['0 1 -1 OLD ZERO', '1200 1 -1 BEN'], ['1200|BEN|1|', '0|NEW|1| *', '0|OLD ZERO|1|']],
    [[], ['0|NEW|1| *']],
  ];
  for (const [games, shown] of cases) {
    const planted = games.map((g) => g + '\n').join('');
    const { page: p } = await openPage(chromium.browser,
      `${server.origin}/index.html?keys=/scripts/quit.keys&fast=1`, '"NEW"\r\n\x1a', {}, {
        before: (scores) => { if (scores) window.seawardTestStorage['SCORES.TXT'] = scores; },
        beforeArgs: [planted],
      });
    await runs(p, 1);
    const rows = await p.$$eval('#best tbody tr', (trs) => trs.map((tr) =>
      // The games' four columns; the replay's mark is the test below's.
      [...tr.cells].slice(0, 4).map((c) => c.textContent).join('|') + (tr.classList.contains('this-game') ? ' *' : '')));
    assert.deepEqual(rows, shown);
    // A game that never reached a cavern names none.
    assert.equal(await p.$eval('#result-text', (e) => e.textContent), 'Score 0\nLevel 1');
    const counted = games.filter((g) => !g.endsWith(' ODD')).map((g) => g + '\n').join('');
    assert.equal(await kept(p, 'SCORES.TXT'), counted + '0 1 -1 NEW\n');
    assert.equal(await kept(p, 'SCORES.TXT', 'browser'), null, 'a test run keeps no score of the player\'s');
    await p.close();
  }
});

// A best game keeps its replay; its row in the best scores is marked when the replay, played
// again by the game while the result stands, reaches what it claims, on the assets this page
// plays on; the mark plays it back, verified. A kept replay claiming more than it reaches,
// played on other assets, or damaged in the storage marks nothing.
test('a best game whose replay verifies is marked and plays back verified; others are not marked', { timeout: 90000 }, async () => {
  // The page packs the native build's assets.
  const digest = async (name) => createHash('sha256').update(await readFile(path.join(path.dirname(nativeGame), 'data', name)))
    .digest('hex');
  const [images, pictures] = [await digest('IMAGES.MVT'), await digest('MORVANTE.TXT')];
  const here = `${images} ${pictures}`;
  // A replay as the first shared links packed it, which the page still reads.
  const packed = (claim, keys) => '#replay=' + deflateRawSync(Buffer.from('# replay of seaward page\n' +
    `# asset IMAGES.MVT sha256 ${images}\n# asset MORVANTE.TXT sha256 ${pictures}\n# claim ${claim}\n${keys}`))
    .toString('base64url');
  const planted = [
    { score: 9000, level: 1, cave: -1, player: 'FORGER', assets: here,
      packed: packed('handed-over score 9000 level 1 cave -1 readings 2', '2 Q\n') },
    { score: 8000, level: 1, cave: -1, player: 'OLDSTER', assets: `${'0'.repeat(64)} ${'1'.repeat(64)}`,
      packed: packed('handed-over score 8000 level 1 cave -1 readings 2', '2 Q\n') },
    { score: 7000, level: 1, cave: -1, player: 'DAMAGED', assets: here, packed: '#replay2=AAAA' },
  ];
  const stored = { 'DATA.TXT': '"VERIFIER"\r\n\x1a',
    'SCORES.TXT': '9000 1 -1 FORGER\n8000 1 -1 OLDSTER\n7000 1 -1 DAMAGED\n', 'best-replays': JSON.stringify(planted) };
  const { page: p, errors } = await openPage(chromium.browser, `${server.origin}/index.html?speed=8`, null, {}, { stored });
  await firstPicture(p);
  await p.keyboard.press('Enter');
  await later(p, 5);
  await p.keyboard.press('6');
  await later(p, 10);
  await giveUpWithQ(p);
  await p.waitForFunction(() => window.seawardBestMarked === 1, { timeout: 30000 });
  const rows = await p.$$eval('#best tbody tr', (l) => l.map((r) => [r.cells[1].textContent, r.cells[4].textContent]));
  assert.deepEqual(rows, [['FORGER', ''], ['OLDSTER', ''], ['DAMAGED', ''], ['VERIFIER', '\u2605']]);
  assert.equal(await p.$eval('#best-verified', (e) => e.hidden), false);
  const keptNow = JSON.parse(await kept(p, 'best-replays', 'browser'));
  assert.deepEqual(keptNow.map((e) => e.player), ['FORGER', 'OLDSTER', 'DAMAGED', 'VERIFIER']);
  assert.equal(keptNow[3].assets, here);
  const played = JSON.parse(await p.evaluate(() => window.seawardResult));

  // The mark plays the replay under REPLAY to the same end, verified, keeping nothing.
  await Promise.all([p.waitForNavigation(), p.click('#best button.verified')]);
  await runs(p, 1);
  assert.match(await p.$eval('#mode', (e) => e.textContent), /^REPLAY/);
  const watched = JSON.parse(await p.evaluate(() => window.seawardResult));
  for (const k of ['outcome', 'score', 'level', 'caveSection', 'keyReads', 'timeMicros']) assert.equal(watched[k], played[k], k);
  assert.match(await p.$eval('#result-text', (e) => e.textContent), new RegExp(`Verified: score ${played.score}, level 1`));
  assert.deepEqual(JSON.parse(await kept(p, 'best-replays', 'browser')), keptNow);
  assert.deepEqual(errors, []);

  // As many as the window keeps: the highest scores, of equal scores the one kept first.
  const order = await p.evaluate(async () => {
    const { keepBestReplay, bestReplays, makeStore } = await import('/storage.js');
    const store = makeStore('memory');
    for (let i = 0; i < 12; ++i) keepBestReplay(store, { score: [5, 9, 5, 1][i % 4] * 100, player: `P${i}`, packed: '#' });
    return bestReplays(store).map((e) => e.player);
  });
  assert.deepEqual(order, ['P1', 'P5', 'P9', 'P0', 'P2', 'P4', 'P6', 'P8', 'P10', 'P3']);
  await p.close();
});
