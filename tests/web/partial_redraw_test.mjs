// The page's canvas keeps its picture and redraws only what changed, clipped: while the
// hint moves, what those partial redraws leave on the canvas equals, pixel for pixel, the
// same frame drawn whole.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { open, phone, until, usePage } from './page.mjs';

usePage();

test('partial redraws leave the same picture as a whole redraw', async () => {
  const page = await phone();
  await page.addInitScript(() => localStorage.setItem('stackwell/tallyscore.ini', '[tut]\ndone=1\n'));
  await open(page, '?seed=3&start=GameScreen&mode=classic');
  await until(page, 'the hint', (d) => d.objects.some((o) => o.kind === 'Sparkle'), 40000);
  for (let i = 0; i < 20; i++) {
    const differing = await page.evaluate(() => {
      const canvas = document.getElementById('game');
      const context = canvas.getContext('2d');
      const pixels = () => context.getImageData(0, 0, canvas.width, canvas.height).data;
      const kept = pixels();
      Module._sw_redraw_whole();
      const whole = pixels();
      let n = 0;
      for (let k = 0; k < kept.length; k++) n += kept[k] !== whole[k];
      return n;
    });
    assert.equal(differing, 0, `sample ${i}: ${differing} colour values differ from a whole redraw`);
    await page.waitForTimeout(100);
  }
  assert.deepEqual(page.errors, []);
  await page.context().close();
});
