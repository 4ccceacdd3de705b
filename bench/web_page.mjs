// Speed and size of the browser build, next to the native game in the same run:
//   node bench/web_page.mjs [outdir]   (after scripts/web and npm ci in tests/web)
// sea passes per second without pacing (the ship stopped in section 13 while the hazards
// come and go), the download compressed, the time to the first picture, and screenshots.
import { execFile } from 'node:child_process';
import { promisify } from 'node:util';
import { mkdir, mkdtemp, readFile, readdir, rm, stat, writeFile, copyFile, chmod } from 'node:fs/promises';
import { gzipSync } from 'node:zlib';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { launch, nativeGame, openPage, root, serve, site } from '../tests/web/harness.mjs';

const run = promisify(execFile);
const kReads = 20000;
const kRounds = 3;
const out = path.resolve(process.argv[2] ?? path.join(root, 'build/web-bench'));
await mkdir(out, { recursive: true });

const scratch = await mkdtemp(path.join(tmpdir(), 'seaward-bench-'));
await writeFile(path.join(scratch, 'stopped.keys'), '1 S\n');
for (const f of ['IMAGES.MVT', 'MORVANTE.TXT']) {
  await copyFile(path.join(path.dirname(nativeGame), 'data', f), path.join(scratch, f));
}
await writeFile(path.join(scratch, 'DATA.TXT'), '"BENCH"\r\n\x1a');
await writeFile(path.join(scratch, 'MORVANTE'), '#!/bin/sh\nexit 0\n');
await chmod(path.join(scratch, 'MORVANTE'), 0o755);

const server = await serve([['/bench/', scratch]]);
const chromium = await launch();
const figures = {};
try {
  // The native game, the whole process timed.
  let nativeBest = 0;
  for (let i = 0; i < kRounds; ++i) {
    const t0 = process.hrtime.bigint();
    await run(nativeGame, ['--headless', '--data-dir', scratch, '--keys', path.join(scratch, 'stopped.keys'),
      '--max-reads', String(kReads), '--state', path.join(scratch, 'state.json')]);
    const seconds = Number(process.hrtime.bigint() - t0) / 1e9;
    const reads = JSON.parse(await readFile(path.join(scratch, 'state.json'), 'utf8')).keyReads;
    nativeBest = Math.max(nativeBest, reads / seconds);
  }

  // The browser: from the game's start to its end, start-up included as natively.
  let browserBest = 0;
  for (let i = 0; i < kRounds; ++i) {
    const { page } = await openPage(chromium.browser,
      `${server.origin}/index.html?keys=/bench/stopped.keys&fast=1&maxReads=${kReads}`, '"BENCH"\r\n\x1a');
    await page.waitForFunction(() => window.seawardRuns === 1, { timeout: 120000 });
    const stats = await page.evaluate(() => window.seawardStats);
    browserBest = Math.max(browserBest, stats.keyReads / (stats.runMillis / 1000));
    await page.close();
  }
  figures.nativePassesPerSecond = Math.round(nativeBest);
  figures.browserPassesPerSecond = Math.round(browserBest);
  figures.browserToNative = Number((browserBest / nativeBest).toFixed(3));

  // The first picture (the start card), in milliseconds from the start of navigation.
  const firsts = [];
  for (let i = 0; i < 5; ++i) {
    const { page } = await openPage(chromium.browser, `${server.origin}/index.html`);
    await page.waitForFunction(() => window.seawardFirstPictureMillis !== undefined, { timeout: 30000 });
    firsts.push(await page.evaluate(() => window.seawardFirstPictureMillis));
    if (i === 0) await page.screenshot({ path: path.join(out, 'start-card.png') });
    await page.close();
  }
  firsts.sort((a, b) => a - b);
  figures.firstPictureMillisMedian = Math.round(firsts[2]);
  figures.firstPictureMillisWorst = Math.round(firsts[4]);

  // A game under way, as a player sees it.
  const { page } = await openPage(chromium.browser, `${server.origin}/index.html`);
  await page.waitForFunction(() => window.seawardFirstPictureMillis !== undefined);
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => Seaward.live && Seaward.live.keyReads >= 30, { timeout: 30000 });
  await page.screenshot({ path: path.join(out, 'playing.png') });
  await page.keyboard.press('Escape');
  await page.waitForFunction(() => Seaward.paused);
  await new Promise((r) => setTimeout(r, 200));
  await page.screenshot({ path: path.join(out, 'paused.png') });
  await page.close();

  // The result screen after the golden campaign.
  const { page: done } = await openPage(chromium.browser,
    `${server.origin}/index.html?keys=/golden/keys.txt&fast=1`, '"CAPTAIN, RET."\r\n 12 \r\n\x1a');
  await done.waitForFunction(() => window.seawardRuns === 1, { timeout: 120000 });
  await done.screenshot({ path: path.join(out, 'result.png') });
  await done.close();

  // What a browser downloads, each file compressed as a web server would.
  let total = 0;
  figures.files = {};
  for (const name of (await readdir(site)).sort()) {
    const file = path.join(site, name);
    if (!(await stat(file)).isFile()) continue;
    const bytes = await readFile(file);
    const packed = gzipSync(bytes, { level: 9 }).length;
    figures.files[name] = { bytes: bytes.length, gzip: packed };
    total += packed;
  }
  figures.downloadGzipBytes = total;
} finally {
  await chromium.close();
  await server.close();
  await rm(scratch, { recursive: true, force: true });
}

await writeFile(path.join(out, 'figures.json'), JSON.stringify(figures, null, 2) + '\n');
console.log(JSON.stringify(figures, null, 2));
console.log(`screenshots in ${out}`);
