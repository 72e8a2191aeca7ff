// The page's sound bus, rendered offline: the page's AudioContext is swapped for an
// OfflineAudioContext before the game loads, so every clip the game plays lands at time
// zero of one render. Lift, drop and landing all at once must still come out below full
// scale, through the headroom and the limiter's wave shaper, and be clearly heard.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { open, phone, ready, tap, until, usePage } from './page.mjs';

usePage();

test('sounds played at once come out loud but below full scale', async () => {
  const page = await phone();
  await page.addInitScript(() => {
    localStorage.setItem('stackwell/tallyscore.ini', '[tut]\ndone=1\n');
    window.AudioContext = class extends OfflineAudioContext {
      constructor() {
        super(1, 44100, 44100);
        window.offlineMix = this;
      }
      get state() { return 'running'; }
      resume() { return Promise.resolve(); }
    };
  });
  await open(page, '?seed=7&start=GameScreen');
  await until(page, 'the deal', ready);
  // Lift a chip and drop it on the next column (a landing or a refusal): the sounds
  // as they come, every dump handing over the ones since the last.
  const heard = [];
  const hear = async (what, check) => {
    await until(page, what, (d) => (heard.push(...d.sounds.map((s) => s.name)), check()));
  };
  await tap(page, 80, 700);
  await hear('the lift', () => heard.includes('lift'));
  await page.waitForTimeout(500);
  await tap(page, 176, 700);
  await hear('the drop', () => heard.includes('drop') || heard.includes('refusal'));
  await page.waitForTimeout(500);
  await hear('the frames after', () => true);
  const peak = await page.evaluate(async () => {
    const samples = (await window.offlineMix.startRendering()).getChannelData(0);
    let p = 0;
    for (const s of samples) p = Math.max(p, Math.abs(s));
    return p;
  });
  assert.ok(peak < 1, `the mix reached full scale: ${peak}`);
  assert.ok(peak > 0.5, `the mix of ${heard.join(', ')} is nearly silent: ${peak}`);
  assert.deepEqual(page.errors, []);
  await page.context().close();
});
