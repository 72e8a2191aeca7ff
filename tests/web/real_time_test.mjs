// The page's game runs in real time: whatever the display's rate, 60 game frames a
// second of wall time, as the rules count them (a 15-second clock takes 15 seconds).
// The browser's animation frames are paced here at a fixed rate, as a slow phone's or a
// 120 Hz display's would be.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { open, phone, until, usePage } from './page.mjs';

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
    // Measured on a dealt board, before its hint: the frames are cheap, so the pacing holds
    // even on a loaded machine.
    await until(page, 'a settled board', (d) =>
      !d.objects.some((o) => o.kind.endsWith('Builder')) &&
      d.objects.some((o) => o.kind === 'FirstPrompt' && o.move === 0));
    const a = await sample(page);
    await page.waitForTimeout(3000);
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
