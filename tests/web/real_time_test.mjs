// The page's game runs in real time: whatever the display's rate, 60 game frames a
// second of wall time, as the rules count them (a 15-second clock takes 15 seconds).
// The browser's animation frames are paced here at a fixed rate, as a slow phone's or a
// 120 Hz display's would be.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { board, open, phone, tap, until, usePage } from './page.mjs';

usePage();

// Animation frames at `hz`, counted in window.animationFrames.
function paceAnimationFrames(hz) {
  const period = 1000 / hz;
  let next = performance.now();
  window.animationFrames = 0;
  window.requestAnimationFrame = (callback) => {
    next = Math.max(next + period, performance.now());
    return setTimeout(() => {
      window.animationFrames++;
      callback(performance.now());
    }, next - performance.now());
  };
  window.cancelAnimationFrame = (id) => clearTimeout(id);
}

const sample = (page) =>
  page.evaluate(() => ({
    frame: JSON.parse(window.stackwell.dump()).frame,
    shown: window.animationFrames,
    ms: performance.now(),
  }));

for (const hz of [30, 120]) {
  test(`with animation frames at ${hz} Hz the game runs 60 frames a second`, async () => {
    const page = await phone();
    await page.addInitScript(paceAnimationFrames, hz);
    await open(page, '?seed=3&start=GameScreen&mode=classic');
    // Measured while the board is dealt: the picture changes every frame, so the page
    // runs at every animation frame (a still picture lets it rest, below).
    await until(page, 'the deal', (d) => d.objects.some((o) => o.kind.endsWith('Builder')));
    const a = await sample(page);
    await page.waitForTimeout(2000);
    const b = await sample(page);
    const seconds = (b.ms - a.ms) / 1000;
    const display = (b.shown - a.shown) / seconds, game = (b.frame - a.frame) / seconds;
    console.log(`${hz} Hz: ${display.toFixed(1)} animation frames and ${game.toFixed(1)} game frames a second`);
    // The pacing held (a loaded machine may fall short of 120, never exceed 30).
    if (hz === 30) assert.ok(display < 33, `animation frames at ${display.toFixed(1)} Hz`);
    else assert.ok(display > 75, `animation frames at ${display.toFixed(1)} Hz`);
    assert.ok(Math.abs(game - 60) < 6, `${game.toFixed(1)} game frames a second`);
    assert.deepEqual(page.errors, []);
    await page.context().close();
  });
}

test('a still board rests from animation frames and keeps real time', async () => {
  const page = await phone();
  await page.addInitScript(paceAnimationFrames, 60);
  await open(page, '?seed=3&start=GameScreen&mode=classic');
  // A dealt board before its hint: nothing on it moves.
  await until(page, 'a settled board', (d) =>
    !d.objects.some((o) => o.kind.endsWith('Builder')) &&
    d.objects.some((o) => o.kind === 'FirstPrompt' && o.move === 0));
  await page.waitForTimeout(800);
  const a = await sample(page);
  await page.waitForTimeout(2000);
  const b = await sample(page);
  const seconds = (b.ms - a.ms) / 1000;
  const display = (b.shown - a.shown) / seconds, game = (b.frame - a.frame) / seconds;
  console.log(`still: ${display.toFixed(1)} animation frames and ${game.toFixed(1)} game frames a second`);
  assert.ok(display < 5, `${display.toFixed(1)} animation frames a second on a still board`);
  assert.ok(Math.abs(game - 60) < 6, `${game.toFixed(1)} game frames a second`);
  // A touch wakes it: the lift is drawn at once, at every animation frame again.
  const shown = await page.evaluate(() => window.animationFrames);
  await tap(page, 80, 700);
  await until(page, 'the lift', (d) => board(d).select !== null);
  assert.ok((await page.evaluate(() => window.animationFrames)) > shown, 'no animation frame after the touch');
  assert.deepEqual(page.errors, []);
  await page.context().close();
});
