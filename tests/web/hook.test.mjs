// The test hook from a hostile link's side: a run it starts keeps nothing of the player's,
// its key script comes from this site alone and whole, and whatever is wrong with one is
// said on the page, never left at "Loading".
import { test, after } from 'node:test';
import assert from 'node:assert/strict';
import { openPage, serve, useBrowser } from './harness.mjs';

const otherHits = [];
let other;
const redirect = (to) => (req, res) => {
  res.writeHead(302, { Location: to() });
  res.end();
};
const { server, chromium } = useBrowser('seaward-scripts-', {
  files: {
    'words.keys': '1 hello there\n',
    'huge-number.keys': '99999999999999999999 4\n',
    'negative.keys': '-5 4\n',
    'stick.keys': '3 stick 100 300\n',
    'binary.keys': Buffer.from([0x31, 0x20, 0x34, 0x0a, 0x00, 0xff, 0x89, 0x50, 0x4e, 0x47]),
    'long-line.keys': '1 ' + 'x'.repeat(100 * 1024) + '\n',
    'too-large.keys': '1 4\n'.repeat(2.5 * 1024 * 1024),
    'quit.keys': '30 4\n60 Q\n',
  },
  serve: ({ scratch }) => serve([['/scripts/', scratch]], {
    routes: {
      '/away.keys': redirect(() => `${other.origin}/keys.txt`),
      '/here.keys': redirect(() => '/scripts/quit.keys'),
    },
  }),
  // Another site that lets anyone read its script.
  ready: async () => {
    other = await serve([], {
      routes: {
        '/keys.txt': (req, res) => {
          otherHits.push(req.url);
          res.writeHead(200, { 'Access-Control-Allow-Origin': '*', 'Content-Type': 'text/plain' });
          res.end('1 Q\n');
        },
      },
    });
  },
});
after(() => other?.close());

const planted = {
  'DATA.TXT': '"ALICE"\r\n 5000          3             2 \r\n\x1a',
  'CHK.GME': ' 1 \r\n\x1a',
  'SCORES.TXT': '5000 3 2 ALICE\n',
  player: 'ALICE',
};

