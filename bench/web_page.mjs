// Speed and size of the browser build, next to the native game in the same run:
//   node bench/web_page.mjs [outdir]   (after scripts/web and npm ci in tests/web)
// passes per second without pacing (once round the sea clear of everything, and the golden
// campaign), the download compressed, the time to the first picture, and screenshots.
import { execFile } from 'node:child_process';
import { promisify } from 'node:util';
import { mkdir, mkdtemp, readFile, readdir, rm, stat, writeFile, copyFile, chmod } from 'node:fs/promises';
import { gzipSync } from 'node:zlib';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { golden, launch, nativeGame, openPage, root, serve, site } from '../tests/web/harness.mjs';

const run = promisify(execFile);
const kReads = 100000; // more than the round trip takes
const kRounds = 5;
const out = path.resolve(process.argv[2] ?? path.join(root, 'build/web-bench'));
await mkdir(out, { recursive: true });

const scratch = await mkdtemp(path.join(tmpdir(), 'seaward-bench-'));
await copyFile(path.join(root, 'tests/sea_scripts/round_trip.keys'), path.join(scratch, 'round_trip.keys'));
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
  // Each side plays a key script whole and cut off at its first reading; the difference is
  // the passes alone, without start-up, process start or page load. Best of kRounds.
  async function nativeRun(keys, maxReads) {
    const t0 = process.hrtime.bigint();
    await run(nativeGame, ['--headless', '--data-dir', scratch, '--keys', keys,
      '--max-reads', String(maxReads), '--state', path.join(scratch, 'state.json')]);
    const wall = Number(process.hrtime.bigint() - t0) / 1e9;
    const reads = JSON.parse(await readFile(path.join(scratch, 'state.json'), 'utf8')).keyReads;
    return { reads, wall };
  }
  async function browserRun(url, maxReads) {
    const { page } = await openPage(chromium.browser,
      `${server.origin}/index.html?keys=${url}&fast=1&maxReads=${maxReads}`, '"BENCH"\r\n\x1a');
    await page.waitForFunction(() => window.seawardRuns === 1, { timeout: 120000 });
    const stats = await page.evaluate(() => window.seawardStats);
    await page.close();
    return { reads: stats.keyReads, wall: stats.runMillis / 1000 };
  }
  async function passesPerSecond(play) {
    const best = async (maxReads) => {
      let b = null;
      for (let i = 0; i < kRounds; ++i) {
        const r = await play(maxReads);
        b = b && b.wall <= r.wall ? b : r;
      }
      return b;
    };
    const whole = await best(kReads);
    const start = await best(1);
    const passes = whole.reads - start.reads;
    return { passes, perSecond: Math.round(passes / (whole.wall - start.wall)) };
  }
  for (const [name, file, url] of [
    ['roundTrip', path.join(scratch, 'round_trip.keys'), '/bench/round_trip.keys'],
    ['goldenCampaign', path.join(golden, 'keys.txt'), '/golden/keys.txt'],
  ]) {
    const native = await passesPerSecond((n) => nativeRun(file, n));
    const browser = await passesPerSecond((n) => browserRun(url, n));
    figures[name] = {
      passes: native.passes,
      nativePassesPerSecond: native.perSecond,
      browserPassesPerSecond: browser.perSecond,
      browserToNative: Number((browser.perSecond / native.perSecond).toFixed(3)),
    };
  }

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
