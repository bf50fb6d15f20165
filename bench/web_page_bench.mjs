// The page's speed in Debian's headless Chromium, served from 127.0.0.1 (tools/web/serve.mjs):
// the download (raw and gzipped), the time from navigation to the first menu frame, and, over
// 10 s of the menu and of a round (the orc walking to and fro), the frames the game shows per
// second and the share of the main thread that is busy (Chromium's own TaskDuration).
//
//   node bench/web_page_bench.mjs [SITE_DIR] [RUNS]     defaults: build-web/site, 3
//
// Prints each run and the medians. Needs tests/web's node_modules (setup.sh test installs them).
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { root, serve, launch, open, started, giveName, scenePoint, sleep } from '../tests/web/browser.mjs';

const site = path.resolve(process.argv[2] ?? path.join(root, 'build-web/site'));
const runs = Number(process.argv[3] ?? 3);
const mb = (n) => (n / 1e6).toFixed(2) + ' MB';
const median = (v) => [...v].sort((a, b) => a - b)[Math.floor(v.length / 2)];

let raw = 0, gz = 0;
console.log(`${'file'.padEnd(40)}${'raw'.padEnd(12)}gzipped`);
for (const f of fs.readdirSync(site).sort()) {
  const bytes = fs.readFileSync(path.join(site, f));
  const z = zlib.gzipSync(bytes, { level: 9 }).length;
  raw += bytes.length;
  gz += z;
  console.log(`${f.padEnd(40)}${mb(bytes.length).padEnd(12)}${mb(z)}`);
}
console.log(`${'the whole page'.padEnd(40)}${mb(raw).padEnd(12)}${mb(gz)}\n`);

// Frames shown and main-thread busy share over `ms` of what `act` does meanwhile.
async function measure(page, cdp, ms, act = async () => {}) {
  const metric = async () => Object.fromEntries((await cdp.send('Performance.getMetrics')).metrics
    .map((m) => [m.name, m.value]));
  const f0 = await page.evaluate(() => window.munchfallFrames), m0 = await metric(), t0 = Date.now();
  await act(ms);
  const f1 = await page.evaluate(() => window.munchfallFrames), m1 = await metric(), t1 = Date.now();
  const s = (t1 - t0) / 1000;
  return { fps: (f1 - f0) / s, busy: (m1.TaskDuration - m0.TaskDuration) / s };
}

const server = await serve(site);
const browser = await launch();
const results = [];
try {
  const page = await open(browser, server.url);
  await giveName(page, 'Bench');  // a first visit; the runs below are reloads, as a player's are
  await started(page);
  for (let run = 0; run < runs; run++) {
    await page.reload();
    await started(page);
    const firstFrame = await page.evaluate(() => window.munchfallFirstFrame);
    const cdp = await page.createCDPSession();
    await cdp.send('Performance.enable');
    await sleep(1000);
    const menu = await measure(page, cdp, 10000, sleep);
    const p = await scenePoint(page, 660, 58);
    await page.mouse.click(p.x, p.y);
    await sleep(1000);
    const round = await measure(page, cdp, 10000, async (ms) => {
      for (let t = 0; t < ms; t += 2000) {
        const key = (t / 2000) % 2 ? 'KeyA' : 'KeyD';
        await page.keyboard.down(key);
        await sleep(1500);
        await page.keyboard.up(key);
        await page.keyboard.press('Space');
        await sleep(500);
      }
    });
    await cdp.detach();
    const r = { firstFrame, menuFps: menu.fps, menuBusy: menu.busy, roundFps: round.fps, roundBusy: round.busy };
    results.push(r);
    console.log(`run ${run + 1}: first menu frame ${firstFrame.toFixed(0)} ms; menu ${menu.fps.toFixed(1)} frames/s, ` +
      `${(100 * menu.busy).toFixed(1)} % busy; round ${round.fps.toFixed(1)} frames/s, ${(100 * round.busy).toFixed(1)} % busy`);
  }
} finally {
  await browser.close();
  server.stop();
}
const m = (k) => median(results.map((r) => r[k]));
console.log(`\nmedians of ${runs}: first menu frame ${m('firstFrame').toFixed(0)} ms; menu ${m('menuFps').toFixed(1)} frames/s, ` +
  `${(100 * m('menuBusy')).toFixed(1)} % busy; round ${m('roundFps').toFixed(1)} frames/s, ${(100 * m('roundBusy')).toFixed(1)} % busy`);
