// The page's sound, rendered offline: the page's AudioContext is swapped for an
// OfflineAudioContext before the game loads, so its AudioWorklet (the game's own mixer
// and limiter, the desktop's) renders into a buffer the test reads. What the game plays
// comes out loud but under the limiter's ceiling, and a seven-merge chain measures as the
// desktop's does (tests/game/mix_in_play_test.cpp renders the same plays natively).
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { loudness } from './loudness.mjs';
import { open, phone, ready, tap, until, usePage } from './page.mjs';

usePage();

const kRate = 44100;
const kCeilingDbfs = -1;

// A page whose sound renders `seconds` offline, the worklet loaded (a first tap starts it).
async function offlinePage(seconds, query) {
  const page = await phone();
  await page.addInitScript((length) => {
    localStorage.setItem('stackwell/tallyscore.ini', '[tut]\ndone=1\n');
    window.AudioContext = class extends OfflineAudioContext {
      constructor() {
        super(1, length, 44100);
        window.offlineMix = this;
      }
      get state() { return 'running'; }
      resume() { return Promise.resolve(); }
    };
  }, Math.round(seconds * kRate));
  await open(page, query);
  return page;
}

async function render(page) {
  await page.waitForFunction(() => window.stackwell.mix, null, { timeout: 10000 });
  const samples = await page.evaluate(async () => {
    // The worklet takes its messages on the audio thread, in its own time: render once it
    // has answered one sent after all the plays, or a loaded machine renders silence.
    const port = window.stackwell.mix.node.port;
    await new Promise((resolve) => {
      port.onmessage = (e) => { if (e.data.pong !== undefined) resolve(); };
      port.postMessage({ ping: 1 });
    });
    return Array.from((await window.offlineMix.startRendering()).getChannelData(0));
  });
  const peak = samples.reduce((p, s) => Math.max(p, Math.abs(s)), 0);
  return { samples, peakDbfs: 20 * Math.log10(peak) };
}

test('sounds played at once come out loud but under the ceiling', async () => {
  const page = await offlinePage(1, '?seed=7&start=GameScreen');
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
  const { peakDbfs } = await render(page);
  assert.ok(peakDbfs <= kCeilingDbfs, `the mix passed the ceiling: ${peakDbfs} dBFS`);
  assert.ok(peakDbfs > -6, `the mix of ${heard.join(', ')} is nearly silent: ${peakDbfs} dBFS`);
  assert.deepEqual(page.errors, []);
  await page.context().close();
});

test('a seven-merge chain measures on the page as on the desktop', async (t) => {
  // What the same plays measure natively (PageChain in tests/game/mix_in_play_test.cpp).
  const desktopLufs = -14.86;
  const page = await offlinePage(1.5, '?seed=7&start=TitleScreen');
  await tap(page, 320, 40);  // a touch where nothing is, which starts the page's sound
  // The worklet may start a frame before the game hands it the clips.
  await page.waitForFunction(() => window.stackwell.mix && window.stackwell.mix.roles.includes('merge7'), null, { timeout: 10000 });
  const chain = [[0, 'drop'], [2, 'merge'], [4, 'merge2'], [6, 'merge3'], [8, 'merge4'], [10, 'merge5'],
    [12, 'merge6'], [14, 'merge7'], [15, 'tap']];
  await page.evaluate((cues) => {
    const mix = window.stackwell.mix;
    for (const [frame, role] of cues) {
      const voicing = role.startsWith('merge') ? 1 : 0;  // a chain note, or a clip of its own
      mix.node.port.postMessage({ play: mix.roles.indexOf(role), voicing, at: Math.round((0.1 + frame / 60) * 44100) });
    }
  }, chain);
  const { samples, peakDbfs } = await render(page);
  const lufs = loudness(samples, kRate);
  t.diagnostic(`the chain on the page: peak ${peakDbfs.toFixed(2)} dBFS, ${lufs.toFixed(2)} LUFS`);
  assert.ok(peakDbfs <= kCeilingDbfs, `the chain passed the ceiling: ${peakDbfs} dBFS`);
  assert.ok(Math.abs(lufs - desktopLufs) <= 1, `the chain measures ${lufs} LUFS on the page, ${desktopLufs} on the desktop`);
  assert.deepEqual(page.errors, []);
  await page.context().close();
});
