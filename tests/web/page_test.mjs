// The page in a real browser: Debian's Chromium, headless, with real mouse and keyboard input
// through the DevTools protocol, looking at the canvas's own pixels.
//
//   node tests/web/page_test.mjs SITE_DIR NATIVE_SIM GAME_FOLDER
//
// - A first visit asks for the name; the menu appears and looks like the desktop runner's menu.
// - The first click starts the sound; a click on New Game starts a round; D walks the orc to
//   the right and Space makes it jump, each as far as the desktop runner's orc at the same moment.
// - A round pauses when the page loses the focus.
// - A finished round's result is in the table after a reload, under the name given.
// - A damaged stored Records.dat is named on the page and kept byte for byte.
// - A gamepad (a stand-in for the Gamepad API's navigator.getGamepads) starts a round from the
//   menu and walks the orc.
// - A tap starts a round; F11 makes the page fullscreen with the scene still whole and sharp.
// - Missing data or a missing wasm file gives a message, not a blank page.
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import assert from 'node:assert/strict';
import { serve, launch, open, started, giveName, scenePoint, sleep } from './browser.mjs';

const [site, nativeSim, gameFolder] = process.argv.slice(2);
const artifacts = path.join(path.dirname(site), 'web-artifacts');
fs.mkdirSync(artifacts, { recursive: true });

// The desktop runner's shots of the same play, in ms of game time: the menu, and a round started
// by a click at 500 with D held 1500..2500 and Space 3000..3300.
const tmp = fs.mkdtempSync(path.join(os.tmpdir(), 'munchfall-page-'));
for (const d of ['GUI', 'Food', 'Bonuses', 'OrcRight', 'OrcLeft', 'music', 'sfx', 'fonts'])
  fs.cpSync(path.join(gameFolder, d), path.join(tmp, d), { recursive: true });
fs.writeFileSync(path.join(tmp, 'play.script'),
  '500 click 660 58\n1500 key down D\n2500 key up D\n3000 key down Space\n3300 key up Space\n');
const shot = (name) => path.join(tmp, `${name}.png`);
for (const args of [['--shot', `1500:${shot('menu')}`],
  ['--script', path.join(tmp, 'play.script'), '--shot', `1500:${shot('round')}`,
    '--shot', `2500:${shot('walked')}`, '--shot', `3500:${shot('jumped')}`]]) {
  const r = spawnSync(nativeSim, ['--folder', tmp, ...args], { encoding: 'utf8' });
  assert.equal(r.status, 0, r.stderr);
}
const dataUrl = (file) => 'data:image/png;base64,' + fs.readFileSync(file).toString('base64');

// Compares the canvas with a desktop shot: the share of pixels off by more than 48 in a channel,
// the mean difference (of 255), and where the orc is in each (the middle of its purple trousers).
async function compare(page, png, name) {
  await page.screenshot({ path: path.join(artifacts, `${name}.png`) });
  return page.evaluate(async (url) => {
    const img = new Image();
    img.src = url;
    await img.decode();
    const c = new OffscreenCanvas(800, 600);
    c.getContext('2d').drawImage(img, 0, 0);
    const want = c.getContext('2d').getImageData(0, 0, 800, 600).data;
    const got = document.getElementById('canvas').getContext('2d').getImageData(0, 0, 800, 600).data;
    const orc = (p) => {
      let n = 0, sx = 0, sy = 0;
      for (let i = 0; i < p.length; i += 4) {
        const [r, g, b] = [p[i], p[i + 1], p[i + 2]];
        if (b > r + 30 && r > g + 15 && b > g + 60) { n++; sx += (i / 4) % 800; sy += Math.floor(i / 3200); }
      }
      return n ? { x: sx / n, y: sy / n, n } : null;
    };
    let off = 0, sum = 0;
    for (let i = 0; i < got.length; i += 4) {
      const d = Math.max(Math.abs(got[i] - want[i]), Math.abs(got[i + 1] - want[i + 1]), Math.abs(got[i + 2] - want[i + 2]));
      if (d > 48) off++;
      sum += Math.abs(got[i] - want[i]) + Math.abs(got[i + 1] - want[i + 1]) + Math.abs(got[i + 2] - want[i + 2]);
    }
    return { off: off / (800 * 600), mean: sum / (800 * 600 * 3), orc: orc(got), want: orc(want) };
  }, dataUrl(png));
}

let failed = 0;
async function check(name, fn) {
  try {
    await fn();
    console.log(`ok   ${name}`);
  } catch (e) {
    failed++;
    console.log(`FAIL ${name}\n${e.stack || e.message}`);
  }
}

