// What the browser tests and the page benchmark share: the page served from 127.0.0.1 and
// Debian's Chromium, headless, driven by puppeteer-core.
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';

const here = path.dirname(fileURLToPath(import.meta.url));
export const root = path.resolve(here, '../..');

// tools/web/serve.mjs on a free port; resolves to { url, stop }.
export function serve(site) {
  return new Promise((resolve, reject) => {
    const child = spawn(process.execPath, [path.join(root, 'tools/web/serve.mjs'), site, '0'],
      { stdio: ['ignore', 'pipe', 'inherit'] });
    child.once('error', reject);
    child.stdout.once('data', (d) => resolve({ url: String(d).trim(), stop: () => child.kill() }));
  });
}

// Chromium from $CHROMIUM, else the one on PATH (Debian's /usr/bin/chromium), with a profile of
// its own. The machine's network is closed: the background connections are turned off. The
// sandbox cannot run as root, so only then is it turned off.
export async function launch() {
  const executablePath = process.env.CHROMIUM ||
    ['/usr/bin/chromium', '/usr/bin/chromium-browser'].find((p) => fs.existsSync(p));
  const userDataDir = fs.mkdtempSync(path.join(os.tmpdir(), 'munchfall-chromium-'));
  const args = ['--headless=new', '--disable-gpu', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    '--disable-default-apps', '--mute-audio',
    // The game follows the browser's language: Russian, as the desktop runner's shots are.
    '--lang=ru', '--accept-lang=ru'];
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({ executablePath, args, userDataDir, headless: true,
    protocolTimeout: 300000 });
  const close = browser.close.bind(browser);
  browser.close = async () => {
    await close();
    fs.rmSync(userDataDir, { recursive: true, force: true });
  };
  return browser;
}

// A page 1000 x 700 CSS pixels at device scale 1: the canvas shows the scene at 1x.
export async function open(browser, url) {
  const page = await browser.newPage();
  await page.setViewport({ width: 1000, height: 700, deviceScaleFactor: 1 });
  // Every frame the game shows is one putImageData on the canvas: counted, with the moment of
  // the first one.
  await page.evaluateOnNewDocument(() => {
    const put = CanvasRenderingContext2D.prototype.putImageData;
    window.munchfallFrames = 0;
    CanvasRenderingContext2D.prototype.putImageData = function (...a) {
      window.munchfallFrames++;
      if (window.munchfallReady && window.munchfallFirstFrame === undefined)
        window.munchfallFirstFrame = performance.now();
      return put.apply(this, a);
    };
  });
  page.on('pageerror', (e) => console.log(`page error: ${e.message}`));
  await page.goto(url);
  return page;
}

// Waits until the game shows its first frame.
export async function started(page, timeout = 30000) {
  await page.waitForFunction('window.munchfallFirstFrame !== undefined', { timeout, polling: 50 });
}

// Answers the name prompt of a first visit.
export async function giveName(page, name) {
  await page.waitForSelector('#name:not([hidden])', { timeout: 30000 });
  await page.type('#name-input', name);
  await page.click('#name button[type=submit]');
}

// A scene point (0..800, 0..600) in the page's CSS pixels.
export async function scenePoint(page, x, y) {
  return page.evaluate((x, y) => {
    const r = document.getElementById('canvas').getBoundingClientRect();
    return { x: r.left + x * r.width / 800, y: r.top + y * r.height / 600 };
  }, x, y);
}

export const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