test('a run of the test hook keeps nothing in the player\'s storage', { timeout: 120000 }, async () => {
  for (const query of ['fast=1', 'fast=1&maxReads=50', 'keys=/scripts/quit.keys&fast=1',
    'keys=/scripts/quit.keys&maxReads=40&fast=1', 'maxReads=50&speed=8', 'keys=/scripts/quit.keys&speed=8']) {
    const { page, errors } = await openPage(chromium.browser, `${server.origin}/index.html?${query}`,
      null, {}, { stored: planted });
    // Played at its pace, the run waits for the start card to be answered.
    if (!query.includes('fast=1')) {
      await page.waitForFunction(() => window.seawardFirstPictureMillis !== undefined, { timeout: 30000 });
      await page.keyboard.press('Enter');
    }
    await page.waitForFunction(() => window.seawardRuns === 1, { timeout: 60000 });
    const stored = await page.evaluate(() => Object.fromEntries(Object.keys(localStorage)
      .filter((k) => k.startsWith('seaward/')).map((k) => [k.slice(8), localStorage.getItem(k)])));
    assert.deepEqual(stored, planted, query);
    // What the run kept went to its own storage, and the page says what kind of run it was.
    const own = await page.evaluate(() => Seaward.store.get('DATA.TXT'));
    assert.ok(own === null || /^"?SEAWARD PLAYER/.test(own), `${query}: ${own}`);
    assert.equal(await page.$eval('#mode', (e) => e.hidden), false, query);
    assert.match(await page.$eval('#mode', (e) => e.textContent), /TEST RUN/, query);
    assert.deepEqual(errors, [], query);
    await page.close();
  }
});

test('a key script from another site, or behind a redirect, is refused', { timeout: 60000 }, async () => {
  const cases = [
    [`${'http://localhost:1'}/keys.txt`, /must come from this site, not http:\/\/localhost:1/],
    ['OTHER/keys.txt', /must come from this site/],
    ['/away.keys', /could not be fetched .*redirects/],
    ['/here.keys', /could not be fetched .*redirects/],
    ['/scripts/missing.keys', /could not be fetched \(HTTP 404\)/],
    // Addresses that name no file of a site are answered in words, not by what they parse to.
    ['data:text/plain,5%20Q', /must be a file on this site \(such as keys=\/replays\/game.keys\); a data: address is not one\./],
    ['javascript:alert(1)', /a javascript: address is not one/],
    ['', /asks for a key script but names none/],
    ['  ', /asks for a key script but names none/],
  ];
  for (const [keys, message] of cases) {
    const url = keys.replace('OTHER', other.origin);
    const { page } = await openPage(chromium.browser,
      `${server.origin}/index.html?keys=${encodeURIComponent(url)}&fast=1`);
    await page.waitForFunction(() => window.seawardError !== undefined, { timeout: 30000 });
    assert.match(await page.$eval('#status', (e) => (e.hidden ? '' : e.textContent)), message, keys);
    assert.equal(await page.evaluate(() => window.seawardRuns), undefined, keys);
    await page.close();
  }
  assert.deepEqual(otherHits, [], 'the other site was never asked');
});

test('each bad key script says on the page what is wrong with it', { timeout: 60000 }, async () => {
  const cases = [
    ['words.keys', /cannot be played: key script line 1: expected 'N KEY'/],
    ['huge-number.keys', /cannot be played: key script line 1: expected a reading number/],
    ['negative.keys', /cannot be played: key script line 1: expected a reading number/],
    ['stick.keys', /cannot be played: key script line 1: stick readings must be 0 to 255/],
    ['binary.keys', /is not a key script: line 2 holds binary data \(byte 0x00\)/],
    ['long-line.keys', /cannot be played: key script line 1: expected 'N KEY'/],
    ['too-large.keys', /is larger than 8 MB/],
  ];
  for (const [name, message] of cases) {
    const { page } = await openPage(chromium.browser,
      `${server.origin}/index.html?keys=/scripts/${name}&fast=1`);
    await page.waitForFunction(() => window.seawardError !== undefined, { timeout: 30000 })
      .catch(() => assert.fail(`${name}: no message`));
    const status = await page.$eval('#status', (e) => (e.hidden ? '' : e.textContent));
    assert.match(status, message, name);
    assert.doesNotMatch(status, /Loading/, name);
    assert.equal(await page.evaluate(() => window.seawardRuns), undefined, name);
    await page.close();
  }
});

test('storage the browser will not keep or give is said on the page, and the game plays on', { timeout: 60000 }, async () => {
  const cases = [
    ['setItem', 'm', /would not keep mute \(QuotaExceededError\)/],
    ['getItem', null, /lets this page read nothing it kept \(SecurityError\)/],
  ];
  for (const [call, key, message] of cases) {
    const { page } = await openPage(chromium.browser, `${server.origin}/index.html`, null, {}, {
      before: (name) => {
        const fault = name === 'setItem' ? 'QuotaExceededError' : 'SecurityError';
        Storage.prototype[name] = function refuse() {
          throw new DOMException('refused', fault);
        };
      },
      beforeArgs: [call],
    });
    await page.waitForFunction(() => window.seawardFirstPictureMillis !== undefined, { timeout: 30000 });
    if (key) await page.keyboard.press(key);
    const notices = await page.evaluate(() => window.seawardNotices);
    assert.ok(notices.some((n) => message.test(n) && /gone when the page closes/.test(n)),
      `${call}: ${notices.join('\n')}`);
    assert.equal(await page.$eval('#notices', (e) => e.hidden), false, call);
    await page.keyboard.press('Enter');
    await page.waitForFunction(() => Seaward.live && Seaward.live.keyReads > 5, { timeout: 30000 });
    await page.close();
  }
});

test('the address\'s speed and reading limit are held to their range', { timeout: 60000 }, async () => {
  const cases = [
    // query, the speed played at, the readings allowed (0: no limit)
    ['speed=100', 8, 0],
    ['speed=8', 8, 0],
    ['speed=7.5', 7.5, 0],
    ['speed=0.25', 0.25, 0],
    ['speed=0.1', 0.25, 0],
    ['speed=-2', 0.25, 0],
    ['speed=fast', 1, 0],
    ['maxReads=-3', 1, 0],
    ['maxReads=many', 1, 0],
    ['maxReads=40.9', 1, 40],
  ];
  for (const [query, speed, maxReads] of cases) {
    const { page } = await openPage(chromium.browser, `${server.origin}/index.html?fast=1&${query}`);
    assert.deepEqual(await page.evaluate(() => [Seaward.request.speed, Seaward.request.maxReads]),
      [speed, maxReads], query);
    if (maxReads > 0) {
      await page.waitForFunction(() => window.seawardRuns === 1, { timeout: 30000 });
      assert.equal(JSON.parse(await page.evaluate(() => window.seawardResult)).keyReads, maxReads, query);
    }
    await page.close();
  }
});