const server = await serve(site);
const browser = await launch();
try {
  const page = await open(browser, server.url);

  await check('a first visit asks for the name, then shows the menu as the desktop does', async () => {
    await giveName(page, 'Tester');
    await started(page);
    await sleep(1500);
    const m = await compare(page, shot('menu'), 'menu');
    console.log(`     menu: ${(100 * m.off).toFixed(2)} % of pixels off, mean difference ${m.mean.toFixed(2)}`);
    // Only the letters' edges may differ: the two builds shape text with different FreeType set-ups.
    assert.ok(m.off < 0.02 && m.mean < 2, JSON.stringify(m));
  });

  await check('the first click starts the sound', async () => {
    const p = await scenePoint(page, 400, 300);
    await page.mouse.click(p.x, p.y);
    await page.waitForFunction(() => Module.SDL2.audioContext.state === 'running', { timeout: 5000 });
    assert.equal(await page.$eval('#hint', (e) => e.hidden), true);
  });

  await check('New Game starts a round; D walks and Space jumps as on the desktop', async () => {
    const p = await scenePoint(page, 660, 58);
    await page.mouse.click(p.x, p.y);
    await sleep(1000);
    const round = await compare(page, shot('round'), 'round');
    await page.keyboard.down('KeyD');
    await sleep(1000);
    await page.keyboard.up('KeyD');
    const walked = await compare(page, shot('walked'), 'walked');
    await sleep(500);
    await page.keyboard.down('Space');
    await sleep(300);
    await page.keyboard.up('Space');
    await sleep(200);
    const jumped = await compare(page, shot('jumped'), 'jumped');
    for (const [name, m] of Object.entries({ round, walked, jumped }))
      console.log(`     ${name}: ${(100 * m.off).toFixed(2)} % off, mean ${m.mean.toFixed(2)}, orc at ` +
        `${m.orc && m.orc.x.toFixed(0)},${m.orc && m.orc.y.toFixed(0)} (desktop ${m.want.x.toFixed(0)},${m.want.y.toFixed(0)})`);
    assert.ok(round.orc && walked.orc && jumped.orc, 'the orc is on the canvas');
    // The orc where the desktop's is, to within what the browser's timing of the keys (tens of
    // ms through the DevTools protocol) moves it: about 5 px a tick walking, more in a jump.
    assert.ok(Math.abs(round.orc.x - round.want.x) < 25, 'round start');
    assert.ok(walked.orc.x - round.orc.x > 100, 'D walks right');
    assert.ok(Math.abs(walked.orc.x - walked.want.x) < 25, 'walked as far as on the desktop');
    assert.ok(walked.orc.y - jumped.orc.y > 100, 'Space jumps');
    assert.ok(Math.abs(jumped.orc.y - jumped.want.y) < 80, 'jumped as high as on the desktop');
    // The rest of the scene (plates, backdrop, the falling food at about the same places).
    assert.ok(round.off < 0.06, JSON.stringify(round));
  });

  await check('the round pauses when the page loses the focus', async () => {
    const bright = () => page.evaluate(() => {
      const p = document.getElementById('canvas').getContext('2d').getImageData(0, 0, 800, 600).data;
      let s = 0;
      for (let i = 0; i < p.length; i += 4) s += p[i] + p[i + 1] + p[i + 2];
      return s / (800 * 600 * 3);
    });
    const before = await bright();
    await page.evaluate(() => window.dispatchEvent(new FocusEvent('blur')));
    await sleep(300);
    const paused = await bright();
    await page.screenshot({ path: path.join(artifacts, 'paused.png') });
    assert.ok(paused < before * 0.8, `dimmed under the pause: ${before.toFixed(0)} -> ${paused.toFixed(0)}`);
    await page.keyboard.press('KeyP');
    await sleep(300);
    assert.ok((await bright()) > paused * 1.1, 'P goes on');
  });

  await check('a finished round is in the table after a reload', async () => {
    const records = '/home/web_user/.local/share/munchfall/Records.dat';
    // The round lasts two minutes; the table is saved when its box is closed.
    const deadline = Date.now() + 180000;
    while (!(await page.evaluate((f) => FS.analyzePath(f).exists, records))) {
      assert.ok(Date.now() < deadline, 'the round ended and its result was saved');
      await sleep(2000);
      // The last of these shows the round's box, closed by the Enter after it.
      await page.screenshot({ path: path.join(artifacts, 'round-end.png') });
      await page.keyboard.press('Enter');
    }
    await sleep(1000);  // the copy to IndexedDB that follows the save
    await page.reload();
    // No second question: the name is in the stored settings.
    await started(page);
    assert.equal(await page.$eval('#name', (e) => e.hidden), true);
    const bytes = await page.evaluate((f) => Array.from(FS.readFile(f)), records);
    assert.ok(Buffer.from(bytes).includes(Buffer.from('Tester')), 'the result is under the name given');
    const p = await scenePoint(page, 660, 160);
    await page.mouse.click(p.x, p.y);
    await sleep(800);
    await page.screenshot({ path: path.join(artifacts, 'records.png') });
  });

  await check('a damaged stored Records.dat is named on the page and kept as it is', async () => {
    const records = '/home/web_user/.local/share/munchfall/Records.dat';
    const bad = [1, 2, 3, 4, 5, 6, 7];  // no whole number of places
    await page.evaluate((f, b) => { FS.writeFile(f, new Uint8Array(b)); Module.saveToStorage(); }, records, bad);
    await sleep(1000);
    await page.reload();
    await started(page);
    const notes = await page.$eval('#notes', (e) => e.textContent);
    assert.match(notes, /Records\.dat.*damaged/, notes);
    await page.screenshot({ path: path.join(artifacts, 'damaged.png') });
    assert.deepEqual(await page.evaluate((f) => Array.from(FS.readFile(f)), records), bad);
  });

  await check('a gamepad walks the orc (the Gamepad API, its standard mapping)', async () => {
    // A pad as the browser reports it: SDL polls navigator.getGamepads() and sees its D-pad.
    await page.evaluate(() => {
      const buttons = Array.from({ length: 17 }, () => ({ pressed: false, touched: false, value: 0 }));
      window.testPad = { id: 'Test pad', index: 0, mapping: 'standard', connected: true, timestamp: 1,
        axes: [0, 0, 0, 0], buttons };
      navigator.getGamepads = () => [window.testPad, null, null, null];
      const e = new Event('gamepadconnected');
      e.gamepad = window.testPad;
      window.dispatchEvent(e);
    });
    await sleep(300);  // SDL opens the pad on its next look
    const press = (i, down) => page.evaluate((i, down) => {
      window.testPad.buttons[i] = { pressed: down, touched: down, value: down ? 1 : 0 };
      window.testPad.timestamp++;
    }, i, down);
    // South in the menu presses the highlight (New Game, after Down), then the D-pad walks.
    for (const b of [13, 0]) {
      await press(b, true);
      await sleep(150);
      await press(b, false);
      await sleep(150);
    }
    await sleep(1000);
    const orcX = async () => (await compare(page, shot('round'), 'pad')).orc?.x;
    const before = await orcX();
    await press(14, true);  // left on the D-pad
    await sleep(700);
    await press(14, false);
    const after = await orcX();
    assert.ok(before !== undefined && after !== undefined, 'a round with the orc on screen');
    assert.ok(before - after > 100, `the pad walks left: ${before} -> ${after}`);
  });
  await page.close();

  await check('a tap on New Game starts a round; F11 makes the page fullscreen, the scene sharp and whole', async () => {
    const p = await browser.newPage();
    await p.setViewport({ width: 1000, height: 700, deviceScaleFactor: 1, hasTouch: true });
    await p.evaluateOnNewDocument(() => {
      const put = CanvasRenderingContext2D.prototype.putImageData;
      CanvasRenderingContext2D.prototype.putImageData = function (...a) {
        if (window.munchfallReady && window.munchfallFirstFrame === undefined) window.munchfallFirstFrame = performance.now();
        return put.apply(this, a);
      };
    });
    await p.goto(server.url);
    await started(p);
    await sleep(500);
    const menu = await compare(p, shot('menu'), 'touch-menu');
    const at = await scenePoint(p, 660, 58);
    await p.touchscreen.tap(at.x, at.y);
    await sleep(1000);
    const round = await compare(p, shot('round'), 'touch-round');
    assert.ok(menu.orc && round.orc && round.orc.x - menu.orc.x > 100,
      `the orc walks out to the round: ${menu.orc?.x} -> ${round.orc?.x}`);
    await p.keyboard.press('F11');
    await p.waitForFunction(() => !!document.fullscreenElement, { timeout: 5000 });
    await sleep(300);
    const size = await p.$eval('#canvas', (c) => [c.width, c.height, c.getBoundingClientRect().width]);
    assert.deepEqual(size.slice(0, 2), [800, 600], 'the scene is still drawn at 1x');
    assert.equal(size[2] % 800, 0, 'shown at a whole scale');
    await p.close();
  });

  await check('missing data or wasm gives a message in place of the game', async () => {
    for (const file of ['munchfall.data', 'munchfall.wasm']) {
      const p = await browser.newPage();
      await p.setRequestInterception(true);
      p.on('request', (r) => (r.url().endsWith(file) ? r.respond({ status: 404, body: 'gone' }) : r.continue()));
      await p.goto(server.url);
      await p.waitForSelector('#failure:not([hidden])', { timeout: 20000 });
      const text = await p.$eval('#failure', (e) => e.textContent);
      assert.match(text, /Игра не запустилась/, file);
      await p.screenshot({ path: path.join(artifacts, `failure-${file}.png`) });
      await p.close();
    }
  });
} finally {
  await browser.close();
  server.stop();
  fs.rmSync(tmp, { recursive: true, force: true });
}
process.exit(failed ? 1 : 0);
