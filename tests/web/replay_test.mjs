// Games played in the page replay in the native headless runner to the same end: a timer
// game with the three power-ups and a pause, and a classic game merged to its 2048. The page keeps the finished game's replay in localStorage; `stackwell --replay`
// plays it again and refuses it unless its board, score, moves and result are the page's.
// node --test tests/web/replay_test.mjs  (SITE=build-web/site, NATIVE=build/stackwell by default)
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { board, dump, open, phone, ready, until, usePage } from './page.mjs';

usePage();

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const native = process.env.NATIVE || path.join(root, 'build/stackwell');
const column = (k) => 80 + 96 * (k - 1);
const settled = (d) => d.screen !== 'GameScreen' || (ready(d) && board(d).select === 0);

// Clicks at design points through the view and canvas of the game's start, which stay
// put through a game: a click costs no dump, so the game is played at a player's pace.
async function clicker(page) {
  const { view: v } = await dump(page);
  const box = await page.locator('#game').boundingBox();
  const k = Math.min(box.width / v.w, box.height / v.h);
  const left = box.x + (box.width - v.w * k) / 2, top = box.y + (box.height - v.h * k) / 2;
  return (x, y) => page.mouse.click(left + (x - v.x) * k, top + (y - v.y) * k);
}

async function newGame(query) {
  const page = await phone();
  await page.addInitScript(() => {
    localStorage.setItem('stackwell/tallyscore.ini', '[tut]\ndone=1\n');
    localStorage.setItem('stackwell/cu.ini', '[u]\npuf=Mw==\npup=Mw==\npub=Mw==\n');
  });
  await open(page, query);
  await until(page, 'the deal', ready);
  page.tap = await clicker(page);
  return page;
}

// At rest: settled, and no chip moved over the last tenth of a second (a merge chain can
// still be falling while the board takes a press). A refused drop is taken back home, as
// a player would.
async function atRest(page, from) {
  const chips = (d) => JSON.stringify(d.objects.filter((o) => o.kind === 'Chip').map((o) => [o.x, o.y]));
  for (let last = '', since = Date.now(); ;) {
    const d = await dump(page);
    if (settled(d) && (d.screen !== 'GameScreen' || chips(d) === last)) return;
    if (d.screen === 'GameScreen' && board(d)?.select !== 0 && board(d)?.drop === 1 && Date.now() - since > 500) {
      await page.tap(column(from), 700);
      since = Date.now();
    }
    assert.ok(Date.now() - since < 10000, `no rest by frame ${d.frame}`);
    last = settled(d) ? chips(d) : '';
    await page.waitForTimeout(100);
  }
}

async function move(page, from, to) {
  await page.tap(column(from), 700);
  await page.waitForTimeout(350);  // the chip is up at the lift row by then
  await page.tap(column(to), 700);
  await page.waitForTimeout(200);
  await atRest(page, from);
}

async function pause(page) {
  await page.keyboard.press('Escape');
  await until(page, 'the pause', (d) => d.screen === 'OptionsScreen');
  await page.waitForTimeout(500);
  await page.keyboard.press('Escape');
  await until(page, 'the game again', settled);
}

// The page's replay, played by the native runner: the end it computed.
async function replayed(page) {
  await until(page, 'the game over', (d) => d.screen === 'GameOverScreen', 30000).catch(async (e) => {
    const d = await dump(page);
    const columns = [0, 1, 2, 3, 4, 5].map((k) =>
      d.objects.filter((o) => o.kind === 'Chip' && o.x === 40 + 96 * k).sort((a, b) => b.y - a.y).map((o) => o.level));
    throw new Error(`${e.message}; the board ${JSON.stringify(columns)}, the Board ${JSON.stringify(board(d))}`);
  });
  const text = await page.evaluate(() => localStorage.getItem('stackwell/last-game.replay'));
  assert.ok(text, 'the page kept the replay');
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'stackwell-replay-'));
  try {
    fs.writeFileSync(path.join(dir, 'game.replay'), text);
    const out = JSON.parse(execFileSync(native, ['--replay', path.join(dir, 'game.replay')], { encoding: 'utf8' }));
    const end = await dump(page);
    for (const key of ['score', 'moves', 'twozerofoureight']) assert.equal(out.state[key], end.state[key], key);
    assert.deepEqual(page.errors, []);
    return out.replay;
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

test('a classic game merged to its 2048 replays natively to the same end', async () => {
  const page = await newGame('?seed=67&start=GameScreen&mode=classic');
  const moves = execFileSync('python3', [path.join(root, 'tests/scripts/solve_classic.py')], {
    input: JSON.stringify(await dump(page)),
    encoding: 'utf8',
  }).trim().split('\n').map((line) => line.split(' ').map(Number));
  for (const [from, to] of moves) await move(page, from, to);
  const end = await replayed(page);
  assert.ok(end.board.some((c) => c.includes(10)) || end.result > 0, JSON.stringify(end));
  assert.ok(end.frames < 30 * 60, `under 30 s of the game's real time, not ${end.frames} frames`);
  await page.context().close();
});

test('a timer game with the three power-ups and a pause replays natively to the same end', async () => {
  const page = await newGame('?seed=21&start=GameScreen&mode=timer');
  await page.keyboard.press('f');
  await page.keyboard.press('b');
  await move(page, 1, 2);
  await page.keyboard.press('p');
  await until(page, 'the Popper armed', (d) => d.state.pop === 1);
  await page.tap(column(6), 850);
  await until(page, 'the pop', (d) => d.state.pop === 0 && settled(d));
  await pause(page);
  await move(page, 3, 4);
  await move(page, 5, 6);
  const end = await replayed(page);
  assert.deepEqual(end.used, { freezer: 1, popper: 1, booster: 1 });
  assert.ok(end.frames < 30 * 60, `under 30 s of the game's real time, not ${end.frames} frames`);
  await page.context().close();
});
