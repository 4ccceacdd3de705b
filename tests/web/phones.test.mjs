// The result screen on phones held upright and sideways: whole, or scrolled to, every part of
// it on the screen and answering a tap, nothing cut at a side; "play again" starts the next
// game. SEAWARD_SHOTS=DIR keeps a picture of each.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import path from 'node:path';
import { openPage, serve, useBrowser } from './harness.mjs';

const it = useBrowser('seaward-phone-scripts-', {
  files: { 'quit.keys': '30 4\n60 Q\n' },
  serve: ({ scratch }) => serve([['/scripts/', scratch]]),
});

const kPhones = [[360, 640], [375, 667], [390, 844]];
// Five games with the longest names kept, and none before this game's.
const kFive = ['3900 1 3 ', '2800 1 2 ', '1700 1 1 ', '600 1 0 ', '500 1 -1 ']
  .map((g, i) => g + String.fromCharCode(65 + i).repeat(40) + '\n').join('');

// Where each part of the result screen lies once scrolled into view, and what a tap at its
// middle would reach.
async function parts(p) {
  return p.evaluate(() => {
    const form = document.getElementById('result');
    const out = { scrollWidth: form.scrollWidth, clientWidth: form.clientWidth, parts: [] };
    const els = [document.getElementById('result-title'), document.getElementById('result-text'),
      ...document.querySelectorAll('#best tr'), document.getElementById('name'),
      ...form.querySelectorAll('button')];
    for (const e of els) {
      e.scrollIntoView({ block: 'nearest', inline: 'nearest' });
      const r = e.getBoundingClientRect();
      const hit = document.elementFromPoint(r.left + r.width / 2, r.top + r.height / 2);
      out.parts.push({ what: e.id || e.tagName + ':' + e.textContent.slice(0, 12), top: r.top,
        bottom: r.bottom, left: r.left, right: r.right, reached: hit === e || e.contains(hit) });
    }
    form.scrollTop = 0;
    return out;
  });
}

for (const scores of ['five', 'one']) {
  test(`the result screen is whole on phones, with ${scores} best score${scores === 'one' ? '' : 's'}`, { timeout: 120000 }, async () => {
    for (const [w, h] of kPhones.flatMap(([a, b]) => [[a, b], [b, a]])) {
      const label = `${w}x${h} ${scores}`;
      // With five scores, a notice too (the name cut at its comma) takes room at the top.
      const { page: p, errors } = await openPage(it.chromium.browser,
        `${it.server.origin}/index.html?keys=/scripts/quit.keys&fast=1`,
        scores === 'five' ? 'CAPTAIN, RET.\r\n\x1a' : '"CAPTAIN, RET."\r\n\x1a',
        { width: w, height: h, isMobile: true, hasTouch: true }, {
          before: (planted) => {
            window.seawardNoticeMillis = 600000;
            window.seawardTestStorage['SCORES.TXT'] = planted;
          },
          beforeArgs: [scores === 'five' ? kFive : ''],
        });
      await p.waitForFunction(() => window.seawardRuns === 1, { timeout: 60000 });
      // The screen as it settles: the game's row, when shown, starred once its replay is
      // played again (five planted scores leave it out).
      await p.waitForFunction(() => window.seawardBestMarked === 1, { timeout: 60000 });
      assert.equal(await p.$$eval('#best button.verified', (l) => l.length), scores === 'five' ? 0 : 1, label);
      assert.equal((await p.$$('.notice')).length, scores === 'five' ? 1 : 0, label);
      const seen = await parts(p);
      assert.ok(seen.scrollWidth <= seen.clientWidth, `${label}: ${seen.scrollWidth} wide in ${seen.clientWidth}`);
      for (const part of seen.parts) {
        const where = `${label}: ${part.what} at ${JSON.stringify(part)}`;
        assert.ok(part.top >= -1 && part.bottom <= h + 1 && part.left >= -1 && part.right <= w + 1, where);
        assert.ok(part.reached, `${where} does not take a tap`);
      }
      if (process.env.SEAWARD_SHOTS) {
        await p.screenshot({ path: path.join(process.env.SEAWARD_SHOTS, `result-${label.replace(' ', '-')}.png`) });
      }
      const again = await p.$eval('#again', (e) => {
        e.scrollIntoView({ block: 'nearest' });
        const r = e.getBoundingClientRect();
        return { x: r.left + r.width / 2, y: r.top + r.height / 2 };
      });
      await p.touchscreen.tap(again.x, again.y);
      await p.waitForFunction(() => window.seawardRuns === 2, { timeout: 60000 });
      assert.deepEqual(errors, [], label);
      await p.close();
    }
  });
}
