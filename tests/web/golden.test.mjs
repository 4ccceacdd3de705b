// The golden campaign played through the page's test hook in headless Chromium: the final
// state, the page on the canvas and the hand-over files must be the golden ones, and the
// same as the native game's.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { promisify } from 'node:util';
import { readFile, writeFile, copyFile, mkdtemp, rm, chmod, readdir, stat } from 'node:fs/promises';
import { gzipSync } from 'node:zlib';
import { tmpdir } from 'node:os';
import path from 'node:path';
import {
  golden, goldenAssets, kept as keptFile, latin1, nativeGame, openPage, pageFromCanvas,
  pageRows, serve, site, useBrowser,
} from './harness.mjs';

const run = promisify(execFile);
const { server, chromium } = useBrowser('seaward-golden-', {
  goldenSite: true,
  serve: ({ site }) => serve([['/golden/', golden], ['/', site]]),
});

function goldenState(text) {
  const state = {};
  for (const line of text.replace(/\x1a/g, '').split(/\r?\n/)) {
    const [name, value] = line.trim().split(/\s+/);
    if (name) state[name] = value;
  }
  return state;
}

// The native game on the same key script, in a folder of its own.
async function playNative() {
  const dir = await mkdtemp(path.join(tmpdir(), 'seaward-native-'));
  try {
    for (const f of ['IMAGES.MVT', 'MORVANTE.TXT']) {
      await copyFile(path.join(goldenAssets, f), path.join(dir, f));
    }
    await copyFile(path.join(golden, 'DATA-BEFORE.TXT'), path.join(dir, 'DATA.TXT'));
    await writeFile(path.join(dir, 'MORVANTE'), '#!/bin/sh\nexit 0\n');
    await chmod(path.join(dir, 'MORVANTE'), 0o755);
    await run(nativeGame, ['--headless', '--data-dir', dir, '--keys', path.join(golden, 'keys.txt'),
      '--state', path.join(dir, 'state.json')]);
    return {
      state: (await readFile(path.join(dir, 'state.json'), 'utf8')).trim(),
      data: await readFile(path.join(dir, 'DATA.TXT')),
      check: await readFile(path.join(dir, 'CHK.GME')),
    };
  } finally {
    await rm(dir, { recursive: true, force: true });
  }
}

// The program handed over to lives in another folder on each side.
const withoutProgram = (json) => ({ ...JSON.parse(json), message: path.basename(JSON.parse(json).message) });

test('the golden campaign in the browser ends as the golden files and the native game', async () => {
  const before = await readFile(path.join(golden, 'DATA-BEFORE.TXT'));
  const { page, errors } = await openPage(chromium.browser,
    `${server.origin}/index.html?keys=/golden/keys.txt&fast=1`, latin1(before));
  await page.waitForFunction(() => window.seawardResult !== undefined || window.seawardError,
    { timeout: 120000 });
  assert.equal(await page.evaluate(() => window.seawardError), undefined);
  assert.deepEqual(errors, []);
  const json = await page.evaluate(() => window.seawardResult);
  const result = JSON.parse(json);

  const expected = goldenState(await readFile(path.join(golden, 'STATE.TXT'), 'utf8'));
  for (const name of ['score', 'shipsLeft', 'section', 'shipX', 'shipY', 'killCount', 'level',
    'caveSection', 'keyReads']) {
    assert.equal(String(result[name]), expected[name], name);
  }
  assert.equal(result.outcome, expected.outcome);

  // The canvas shows the page the game ended on, and that page is the golden one outside
  // the bottom text row, where each side prints in a font of its own.
  const shown = await pageFromCanvas(page);
  const hooked = Buffer.from(await page.evaluate(() => window.seawardPage), 'base64');
  assert.equal(hooked.length, 16384);
  assert.ok(shown.equals(hooked), 'the canvas shows the page the hook gives');
  const goldenPage = await readFile(path.join(golden, 'PAGE.BIN'));
  assert.ok(pageRows(hooked, 0, 192).equals(pageRows(goldenPage, 0, 192)), 'the golden page');

  // DATA.TXT is kept in the run's storage; CHK.GME was written beside it.
  const kept = await keptFile(page, 'DATA.TXT');
  // The golden DATA.TXT lost the name's quotes, so that the next game would read "CAPTAIN"
  // alone; the game now keeps them. Every other byte is the golden one.
  const goldenBytes = await readFile(path.join(golden, 'DATA.TXT'));
  assert.equal(goldenBytes.subarray(0, 15).toString('latin1'), 'CAPTAIN, RET.\r\n');
  const goldenData = Buffer.concat([Buffer.from('"CAPTAIN, RET."', 'latin1'),
    goldenBytes.subarray(13)]);
  assert.ok(Buffer.from(kept, 'latin1').equals(goldenData), 'DATA.TXT in storage');
  const files = await page.evaluate(() => window.seawardFiles);
  assert.ok(Buffer.from(files['CHK.GME'], 'base64').equals(await readFile(path.join(golden, 'CHK.GME'))));

  const native = await playNative();
  assert.deepEqual(withoutProgram(json), withoutProgram(native.state));
  assert.ok(native.data.equals(goldenData), 'native DATA.TXT');

  // The result screen stands in for the main program and offers the next game.
  assert.equal(await page.$eval('#result', (e) => e.hidden), false);
  assert.equal(await page.$eval('#result-text', (e) => e.textContent),
    'Score 4100\nLevel 1, cavern section 0');
  // The name the next game will read from the DATA.TXT this one wrote.
  assert.equal(await page.$eval('#name', (e) => e.value),
    kept.startsWith('"') ? 'CAPTAIN, RET.' : 'CAPTAIN');
  await page.close();
});

