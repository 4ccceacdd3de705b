// Speed and size of the browser build, next to the native game in the same run:
//   node bench/web_page.mjs [outdir]   (after scripts/web and npm ci in tests/web)
// passes per second without pacing (once round the sea clear of everything on the game's
// assets, and the long script, bench/data/seven-campaigns.keys, on the golden runs' assets),
// in a fresh page and in later games of the same page, the share of the CPU the page takes
// while it plays the long script at the PC's pace, the download compressed, the time to the first picture on a first visit and on
// a visit with no network, and screenshots (start card, game, pause, result with the best
// scores, a replay, the demo, the phone's start card).
import { execFile } from 'node:child_process';
import { promisify } from 'node:util';
import { mkdir, mkdtemp, readFile, readdir, rm, stat, writeFile, copyFile, chmod } from 'node:fs/promises';
import { gzipSync } from 'node:zlib';
import { tmpdir } from 'node:os';
import path from 'node:path';
import {
  golden, goldenAssets, launch, nativeGame, openPage, root, serve, site, siteOnGoldenAssets,
} from '../tests/web/harness.mjs';

const run = promisify(execFile);
const kReads = 100000; // more than the round trip takes
const kRounds = 5;
// Games played again in the same page after its first, whose code the browser has optimized.
const kLaterGames = 3;
// The paced game's CPU share is taken over this long, once it has played a while.
const kPacedMillis = 10000;
const out = path.resolve(process.argv[2] ?? path.join(root, 'build/web-bench'));
await mkdir(out, { recursive: true });

const scratch = await mkdtemp(path.join(tmpdir(), 'seaward-bench-'));
await copyFile(path.join(root, 'tests/sea_scripts/round_trip.keys'), path.join(scratch, 'round_trip.keys'));
// A folder to play in: the assets, a DATA.TXT and a main program that ends at once.
async function playFolder(dir, assets) {
  for (const f of ['IMAGES.MVT', 'MORVANTE.TXT']) await copyFile(path.join(assets, f), path.join(dir, f));
  await writeFile(path.join(dir, 'DATA.TXT'), '"BENCH"\r\n\x1a');
  await writeFile(path.join(dir, 'MORVANTE'), '#!/bin/sh\nexit 0\n');
  await chmod(path.join(dir, 'MORVANTE'), 0o755);
}
await playFolder(scratch, path.join(path.dirname(nativeGame), 'data'));
// The long script plays on the golden runs' assets, natively and in a copy of the site that
// holds them.
const goldenScratch = await mkdtemp(path.join(tmpdir(), 'seaward-bench-golden-'));
await playFolder(goldenScratch, goldenAssets);
await copyFile(path.join(root, 'bench/data/seven-campaigns.keys'),
  path.join(goldenScratch, 'seven-campaigns.keys'));
const goldenSite = await siteOnGoldenAssets();

