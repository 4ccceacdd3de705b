// The page waits for the browser in two ways: by suspending the game's WebAssembly (JSPI),
// where the browser can, and with the seaward-asyncify build elsewhere. Both end the golden
// campaign as the golden run does.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { readFile, rm } from 'node:fs/promises';
import path from 'node:path';
import { golden, latin1, launch, openPage, serve, siteOnGoldenAssets } from './harness.mjs';

let server;
let chromium;
let goldenSite;

before(async () => {
  goldenSite = await siteOnGoldenAssets();
  server = await serve([['/golden/', golden], ['/', goldenSite]]);
  chromium = await launch();
});
after(async () => {
  await chromium?.close();
  await server?.close();
  if (goldenSite) await rm(goldenSite, { recursive: true, force: true });
});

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
    const state = {};
    for (const line of (await readFile(path.join(golden, 'STATE.TXT'), 'latin1')).split(/\r?\n/)) {
      const [name, value] = line.replace(/\x1a/g, '').trim().split(/\s+/);
      if (name) state[name] = value;
    }
    for (const name of ['score', 'shipsLeft', 'section', 'shipX', 'shipY', 'killCount', 'level',
      'caveSection', 'keyReads']) {
      assert.equal(String(result[name]), state[name], `${stacks}: ${name}`);
    }
    assert.equal(result.outcome, state.outcome);
    await page.close();
  });
}
