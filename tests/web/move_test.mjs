// Moving progress to a second browser profile through the real game-services server,
// which serves the page (--site) from an ephemeral port of 127.0.0.1 over SQLite in a
// temporary folder: one profile shows a code, the other types it on the page's keyboard,
// confirms, and starts over on the first one's coins, looks and bests.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { browser, phone, tap, tapObject, until, gameServer, usePage, useGameServer } from './page.mjs';

usePage();
useGameServer('move');

// A new profile with these save files, on the title's options, signed up.
async function profile(files) {
  const context = await browser.newContext({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 1 });
  const page = await phone(context);
  await page.addInitScript((saved) => {
    for (const [name, text] of Object.entries(saved)) localStorage.setItem('stackwell/' + name, text);
  }, files);
  await page.goto(gameServer.url + '?start=TitleOptionsScreen');
  await until(page, 'signed up', (d) => d.online && d.online.player !== '' && d.objects.some((o) => o.kind === 'OnlineOption'));
  return page;
}

const overlay = (d, kind) => d.overlays.find((o) => o.kind === kind);
const centre = ([l, t, r, b]) => [(l + r) / 2, (t + b) / 2];

// Options, ONLINE, Move my progress.
async function openMove(page) {
  await tapObject(page, 'OnlineOption');
  const d = await until(page, 'the online view', (e) => overlay(e, 'OnlineView'));
  await tap(page, ...centre(overlay(d, 'OnlineView').move));
  return until(page, 'the move view', (e) => overlay(e, 'MoveView'));
}

async function press(page, label) {
  const view = overlay(await until(page, label, (e) => overlay(e, 'MoveView')?.buttons.some((b) => b.label === label)), 'MoveView');
  await tap(page, ...centre(view.buttons.find((b) => b.label === label).box));
}

test('a code shown on one profile moves its progress to another', async () => {
  const old = await profile({ 'tallyscore.ini': '[tut]\ndone=1\n[stars]\nammount=NDI=\n[best]\nscore2=OTk5OQ==\n',
                              'cu.ini': '[u]\nbg3=MQ==\nbgiu=3\n' });
  await openMove(old);
  await press(old, 'Show a code');
  const code = overlay(await until(old, 'the code', (d) => overlay(d, 'MoveView').code.length === 10), 'MoveView').code;

  const fresh = await profile({ 'tallyscore.ini': '[mute]\noff=0\n' });
  await openMove(fresh);
  await press(fresh, 'Enter a code');
  await until(fresh, 'the code field', (d) => overlay(d, 'MoveView').step === 'typing');
  // Typed as a player types it, small letters and a space, on the page's keyboard.
  await fresh.keyboard.type(`${code.slice(0, 5)} ${code.slice(5)}`.toLowerCase());
  await until(fresh, 'the code typed', (d) => overlay(d, 'MoveView').text === `${code.slice(0, 5)} ${code.slice(5)}`);
  await press(fresh, 'OK');
  await press(fresh, 'Replace');
  const moved = await until(fresh, 'moved', (d) => overlay(d, 'MoveView')?.step === 'moved');
  await tap(fresh, ...centre(overlay(moved, 'MoveView').close));
  const after = await until(fresh, 'started over', (d) => d.screen === 'TitleScreen' && d.state.stars === 42);
  assert.equal(after.state.bestscore2, 9999);
  assert.equal(after.state.bg_in_use, 3);
  assert.equal(after.state.tut, 1);
  assert.equal(after.state.sound, 0, "the sound stays this profile's own");
  assert.match(await fresh.evaluate(() => localStorage.getItem('stackwell/tallyscore.ini.bak')), /off=0/);
  assert.deepEqual(old.errors, []);
  assert.deepEqual(fresh.errors, []);
  await old.context().close();
  await fresh.context().close();
});
