// The page by keys and by a game controller: the same key names as the desktop, the
// column cursor and the focus ring in the dump, the Gamepad API's buttons as the
// controller's, and the up arrow with no testing aid behind it.
// node --test tests/web/keys_test.mjs  (SITE=build-web/site by default)
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { board, dump, open, phone, ready, until, usePage } from './page.mjs';

usePage();

const one = (d, kind) => d.objects.find((o) => o.kind === kind);
const focus = (d) => d.objects.find((o) => o.id === one(d, 'FocusRing')?.focus)?.kind;

test('keys move the cursor and lift its column, and the up arrow hands out no 2048s', async () => {
  const page = await phone();
  await page.addInitScript(() => localStorage.setItem('stackwell/tallyscore.ini', '[tut]\ndone=1\n'));
  await open(page, '?seed=7&start=GameScreen&mode=classic');
  const dealt = await until(page, 'the deal', ready);
  assert.equal(one(dealt, 'ColumnCursor').column, 1);
  await page.keyboard.press('ArrowRight');
  await page.keyboard.press('ArrowUp');
  await page.keyboard.press('Enter');
  const lifted = await until(page, 'a lifted chip', (d) => board(d).select !== 0);
  const cursor = one(lifted, 'ColumnCursor');
  assert.equal(cursor.column, 2);
  assert.ok(cursor.visible, 'shown once a key is used');
  const chip = lifted.objects.find((o) => o.id === board(lifted).select);
  assert.equal(chip.x, 136, 'the top chip of column 2');
  assert.equal(lifted.state.twozerofoureight, 0);
  assert.deepEqual(page.errors, []);
  await page.context().close();
});

test('Return closes the house ad, Tab moves the title\'s focus and a controller\'s A presses it', async () => {
  const page = await phone();
  // A controller as the Gamepad API shows it, pressed by the test.
  await page.addInitScript(() => {
    const buttons = Array.from({ length: 17 }, () => ({ pressed: false, value: 0 }));
    window.testPad = { id: 'test pad', index: 0, connected: true, mapping: 'standard', axes: [0, 0, 0, 0], buttons };
    navigator.getGamepads = () => [window.testPad];
  });
  await open(page, '?seed=3&start=TitleScreen');
  // The title's house ad comes first; Return closes it, as its one way out.
  await until(page, 'the house ad', (d) => d.overlays.length > 0);
  await page.keyboard.press('Enter');
  const title = await until(page, 'the title', (d) => d.overlays.length === 0 && focus(d) === 'PlayButton');
  await page.keyboard.press('Tab');
  await until(page, 'the focus on Timer', (d) => focus(d) === 'TimerPlayButton');
  await page.keyboard.press('Shift+Tab');
  await until(page, 'the focus back on Classic', (d) => focus(d) === 'PlayButton');
  await page.evaluate(() => { window.testPad.buttons[0] = { pressed: true, value: 1 }; });
  await until(page, 'A held', (d) => d.frame > title.frame + 30);
  await page.evaluate(() => { window.testPad.buttons[0] = { pressed: false, value: 0 }; });
  const game = await until(page, 'a classic game', (d) => d.screen === 'GameScreen');
  assert.equal(game.state.timermode, 0);
  assert.equal((await dump(page)).objects.filter((o) => o.kind === 'Board').length, 1, 'one press, one game');
  assert.deepEqual(page.errors, []);
  await page.context().close();
});
