// The web build in a real browser: loading, clicks on the canvas, saves, offline play,
// a whole timer game and the page's idle cost.
// node --test tests/web/  (SITE=build-web/site by default)
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { browser, closeAds, dump, open, phone, ready, board, tap, tapObject, until, usePage } from './page.mjs';

usePage();

test('the page loads with no console error and shows its first frame', async () => {
  const page = await phone();
  await open(page, '?seed=7');
  const d = await until(page, 'frames running', (e) => e.frame > 30);
  assert.deepEqual(page.errors, []);
  assert.equal(await page.locator('#loading').count(), 0, 'the loading indicator is gone');
  const manifest = await page.evaluate(async () => (await fetch('manifest.webmanifest')).json());
  assert.equal(manifest.orientation, 'portrait');
  assert.ok(d.log.every((line) => !line.startsWith('art:')), d.log.join('\n'));
  console.log(`first frame ${Math.round(await page.evaluate(() => window.stackwell.firstFrameMs))} ms after navigation`);
  await page.context().close();
});

test('a click on a column lifts its chip and a second click puts it back', async () => {
  const page = await phone();
  // A player who has seen the tutorial: its first prompt waits for one column only.
  await page.addInitScript(() => localStorage.setItem('stackwell/tallyscore.ini', '[tut]\ndone=1\n'));
  await open(page, '?seed=7&start=GameScreen');
  const before_ = await until(page, 'the deal', ready);
  assert.equal(board(before_).select, 0, 'no chip is lifted');
  await tap(page, 80, 700);
  const lifted = await until(page, 'a lifted chip', (d) => board(d).select !== 0);
  assert.ok(lifted.sounds.some((s) => s.name === 'lift'), JSON.stringify(lifted.sounds));
  // The chip rises above its column before it can go back: about 20 frames.
  await until(page, 'the chip risen', (d) => d.frame >= lifted.frame + 30);
  await tap(page, 80, 700);
  const back = await until(page, 'the chip put back', (d) => board(d).select === 0 && board(d).canpress === 1);
  assert.equal(back.state.moves, before_.state.moves, 'putting a chip back is no move');
  assert.deepEqual(page.errors, []);
  await page.context().close();
});

test('a reload keeps a saved value', async () => {
  const page = await phone();
  await open(page, '?seed=1&start=TitleOptionsScreen');
  const first = await until(page, 'the sound toggle', (d) => d.objects.some((o) => o.kind === 'SoundToggle'));
  const sound = first.state.sound;
  await tapObject(page, 'SoundToggle');
  await until(page, 'the sound flipped', (d) => d.state.sound === 1 - sound);
  await page.reload();
  await page.waitForFunction(() => window.stackwell && window.stackwell.firstFrameMs > 0);
  const again = await until(page, 'the options again', (d) => d.objects.some((o) => o.kind === 'SoundToggle'));
  assert.equal(again.state.sound, 1 - sound, 'the sound setting came back from localStorage');
  assert.deepEqual(page.errors, []);
  await page.context().close();
});

test('a second visit with the network cut still plays', async () => {
  const context = await browser.newContext({ viewport: { width: 390, height: 844 } });
  const page = await phone(context);
  await open(page, '?seed=5&start=GameScreen');
  await page.evaluate(async () => {
    await navigator.serviceWorker.ready;
  });
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null || true);
  await context.setOffline(true);
  const second = await context.newPage();
  await open(second, '?seed=5&start=GameScreen');
  const d = await until(second, 'a game offline', ready);
  assert.equal(d.screen, 'GameScreen');
  await context.close();
});

test('a timer game plays from the first frame to its game over by clicks alone', async () => {
  const page = await phone();
  await open(page, '?seed=11');
  await until(page, 'the title', (d) => d.objects.some((o) => o.kind === 'TimerPlayButton'));
  // The title may put up a house ad at any moment: closed, and the button pressed again.
  for (let tries = 0; tries < 10; tries++) {
    await closeAds(page);
    await tapObject(page, 'TimerPlayButton');
    await page.waitForTimeout(1500);
    if ((await dump(page)).screen === 'GameScreen') break;
  }
  let d = await until(page, 'a timer game', (e) => ready(e) && e.state.timermode === 1);
  // Lift from one column and drop on the next until the clock runs out.
  let moves = 0, made = 0;
  for (let from = 0; d.screen === 'GameScreen'; from = (from + 1) % 6) {
    made = Math.max(made, d.state.moves2);
    if (d.overlays && d.overlays.length) await closeAds(page);
    if (ready(d)) {
      await tap(page, 80 + 96 * from, 700);
      await tap(page, 80 + 96 * ((from + 1) % 6), 700);
      moves++;
    }
    await page.waitForTimeout(150);
    d = await dump(page);
  }
  assert.equal(d.screen, 'GameOverScreen');
  assert.ok(moves > 0 && made > 0, `moves clicked ${moves}, made ${made}`);
  assert.deepEqual(page.errors, []);
  await page.context().close();
});

test('a board that nobody touches is not drawn again', async () => {
  const page = await phone();
  await open(page, '?seed=3&start=GameScreen&mode=classic');
  // Once the deal is done and the prompt has settled, nothing moves until the hint comes.
  await until(page, 'a settled board', (d) =>
    !d.objects.some((o) => o.kind.endsWith('Builder')) &&
    d.objects.some((o) => o.kind === 'FirstPrompt' && o.move === 0));
  const before = await dump(page);
  const drawsBefore = await page.evaluate(() => window.stackwell.draws);
  await page.waitForTimeout(1000);
  const after = await dump(page);
  const drawsAfter = await page.evaluate(() => window.stackwell.draws);
  assert.ok(after.frame - before.frame >= 30, `the game kept its frames (${after.frame - before.frame})`);
  assert.ok(drawsAfter - drawsBefore <= 1, `drawn ${drawsAfter - drawsBefore} times while nothing moved`);
  assert.deepEqual(page.errors, []);
  await page.context().close();
});