test('play again starts the next game on the DATA.TXT the last one left', async () => {
  // A first visit: the page gives the player the main program's fresh DATA.TXT.
  const { page, errors } = await openPage(chromium.browser,
    `${server.origin}/index.html?keys=/golden/keys.txt&fast=1`, null);
  const ended = (n) => page.waitForFunction((k) => window.seawardRuns === k, { timeout: 120000 }, n);
  const kept = () => keptFile(page, 'DATA.TXT');
  await ended(1);
  assert.equal(await kept(), 'SEAWARD PLAYER\r\n 4100          1             0 \r\n\x1a');
  await page.click('#again');
  await ended(2);
  // The first item now stands unquoted and is read as it stands.
  assert.equal(await kept(), 'SEAWARD PLAYER\r\n 4100          1             0 \r\n\x1a');

  // A new name goes in quotes, so its comma survives the next game's reading; a quote of
  // the player's own is left out.
  await page.$eval('#name', (e) => { e.value = ''; });
  await page.type('#name', 'ANNE, "THE" BOLD');
  await page.keyboard.press('Enter');
  await ended(3);
  assert.equal(await kept(), '"ANNE, THE BOLD"\r\n 4100          1             0 \r\n\x1a');
  assert.equal(await page.$eval('#result', (e) => e.hidden), false);
  assert.deepEqual(errors, []);
  await page.close();
});

test('a run cut short hands nothing over and keeps what was stored', async () => {
  const stored = '"ANNE"\r\n 5 \r\n\x1a';
  const { page } = await openPage(chromium.browser,
    `${server.origin}/index.html?keys=/golden/keys.txt&fast=1&maxReads=40`, stored);
  await page.waitForFunction(() => window.seawardRuns === 1, { timeout: 60000 });
  const result = JSON.parse(await page.evaluate(() => window.seawardResult));
  assert.equal(result.outcome, 'stopped');
  assert.equal(result.keyReads, 40);
  assert.equal(await page.$eval('#result-title', (e) => e.textContent), 'Stopped');
  assert.equal(await page.$eval('#result-text', (e) => e.textContent), `Score ${result.score}\n${result.message}`);
  assert.equal(await page.$eval('#again', (e) => e.textContent), 'play again');
  assert.equal(await keptFile(page, 'DATA.TXT'), stored);
  assert.equal(await page.evaluate(() => window.seawardFiles['CHK.GME']), undefined);
  await page.close();
});

// The page waits for the browser in two ways: by suspending the game's WebAssembly (JSPI),
// where the browser can, and with the seaward-asyncify build elsewhere. Both end the golden
// campaign as the golden run does.
for (const [stacks, hook] of [
  ['jspi', () => {}],
  ['asyncify', () => { window.seawardWithoutJspi = true; }],
]) {
  test(`the golden campaign ends as the golden run with ${stacks}`, { timeout: 120000 }, async () => {
    const dataBefore = await readFile(path.join(golden, 'DATA-BEFORE.TXT'));
    const { page, errors } = await openPage(chromium.browser,
      `${server.origin}/index.html?keys=/golden/keys.txt&fast=1`, latin1(dataBefore), {},
      { before: hook });
    await page.waitForFunction(() => window.seawardResult !== undefined || window.seawardError,
      { timeout: 100000 });
    assert.equal(await page.evaluate(() => window.seawardError), undefined);
    assert.deepEqual(errors, []);
    assert.equal(await page.evaluate(() => window.seawardStats.stacks), stacks);
    const result = JSON.parse(await page.evaluate(() => window.seawardResult));
    const state = goldenState(await readFile(path.join(golden, 'STATE.TXT'), 'utf8'));
    for (const name of ['score', 'shipsLeft', 'section', 'shipX', 'shipY', 'killCount', 'level',
      'caveSection', 'keyReads']) {
      assert.equal(String(result[name]), state[name], `${stacks}: ${name}`);
    }
    assert.equal(result.outcome, state.outcome);
    await page.close();
  });
}

test('the download is under 1 MB compressed', async () => {
  let total = 0;
  for (const name of await readdir(site)) {
    const file = path.join(site, name);
    if ((await stat(file)).isFile()) total += gzipSync(await readFile(file), { level: 9 }).length;
  }
  assert.ok(total > 0 && total < 1024 * 1024, `${total} bytes`);
});

