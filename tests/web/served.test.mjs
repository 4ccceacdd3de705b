// The page as scripts/web serves it: compressed, with the page's policy, nosniff and cache
// rules its worker can live with; the golden game under that policy with no violation;
// a second visit with no network plays; a new build replaces the kept one and is announced
// on the first visit after it is installed; it installs.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { cp, readFile, writeFile } from 'node:fs/promises';
import { createServer } from 'node:net';
import path from 'node:path';
import { golden, openPage, root, useBrowser } from './harness.mjs';

const kPolicy = "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'; object-src 'none'; base-uri 'none'";
// The golden campaign needs the assets it was made on.
let port;
const { chromium, site: copy } = useBrowser('seaward-served-', {
  goldenSite: true,
  serve: null,
  ready: async () => {
    await cp(golden, path.join(copy, 'golden'), { recursive: true });
    port = await freePort();
  },
});

async function freePort() {
  const s = createServer();
  await new Promise((r) => s.listen(0, '127.0.0.1', r));
  const p = s.address().port;
  await new Promise((r) => s.close(r));
  return p;
}

// scripts/web --serve-only on the copy, until stop().
async function startServer() {
  const child = spawn('bash', [path.join(root, 'scripts/web'), '--serve-only'], {
    env: { ...process.env, PORT: String(port), SEAWARD_WEB_SITE: copy },
    stdio: ['ignore', 'pipe', 'inherit'],
  });
  await new Promise((resolve, reject) => {
    child.on('exit', (code) => reject(new Error(`the server ended (${code})`)));
    child.stdout.on('data', (d) => { if (/Accepting connections/.test(d)) resolve(); });
  });
  child.removeAllListeners('exit');
  // At once: a graceful stop waits for the browser's kept-alive connections.
  return { stop: () => new Promise((r) => { child.on('exit', r); child.kill('SIGKILL'); }) };
}


test('served with compression, the policy, nosniff and revalidation', { timeout: 60000 }, async () => {
  const server = await startServer();
  try {
    const origin = `http://127.0.0.1:${port}`;
    for (const [file, type, compressed] of [
      ['/', 'text/html', true],
      ['/index.html', 'text/html', true],
      ['/page.js', 'javascript', true],
      ['/seaward.js', 'javascript', true],
      ['/seaward.wasm', 'application/wasm', true],
      ['/sw.js', 'javascript', true],
      ['/seaward.data', 'application/octet-stream', true],
      // Below a kilobyte compression gains nothing.
      ['/manifest.webmanifest', 'application/manifest+json', false],
      ['/icon-192.png', 'image/png', false],
    ]) {
      const r = await fetch(origin + file, { headers: { 'Accept-Encoding': 'gzip' } });
      assert.equal(r.status, 200, file);
      assert.match(r.headers.get('content-type'), new RegExp(type.replace('+', '\\+')), file);
      assert.equal(r.headers.get('x-content-type-options'), 'nosniff', file);
      assert.equal(r.headers.get('content-security-policy'), `${kPolicy}; frame-ancestors 'none'`, file);
      assert.equal(r.headers.get('cache-control'), 'no-cache', file);
      assert.equal(r.headers.get('content-encoding') === 'gzip', compressed, `${file} compressed`);
      await r.arrayBuffer();
    }
    // No listing of a folder, nothing outside the site.
    assert.equal((await fetch(`${origin}/golden/`)).status, 404);
    assert.equal((await fetch(`${origin}/../README.md`)).status, 404);
    const html = await (await fetch(`${origin}/index.html`)).text();
    assert.ok(html.includes(`<meta http-equiv="Content-Security-Policy" content="${kPolicy}">`), 'the meta policy');

    // The golden campaign under both policies: not one violation, not one error.
    const before = await readFile(path.join(golden, 'DATA-BEFORE.TXT'), 'latin1');
    const { page, errors } = await openPage(chromium.browser,
      `${origin}/index.html?keys=/golden/keys.txt&fast=1`, before);
    await page.waitForFunction(() => window.seawardRuns === 1, { timeout: 120000 });
    const result = JSON.parse(await page.evaluate(() => window.seawardResult));
    assert.equal(result.score, 4100);
    assert.equal(result.keyReads, 2690);
    assert.deepEqual(errors, []);
    await page.close();
  } finally {
    await server.stop();
  }
});

test('a second visit plays with no network, a new build replaces the kept one, and it installs', { timeout: 120000 }, async () => {
  const origin = `http://127.0.0.1:${port}`;
  let server = await startServer();
  const { page, errors } = await openPage(chromium.browser, `${origin}/index.html`, null);
  try {
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null, { timeout: 30000 });
    const cdp = await page.createCDPSession();
    const { installabilityErrors: installability } = await cdp.send('Page.getInstallabilityErrors');
    assert.deepEqual(installability, [], 'the page installs as an app');

    // No server at all: the page, its script, wasm and data come from the worker's copy.
    await server.stop();
    server = null;
    await page.reload({ waitUntil: 'load' });
    await page.waitForFunction(() => window.seawardFirstPictureMillis !== undefined, { timeout: 30000 });
    await page.keyboard.press('Enter');
    await page.waitForFunction(() => Seaward.live && Seaward.live.keyReads > 10, { timeout: 30000 });
    assert.equal(await page.evaluate(() => window.seawardError), undefined);

    // A new build: new files and a worker with a new version.
    const worker = await readFile(path.join(copy, 'sw.js'), 'utf8');
    const version = worker.match(/kVersion = '([0-9a-f]+)'/)[1];
    await writeFile(path.join(copy, 'sw.js'), worker.replace(version, 'feedfacefeedface'));
    await writeFile(path.join(copy, 'page.css'),
      (await readFile(path.join(copy, 'page.css'), 'utf8')) + '/* the new build */\n');
    server = await startServer();
    await page.reload({ waitUntil: 'load' });
    // The first visit after the new build is installed says so, and its button reloads.
    await page.waitForFunction(() => document.querySelector('.notice[data-kind="update"]'), { timeout: 30000 });
    assert.match(await page.$eval('.notice[data-kind="update"] p', (e) => e.textContent), /^A new version is ready\./);
    await page.waitForFunction(async () => (await caches.keys()).join() === 'seaward-feedfacefeedface',
      { timeout: 30000 });
    if (process.env.SEAWARD_SHOTS) await page.screenshot({ path: path.join(process.env.SEAWARD_SHOTS, 'new-version.png') });
    await Promise.all([page.waitForNavigation({ waitUntil: 'load' }),
      page.click('.notice[data-kind="update"] button:not(.close)')]);
    const css = await page.evaluate(async () => (await fetch('page.css')).text());
    assert.match(css, /the new build/);
    assert.equal(await page.$('.notice[data-kind="update"]'), null, 'the new build says nothing of it');
    assert.deepEqual(errors.filter((e) => !/ERR_CONNECTION_REFUSED|Failed to fetch|sw\.js/.test(e)), []);
  } finally {
    await page.close();
    await server?.stop();
  }
});