const server = await serve([['/bench/', scratch]]);
const goldenServer = await serve([['/bench/', goldenScratch], ['/', goldenSite]]);
const chromium = await launch();
const figures = {};
try {
  // Each side plays a key script whole and cut off at its first reading; the difference is
  // the passes alone, without start-up, process start or page load. Best of kRounds.
  async function nativeRun(dir, keys, maxReads) {
    const t0 = process.hrtime.bigint();
    await run(nativeGame, ['--headless', '--data-dir', dir, '--keys', keys,
      '--max-reads', String(maxReads), '--state', path.join(dir, 'state.json')]);
    const wall = Number(process.hrtime.bigint() - t0) / 1e9;
    const reads = JSON.parse(await readFile(path.join(dir, 'state.json'), 'utf8')).keyReads;
    return { reads, wall };
  }
  async function browserRun(origin, url, maxReads) {
    const { page } = await openPage(chromium.browser,
      `${origin}/index.html?keys=${url}&fast=1&maxReads=${maxReads}`, '"BENCH"\r\n\x1a');
    await page.waitForFunction(() => window.seawardRuns === 1, { timeout: 120000 });
    // The game alone, without what the page does after it (the result, the check of its
    // recording, which plays it again).
    const stats = await page.evaluate(() => ({ ...window.seawardStats, runMillis: window.seawardGameMillis }));
    // The same game again from the result screen, as a player plays on.
    let later = Infinity;
    for (let game = 2; game <= 1 + kLaterGames; ++game) {
      await page.click('#again');
      await page.waitForFunction((k) => window.seawardRuns === k, { timeout: 120000 }, game);
      later = Math.min(later, await page.evaluate(() => window.seawardGameMillis / 1000));
    }
    await page.close();
    return { reads: stats.keyReads, wall: stats.runMillis / 1000, later };
  }
  async function passesPerSecond(play) {
    const best = async (maxReads) => {
      let b = null;
      for (let i = 0; i < kRounds; ++i) {
        const r = await play(maxReads);
        b = b && b.wall <= r.wall ? b : r;
        if (r.later !== undefined) b.later = Math.min(b.later, r.later);
      }
      return b;
    };
    const whole = await best(kReads);
    const start = await best(1);
    const passes = whole.reads - start.reads;
    const later = whole.later === undefined ? undefined : Math.round(passes / (whole.later - start.later));
    return { passes, perSecond: Math.round(passes / (whole.wall - start.wall)), later };
  }
  const ratio = (a, b) => Number((a / b).toFixed(3));
  // Side by side: each script natively, then in the page, in the same run.
  for (const [name, dir, origin, keys] of [
    ['roundTrip', scratch, server.origin, 'round_trip.keys'],
    ['sevenCampaigns', goldenScratch, goldenServer.origin, 'seven-campaigns.keys'],
  ]) {
    const native = await passesPerSecond((n) => nativeRun(dir, path.join(dir, keys), n));
    const browser = await passesPerSecond((n) => browserRun(origin, `/bench/${keys}`, n));
    figures[name] = {
      passes: native.passes,
      nativePassesPerSecond: native.perSecond,
      // A fresh page's first game, in the browser's baseline code for most of it.
      browserPassesPerSecond: browser.perSecond,
      browserToNative: ratio(browser.perSecond, native.perSecond),
      // Games played again in that page.
      browserLaterPassesPerSecond: browser.later,
      browserLaterToNative: ratio(browser.later, native.perSecond),
    };
  }

  // The long script at the PC's pace: the CPU the browser's processes take (the page's, the
  // GPU's, the audio's and the browser's own) as a share of one core, over kPacedMillis once
  // the game is under way.
  {
    const { page } = await openPage(chromium.browser,
      `${goldenServer.origin}/index.html?keys=/bench/seven-campaigns.keys`, '"BENCH"\r\n\x1a');
    await page.waitForFunction(() => window.seawardFirstPictureMillis !== undefined, { timeout: 30000 });
    await page.keyboard.press('Enter');
    await page.waitForFunction(() => Seaward.live && Seaward.live.keyReads >= 100, { timeout: 30000 });
    const cdp = await chromium.browser.target().createCDPSession();
    // CPU seconds by kind of process (renderer, GPU, the audio service, ...) and in all.
    const cpu = async () => {
      const { processInfo } = await cdp.send('SystemInfo.getProcessInfo');
      const seconds = { all: 0 };
      for (const { type, cpuTime } of processInfo) {
        seconds[type] = (seconds[type] ?? 0) + cpuTime;
        seconds.all += cpuTime;
      }
      return { at: performance.now(), seconds };
    };
    const before = await cpu();
    const readsBefore = await page.evaluate(() => Seaward.live.keyReads);
    await new Promise((r) => setTimeout(r, kPacedMillis));
    const after = await cpu();
    const shares = { readings: (await page.evaluate(() => Seaward.live.keyReads)) - readsBefore };
    for (const [type, s] of Object.entries(after.seconds)) {
      const used = s - (before.seconds[type] ?? 0);
      shares[type] = Number((100 * used / ((after.at - before.at) / 1000)).toFixed(2));
    }
    figures.pacedCpuPercent = shares;
    await cdp.detach();
    await page.close();
  }

  // The first picture (the start card), in milliseconds from the start of navigation: on a
  // first visit (a context of its own each time, so no worker has kept anything), then with
  // no network at all from what the worker kept.
  const firstPicture = async (page) => {
    await page.waitForFunction(() => window.seawardFirstPictureMillis !== undefined, { timeout: 30000 });
    return page.evaluate(() => window.seawardFirstPictureMillis);
  };
  const median = (xs) => xs.sort((a, b) => a - b)[xs.length >> 1];
  const online = [];
  for (let i = 0; i < 5; ++i) {
    const context = await chromium.browser.createBrowserContext();
    const { page } = await openPage(context, `${server.origin}/index.html`);
    online.push(await firstPicture(page));
    if (i === 0) await page.screenshot({ path: path.join(out, 'start-card.png') });
    await context.close();
  }
  figures.firstPictureMillisMedian = Math.round(median(online));
  figures.firstPictureMillisWorst = Math.round(Math.max(...online));

  // A game under way, as a player sees it.
  const { page } = await openPage(chromium.browser, `${server.origin}/index.html`);
  await firstPicture(page);
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => Seaward.live && Seaward.live.keyReads >= 30, { timeout: 30000 });
  await page.screenshot({ path: path.join(out, 'playing.png') });
  await page.keyboard.press('Escape');
  await page.waitForFunction(() => Seaward.paused);
  await new Promise((r) => setTimeout(r, 200));
  await page.screenshot({ path: path.join(out, 'paused.png') });
  await page.close();

  // The result screen after the golden campaign, among games kept before it.
  const { page: done } = await openPage(chromium.browser,
    `${server.origin}/index.html?keys=/golden/keys.txt&fast=1`, '"CAPTAIN, RET."\r\n 12 \r\n\x1a', {}, {
      before: () => {
        window.seawardTestStorage['SCORES.TXT'] =
          '5200 1 3 ANNE BONNY\n300 1 -1 CAPTAIN, RET.\n4100 1 0 MARY READ\n1900 1 2 ZOE\n600 1 1 JACK\n';
      },
    });
  await done.waitForFunction(() => window.seawardRuns === 1, { timeout: 120000 });
  await done.screenshot({ path: path.join(out, 'result.png') });
  await done.close();

  // A recording of the native game playing in the page under REPLAY.
  await run(nativeGame, ['--headless', '--data-dir', scratch, '--keys', path.join(golden, 'keys.txt'),
    '--max-reads', '400', '--record', path.join(scratch, 'replay.keys')]);
  const { page: replay } = await openPage(chromium.browser, `${server.origin}/index.html`);
  await firstPicture(replay);
  await Promise.all([replay.waitForNavigation(),
    (await replay.$('#replay-file')).uploadFile(path.join(scratch, 'replay.keys'))]);
  await replay.waitForFunction(() => Seaward.live && Seaward.live.keyReads >= 120, { timeout: 60000 });
  await replay.screenshot({ path: path.join(out, 'replay.png') });
  await replay.close();

  // The demo, once the card has stood untouched.
  const { page: demo } = await openPage(chromium.browser, `${server.origin}/index.html`, null, {}, {
    before: () => { window.seawardDemoAfterMillis = 300; },
  });
  await demo.waitForFunction(() => Seaward.inDemo && Seaward.live && Seaward.live.keyReads >= 150,
    { timeout: 60000 });
  await demo.screenshot({ path: path.join(out, 'demo.png') });
  await demo.close();

  // The phone's start card, held upright and sideways.
  for (const [name, width, height] of [['phone-card.png', 390, 844], ['phone-card-sideways.png', 844, 390]]) {
    const { page: phone } = await openPage(chromium.browser, `${server.origin}/index.html`, null,
      { width, height, hasTouch: true, isMobile: true, deviceScaleFactor: 2 });
    await firstPicture(phone);
    await phone.screenshot({ path: path.join(out, name) });
    await phone.close();
  }

  // A second visit with no network: the worker's copy only.
  {
    const context = await chromium.browser.createBrowserContext();
    const { page: visit } = await openPage(context, `${server.origin}/index.html`);
    await visit.waitForFunction(() => navigator.serviceWorker.controller !== null, { timeout: 30000 });
    await server.close();
    const offline = [];
    for (let i = 0; i < 5; ++i) {
      await visit.reload({ waitUntil: 'load' });
      offline.push(await firstPicture(visit));
    }
    figures.offlineFirstPictureMillisMedian = Math.round(median(offline));
    figures.offlineFirstPictureMillisWorst = Math.round(Math.max(...offline));
    await context.close();
  }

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
  await server.close().catch(() => {});
  await goldenServer.close().catch(() => {});
  for (const dir of [scratch, goldenScratch, goldenSite]) await rm(dir, { recursive: true, force: true });
}

await writeFile(path.join(out, 'figures.json'), JSON.stringify(figures, null, 2) + '\n');
console.log(JSON.stringify(figures, null, 2));
console.log(`screenshots in ${out}`);
