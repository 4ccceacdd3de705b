// The golden runs' sound in the page: played in headless Chromium at a real pace, the tones
// the page is asked to sound are the golden tone log's, call for call, each in its turn.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFile } from 'node:fs/promises';
import path from 'node:path';
import { goldenRuns, latin1, openPage, serve, useBrowser } from './harness.mjs';

// One tick of the PC timer in units of 1/32, in milliseconds.
const kUnitMillis = 1000 / 18.2 / 32;
const kSpeed = 8;

const { server, chromium } = useBrowser('seaward-tones-', {
  goldenSite: true,
  serve: ({ site }) => serve([['/golden-runs/', goldenRuns], ['/', site]]),
});

// The golden log's calls as [keyReads, frequency, units].
async function goldenTones(run) {
  const text = await readFile(path.join(goldenRuns, run, 'TONES.TXT'), 'latin1');
  assert.ok(text.endsWith('\r\n\x1a'), 'TONES.TXT ends in CR LF and 0x1A');
  return text.slice(0, -3).split('\r\n').map((line) => line.split(' ').map(Number));
}

// The end state's keyReads and outcome.
async function goldenEnd(run) {
  const text = await readFile(path.join(goldenRuns, run, 'STATE.TXT'), 'latin1');
  const value = (name) => text.match(new RegExp(`^${name} (\\S+)\r$`, 'm'))[1];
  return [value('outcome'), Number(value('keyReads'))];
}

// The game that loses every ship, then the whole campaign.
for (const run of ['losses-1', 'campaign-1']) {
  test(`the page sounds the golden tones of ${run}`, { timeout: 240000 }, async () => {
    const before = await readFile(path.join(goldenRuns, run, 'DATA-BEFORE.TXT'));
    const { page, errors } = await openPage(chromium.browser,
      `${server.origin}/index.html?keys=/golden-runs/${run}/keys.txt&speed=${kSpeed}`, latin1(before));
    await page.waitForFunction(() => window.seawardFirstPictureMillis !== undefined, { timeout: 30000 });
    await page.keyboard.press('Enter');
    await page.waitForFunction(() => window.seawardRuns === 1 || window.seawardError, { timeout: 200000 });
    assert.equal(await page.evaluate(() => window.seawardError), undefined);
    assert.deepEqual(errors, []);
    const result = JSON.parse(await page.evaluate(() => window.seawardResult));
    assert.deepEqual([result.outcome, result.keyReads], await goldenEnd(run), 'the golden game');

    const golden = await goldenTones(run);
    const log = await page.evaluate(() => Seaward.sound.log);
    // A call of 0 units only silences the speaker: the page hears it as a silence.
    const heard = log.filter((e) => e.hz > 0);
    const sounding = golden.filter(([, , units]) => units > 0);
    const asText = (hz, units) => `${hz} Hz ${units} units`;
    const ours = heard.map((e) => asText(e.hz, Math.round((e.length * kSpeed) / kUnitMillis)));
    const theirs = sounding.map(([, hz, units]) => asText(hz, units));
    const first = theirs.findIndex((t, i) => ours[i] !== t);
    assert.equal(first === -1 && ours.length === theirs.length, true,
      first === -1 ? `${ours.length} tones, the golden log ${theirs.length}`
        : `tone ${first + 1} (golden reading ${sounding[first][0]}): ${ours[first]}, golden ${theirs[first]}`);
    // Between two tones, at least the silences the golden log's calls of 0 units ask for
    // there (the system port silences the speaker too).
    const gaps = (events, sounds) => events.reduce((counts, e) => {
      if (sounds(e)) counts.push(0);
      else counts[counts.length - 1] += 1;
      return counts;
    }, [0]);
    const ourGaps = gaps(log, (e) => e.hz > 0);
    const goldenGaps = gaps(golden, ([, , units]) => units > 0);
    const short = goldenGaps.findIndex((n, i) => !(ourGaps[i] >= n));
    assert.equal(short, -1, short === -1 ? '' : `${ourGaps[short]} silences before tone ${short + 1}, ` +
      `the golden log has ${goldenGaps[short]} calls of 0 units there`);
    // Events come in their order in time; a tone waits for the one before it to end, unless a
    // silence ended that first.
    let lastAt = -Infinity, free = -Infinity;
    log.forEach((e, i) => {
      assert.ok(e.at >= lastAt - 0.001, `event ${i + 1} at ${e.at} ms, after one at ${lastAt} ms`);
      if (e.hz > 0) assert.ok(e.at >= free - 0.001, `tone ${i + 1} at ${e.at} ms, the last ends at ${free} ms`);
      lastAt = e.at;
      free = e.hz > 0 ? e.at + e.length : Math.min(free, e.at);
    });
    await page.close();
  });
}
