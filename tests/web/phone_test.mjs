// The page on phones, played by touch alone: every phone sees the whole game, a turn
// refits it, a reload continues a game, the share says what really happened, a storage
// that refuses saves is told once, and the controls are a fingertip wide.
// node --test tests/web/phone_test.mjs  (SITE=build-web/site by default)
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { browser, board, dump, open, phone, ready, until, usePage } from './page.mjs';

usePage();

// The phones' CSS sizes and densities; "home screen" is the iPhone's installed app,
// which has the whole display, and Safari's page is shorter by its bars.
const phones = {
  'Pixel 7': { width: 412, height: 915, scale: 2.625 },
  'iPhone 14 in Safari': { width: 390, height: 664, scale: 3 },
  'iPhone 14 on the home screen': { width: 390, height: 844, scale: 3 },
  'Galaxy S8': { width: 360, height: 740, scale: 4 },
  'Pixel 7 turned to landscape': { width: 915, height: 412, scale: 2.625 },
};

// A touch-only phone: no mouse, taps by the touch screen.
async function touchPhone(name, init) {
  const p = phones[name];
  const context = await browser.newContext({ viewport: { width: p.width, height: p.height }, deviceScaleFactor: p.scale,
                                             isMobile: true, hasTouch: true });
  if (init) await context.addInitScript(init);
  return phone(context);
}

// Where the design point (x, y) of the current view is on the page, in CSS pixels.
async function onPage(page, x, y) {
  const v = (await dump(page)).view;
  const box = await page.locator('#game').boundingBox();
  const k = Math.min(box.width / v.w, box.height / v.h);
  return { x: box.x + (box.width - v.w * k) / 2 + (x - v.x) * k, y: box.y + (box.height - v.h * k) / 2 + (y - v.y) * k, k };
}

async function touch(page, x, y) {
  const at = await onPage(page, x, y);
  await page.touchscreen.tap(at.x, at.y);
}

async function touchObject(page, kind) {
  const o = (await dump(page)).objects.find((e) => e.kind === kind);
  assert.ok(o, `no ${kind} on the screen`);
  const [l, t, r, b] = o.bbox;
  await touch(page, (l + r) / 2, (t + b) / 2);
}

const tutorialDone = () => localStorage.setItem('stackwell/tallyscore.ini', localStorage.getItem('stackwell/tallyscore.ini') || '[tut]\ndone=1\n');

test('every phone sees the whole screen; a phone turned sideways is asked to turn back, a wide window refits', async () => {
  for (const name of Object.keys(phones)) {
    const page = await touchPhone(name, tutorialDone);
    await open(page, '?seed=3&start=GameScreen&mode=timer');
    const d = await until(page, `${name}: the deal`, ready);
    const v = d.view;
    assert.ok(v.x <= 0 && v.x + v.w >= 640, `${name}: the view spans x ${v.x}..${v.x + v.w}`);
    assert.ok(v.y <= 0 && v.y + v.h >= 1136, `${name}: the view spans y ${v.y}..${v.y + v.h}`);
    // The score bar hangs at the top of the view, whatever its height.
    const bar = d.objects.find((o) => o.kind === 'HudBar');
    assert.ok(Math.abs(bar.y - v.y) < 1e-6, `${name}: the score bar at ${bar.y}, the view's top at ${v.y}`);
    assert.deepEqual(page.errors, [], name);
    await page.context().close();
  }

  // A touch phone turned sideways: a card asks to turn it back, over a game that keeps
  // its view and its clock; upright again, the card goes and the clock runs on.
  const page = await touchPhone('Pixel 7', tutorialDone);
  await open(page, '?seed=3&start=GameScreen&mode=timer');
  const upright = (await until(page, 'the deal', ready)).view;
  await page.setViewportSize({ width: 915, height: 412 });
  const carded = await until(page, 'the card', (d) => d.overlays.some((o) => o.kind === 'UprightCard'));
  assert.deepEqual(carded.view, upright);
  await page.waitForTimeout(2500);
  assert.equal((await dump(page)).state.time, carded.state.time, 'the clock waits under the card');
  await page.setViewportSize({ width: 412, height: 915 });
  await until(page, 'the card gone', (d) => d.overlays.length === 0);
  await until(page, 'the clock again', (d) => d.state.time < carded.state.time);
  await page.context().close();

  // A wide window with a mouse keeps the strip: the game refits to it at once.
  const desk = await phone(await browser.newContext({ viewport: { width: 412, height: 915 } }));
  await open(desk, '?seed=3');
  const tall = (await dump(desk)).view;
  await desk.setViewportSize({ width: 915, height: 412 });
  const turned = await until(desk, 'the refit', (d) => d.view.w !== tall.w);
  assert.ok(turned.view.h <= 1136 + 1e-6 && turned.view.x + turned.view.w >= 640, JSON.stringify(turned.view));
  assert.deepEqual(turned.overlays, []);
  await desk.context().close();
});

