// The page's ?replay=ID against the real game-services server, which serves it (--site)
// from an ephemeral port of 127.0.0.1 over SQLite in a temporary folder: a verified timer
// game posted to the server opens straight away on the Watch screen, plays by touch at 4x
// to the board the native runner's --replay plays it to, and Back leads to the title; an
// id the server does not have is said plainly, with the way back.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { browser, dump, gameServer, phone, tap, until, usePage, useGameServer } from './page.mjs';

usePage();

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const native = process.env.NATIVE || path.join(root, 'build/stackwell');
let replayId, replayed;
// The server's address without its trailing slash, and its folder, which keeps the game recorded.
const online = () => gameServer.url.slice(0, -1);
const work = () => gameServer.dir;

const post = async (route, token, body) => {
  const answer = await fetch(online() + route, {
    method: 'POST',
    headers: { 'Content-Type': 'application/json', ...(token ? { Authorization: `Bearer ${token}` } : {}) },
    body: JSON.stringify(body),
  });
  assert.ok(answer.ok, `${route}: ${answer.status} ${await answer.clone().text()}`);
  return answer.json();
};

useGameServer('watch', async () => {
  // A timer game recorded natively from a ticket's seed, posted verified.
  const { token } = await post('/v1/players', null, {});
  const ticket = await post('/v1/games', token, { mode: 'timer' });
  fs.mkdirSync(path.join(work(), 'player'));
  fs.writeFileSync(path.join(work(), 'player/tallyscore.ini'), '[tut]\ndone=1\n');
  fs.writeFileSync(path.join(work(), 'play.txt'),
    'frames 200\ntap 80 700\nframes 18\ntap 176 700\nframes 30\ntap 272 700\nframes 18\ntap 368 700\nframes 3000\n');
  execFileSync(native, ['--headless', '--script', path.join(work(), 'play.txt'), '--seed', String(ticket.seed),
    '--data-dir', path.join(work(), 'player'), '--start', 'GameScreen', '--mode', 'timer',
    '--record', path.join(work(), 'game.replay')], { stdio: ['ignore', 'ignore', 'inherit'] });
  const replay = fs.readFileSync(path.join(work(), 'game.replay')).toString('base64');
  await post('/v1/boards/timer/games', token, { ticket: ticket.ticket, replay });
  replayed = JSON.parse(execFileSync(native, ['--replay', path.join(work(), 'game.replay')])).replay;
  const top = await (await fetch(`${online()}/v1/boards/timer/top`)).json();
  replayId = top.rows[0].replay;
  assert.ok(replayId, JSON.stringify(top));
});

const player = (d) => d.objects.find((o) => o.kind === 'WatchPlayer');
const button = (d, label) => d.objects.find((o) => o.kind === 'WatchButton' && o.label === label);
async function press(page, label) {
  const [l, t, r, b] = button(await dump(page), label).bbox;
  await tap(page, (l + r) / 2, (t + b) / 2);
}

async function watch(query) {
  const context = await browser.newContext({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 1 });
  const page = await phone(context);
  await page.addInitScript(() => localStorage.setItem('stackwell/tallyscore.ini', '[tut]\ndone=1\n'));
  await page.goto(`${online()}/${query}`);
  await page.waitForFunction(() => window.stackwell && window.stackwell.firstFrameMs > 0, null, { timeout: 30000 });
  return page;
}

test('?replay=ID plays the server\'s game by touch to the board it was played to', async () => {
  const page = await watch(`?replay=${replayId}`);
  await until(page, 'the replay fetched and playing', (d) => d.screen === 'WatchScreen' && player(d).phase === 'playing');
  await press(page, '4×');
  await until(page, '4x', (d) => player(d).speed === 4);
  const d = await until(page, 'the end', (e) => player(e).phase !== 'playing', 60000);
  assert.equal(player(d).phase, 'ended', JSON.stringify(player(d)));
  for (const key of ['score', 'result', 'moves', 'twozerofoureight', 'board'])
    assert.deepEqual(player(d).end[key], replayed[key], key);
  await until(page, 'the way back offered', (e) => button(e, 'Back').visible);
  await press(page, 'Back');
  await until(page, 'the title', (e) => e.screen === 'TitleScreen');
  assert.deepEqual(page.errors, []);
  await page.context().close();
});

test('?replay= of a replay the server does not have says so, with the way back', async () => {
  const page = await watch('?replay=987654');
  const d = await until(page, 'the refusal', (e) => e.screen === 'WatchScreen' && player(e).phase === 'refused');
  assert.deepEqual(player(d).message, ['The replay could not be fetched:', 'the server has no such replay.']);
  assert.ok(button(d, 'Back').visible);
  await page.context().close();
});
