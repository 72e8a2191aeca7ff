// What every browser test stands on: the site served on 127.0.0.1, Debian's Chromium
// driven by Playwright, and the game read through window.stackwell.dump() (the runner's
// dump) and played by clicks on the canvas. A test file calls usePage() once at its top.
import { after, before } from 'node:test';
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { once } from 'node:events';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const site = process.env.SITE || path.join(root, 'build-web/site');
const browserPath = process.env.CHROMIUM || '/usr/bin/chromium';

export let base, browser;
let server;

// Serves the site and starts the browser before the file's tests, and stops both after.
export function usePage() {
  before(async () => {
    server = spawn('python3', [path.join(root, 'scripts/serve-web'), site, '0'], { stdio: ['ignore', 'pipe', 'inherit'] });
    const [line] = await once(server.stdout, 'data');
    base = String(line).match(/http:\/\/[^ ]+\//)[0];
    browser = await chromium.launch({ executablePath: browserPath, args: ['--no-sandbox'] });
  });

  after(async () => {
    await browser?.close();
    server?.kill();
  });
}

// The game-services server for the file's tests, started before them and stopped after:
// on an ephemeral port of 127.0.0.1, over SQLite in a temporary folder, serving the site
// (--site). `gameServer.url` is its address with a trailing slash, `gameServer.dir` the
// folder, which the tests may use for files of their own; `ready`, if given, runs once the
// server listens (a file's set-up that needs it). Call it after usePage().
export const gameServer = { url: '', dir: '' };
export function useGameServer(name, ready) {
  const binary = process.env.STACKWELL_SERVER_BINARY || path.join(root, 'build/stackwell-server');
  let running;
  before(async () => {
    gameServer.dir = fs.mkdtempSync(path.join(os.tmpdir(), `stackwell-${name}-page-`));
    running = spawn(binary, ['--listen', '127.0.0.1:0', '--store', `sqlite:${gameServer.dir}/server.db`, '--site', site,
      '--rate-limit', '0'], { stdio: ['ignore', 'pipe', 'inherit'] });
    let text = '';
    while (!/listening on http:\/\/[0-9.:]+/.test(text)) text += String((await once(running.stdout, 'data'))[0]);
    gameServer.url = text.match(/http:\/\/[0-9.:]+/)[0] + '/';
    await ready?.();
  });
  after(() => {
    running?.kill();
    fs.rmSync(gameServer.dir, { recursive: true, force: true });
  });
}

// A phone-shaped page that collects its console errors.
export async function phone(context) {
  const ctx = context || (await browser.newContext({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 2, hasTouch: false }));
  const page = await ctx.newPage();
  page.errors = [];
  page.on('console', (m) => { if (m.type() === 'error') page.errors.push(m.text()); });
  page.on('pageerror', (e) => page.errors.push(e.message));
  return page;
}

export async function open(page, query = '') {
  await page.goto(base + query);
  await page.waitForFunction(() => window.stackwell && window.stackwell.firstFrameMs > 0, null, { timeout: 30000 });
}

export const dump = async (page) => JSON.parse(await page.evaluate(() => window.stackwell.dump()));

export async function until(page, what, check, timeout = 30000) {
  const end = Date.now() + timeout;
  for (;;) {
    const d = await dump(page);
    if (check(d)) return d;
    if (Date.now() > end) assert.fail(`${what}: not by frame ${d.frame} (screen ${d.screen})`);
    await page.waitForTimeout(50);
  }
}

// Clicks the design point (x, y) of the current view, as a player's finger would.
export async function tap(page, x, y) {
  const d = await dump(page);
  const box = await page.locator('#game').boundingBox();
  const v = d.view, k = Math.min(box.width / v.w, box.height / v.h);
  const left = box.x + (box.width - v.w * k) / 2, top = box.y + (box.height - v.h * k) / 2;
  await page.mouse.click(left + (x - v.x) * k, top + (y - v.y) * k);
}

export async function tapObject(page, kind) {
  const o = (await dump(page)).objects.find((e) => e.kind === kind);
  assert.ok(o, `no ${kind} on the screen`);
  const [l, t, r, b] = o.bbox;
  await tap(page, (l + r) / 2, (t + b) / 2);
}

// A house ad over the screen closes by its button, whose box the dump gives; a view of
// the game services by a tap anywhere.
export async function closeAds(page) {
  for (let d = await dump(page); d.overlays && d.overlays.length; d = await dump(page)) {
    const { view } = d;
    const [l, t, r, b] = d.overlays[d.overlays.length - 1].close ?? [view.x, view.y, view.x + view.w, view.y + view.h];
    await tap(page, (l + r) / 2, (t + b) / 2);
    await page.waitForTimeout(100);
  }
}

export const board = (d) => d.objects.find((o) => o.kind === 'Board');
// The game takes touches once it has scrolled in and dealt: its builder has gone.
export const ready = (d) =>
  d.screen === 'GameScreen' && board(d)?.canpress === 1 && !d.objects.some((o) => o.kind === 'BoardBuilder');