test('every control is a fingertip wide on the shortest phone, and the canvas has a name', async () => {
  const page = await touchPhone('iPhone 14 in Safari', tutorialDone);
  for (const [start, mode] of [['TitleScreen', 'classic'], ['GameScreen', 'timer'], ['OptionsScreen', 'timer'], ['ShopScreen', 'timer']]) {
    await open(page, `?seed=3&start=${start}&mode=${mode}`);
    const d = await until(page, start, (e) => e.screen === start && e.frame > 90);
    const { k } = await onPage(page, 0, 0);
    // Buttons (they carry `draw`), the power-ups and the board's columns.
    for (const o of d.objects.filter((e) => 'draw' in e && e.visible)) {
      const [l, t, r, b] = o.bbox;
      assert.ok((r - l) * k >= 44 && (b - t) * k >= 44, `${start}: ${o.kind} is ${((r - l) * k).toFixed(1)} x ${((b - t) * k).toFixed(1)} CSS px`);
    }
  }
  const canvas = page.locator('#game');
  assert.equal(await canvas.getAttribute('role'), 'application');
  assert.match(await canvas.getAttribute('aria-label'), /Stackwell/);
  await page.context().close();
});

// From the title, the classic play button (closing a house ad that may come first).
async function playClassic(page) {
  await until(page, 'the title', (d) => d.objects.some((o) => o.kind === 'PlayButton'));
  for (let tries = 0; tries < 10 && (await dump(page)).screen !== 'GameScreen'; tries++) {
    const d = await dump(page);
    if (d.overlays.length) {
      const [l, t, r, b] = d.overlays[d.overlays.length - 1].close;  // the house ad's close button
      await touch(page, (l + r) / 2, (t + b) / 2);
    }
    else await touchObject(page, 'PlayButton');
    await page.waitForTimeout(1500);
  }
  return until(page, 'a classic game', ready);
}

test('a game in progress survives a reload and goes on from the title', async () => {
  const page = await touchPhone('Pixel 7', tutorialDone);
  await open(page, '?seed=5');
  await playClassic(page);
  await touch(page, 80, 700);
  await until(page, 'a lifted chip', (d) => board(d).select !== 0);
  await page.waitForTimeout(600);
  await touch(page, 176, 700);
  const played = await until(page, 'a move made', (d) => ready(d) && d.state.moves > 0);
  const chips = (d) => d.objects.filter((o) => o.kind === 'Chip').map((o) => `${o.x},${o.y}:${o.level}`).sort();

  await page.reload();  // the page hides and goes: the game is kept on the way out
  await page.waitForFunction(() => window.stackwell && window.stackwell.firstFrameMs > 0);
  const resumed = await playClassic(page);
  assert.deepEqual(chips(resumed), chips(played));
  assert.equal(resumed.state.moves, played.state.moves);
  assert.equal(resumed.state.score, played.state.score);
  assert.deepEqual(page.errors, []);
  await page.context().close();
});

// Opens the game over and waits for its share button to land.
async function gameOver(page) {
  await open(page, '?seed=3&start=GameOverScreen&mode=timer');
  return until(page, 'the share button', (d) => {
    const b = d.objects.find((o) => o.kind === 'ShareButton');
    return b && b.y === b.place_y;
  });
}

test('the share says only what happened: shared, cancelled or copied', async () => {
  const cases = [
    { name: 'shared', sheet: 'resolve', log: 'Share completed successfully with the share sheet.', achievement: true, notice: false },
    { name: 'cancelled', sheet: 'abort', log: null, achievement: false, notice: false },
    { name: 'copied', sheet: null, log: 'Share completed successfully with Clipboard.', achievement: true, notice: true },
  ];
  for (const c of cases) {
    // The browser's sheet answers as the case says; without one, the clipboard takes the text.
    const context = await browser.newContext({ viewport: { width: 412, height: 915 }, deviceScaleFactor: 2.625, isMobile: true, hasTouch: true });
    await context.addInitScript(({ sheet }) => {
      window.shared = [];
      if (sheet) {
        navigator.share = (data) => {
          window.shared.push(data);
          return sheet === 'resolve' ? Promise.resolve() : Promise.reject(new DOMException('closed', 'AbortError'));
        };
      } else {
        navigator.share = undefined;
        Object.defineProperty(navigator, 'clipboard', { value: { writeText: (t) => { window.shared.push({ text: t }); return Promise.resolve(); } } });
      }
    }, { sheet: c.sheet });
    const p = await phone(context);
    await gameOver(p);
    await dump(p);  // what came before the share is not this test's
    await touchObject(p, 'ShareButton');
    const d = await until(p, `${c.name}: the share settled`, (e) => e.frame > 0 && (c.log === null || e.log.includes(c.log)));
    await p.waitForTimeout(300);
    const after = await dump(p);
    const log = [...d.log, ...after.log], achievements = [...d.services.achievements, ...after.services.achievements];
    const shared = await p.evaluate(() => window.shared);
    assert.equal(shared.length, 1, c.name);
    assert.ok(shared[0].text.includes(await p.evaluate(() => location.origin + location.pathname)), `${c.name}: ${shared[0].text}`);
    assert.equal(log.filter((l) => l.startsWith('Share completed')).length, c.log ? 1 : 0, `${c.name}: ${log.join(' | ')}`);
    assert.equal(achievements.length > 0, c.achievement, `${c.name}: ${JSON.stringify(achievements)}`);
    // An achievement earned shows its notice, and the page keeps it for the next visit.
    const noticed = JSON.stringify([d.overlays, after.overlays]).includes('Achievement: ');
    assert.equal(noticed, c.achievement, `${c.name}: the achievement's notice in ${JSON.stringify(after.overlays)}`);
    const kept = await p.evaluate(() => localStorage.getItem('stackwell/achievements.ini') || '');
    assert.equal(achievements.every((a) => kept.includes(a.id)), true, `${c.name}: kept ${kept}`);
    assert.equal(d.copied_notice || after.copied_notice, c.notice, `${c.name}: the "Copied to clipboard" notice`);
    assert.deepEqual(p.errors, [], c.name);
    await context.close();
  }
});

test('a game over buzzes and is read out', async () => {
  const page = await touchPhone('Pixel 7', () => {
    localStorage.setItem('stackwell/tallyscore.ini', '[tut]\ndone=1\n');
    window.buzzes = [];
    navigator.vibrate = (ms) => { window.buzzes.push(ms); return true; };
  });
  await open(page, '?seed=3&start=GameScreen&mode=timer');
  await until(page, 'the deal', ready);
  await touch(page, 80, 700);  // a browser buzzes only once the player has touched the page
  await until(page, 'the clock run out', (d) => d.screen === 'GameOverScreen', 40000);
  assert.deepEqual(await page.evaluate(() => window.buzzes), [120]);
  await page.waitForFunction(() => document.getElementById('announce').textContent !== '');
  assert.match(await page.locator('#announce').textContent(), /^Game over\. Score \d+, best \d+\.$/);
  await page.context().close();
});

test('a storage that refuses every save is told once, in plain words, and the game plays on', async () => {
  const page = await touchPhone('Pixel 7', () => {
    Storage.prototype.setItem = () => { throw new DOMException('full', 'QuotaExceededError'); };
  });
  await open(page, '?seed=3&start=TitleOptionsScreen');
  const box = page.locator('#message');
  await until(page, 'the options', (d) => d.objects.some((o) => o.kind === 'SoundToggle'));
  await touchObject(page, 'SoundToggle');  // the sound setting cannot be written
  await box.waitFor({ state: 'visible' });
  assert.match(await box.locator('p').textContent(), /cannot keep your progress/);
  await box.locator('button').tap();
  await box.waitFor({ state: 'hidden' });
  await touchObject(page, 'SoundToggle');
  const later = await until(page, 'frames after the second refusal', (d) => d.frame > 0);
  await page.waitForTimeout(500);
  assert.equal(await box.isVisible(), false, 'told once');
  assert.ok((await dump(page)).frame > later.frame, 'the game plays on');
  await page.context().close();
});
