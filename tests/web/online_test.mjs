// The page against the real game-services server, which serves it (--site) from an
// ephemeral port of 127.0.0.1 over SQLite in a temporary folder, every board verified:
// two browser profiles, once signed up with their tickets, play timer games by touch,
// post them and see each other ranked in the leaderboards view; the same page served by a plain static server asks /healthz once and stays
// offline, its view showing the player's own best and the offline line.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { base, browser, closeAds, dump, open, phone, ready, tap, tapObject, until, gameServer, usePage, useGameServer } from './page.mjs';

usePage();
useGameServer('online');

// A new profile that has seen the tutorial, on the page of `where`.
async function player(where, query) {
  const context = await browser.newContext({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 1 });
  const page = await phone(context);
  page.requests = [];
  page.on('request', (r) => page.requests.push(new URL(r.url()).pathname));
  await page.addInitScript(() => localStorage.setItem('stackwell/tallyscore.ini', '[tut]\ndone=1\n'));
  await page.goto(where + query);
  await page.waitForFunction(() => window.stackwell && window.stackwell.firstFrameMs > 0, null, { timeout: 30000 });
  return page;
}

// The top chip of each column, from the dump: a merge wherever two are equal.
function merge(d) {
  const tops = [];
  for (const c of d.objects.filter((o) => o.kind === 'Chip' && o.solid)) {
    const col = Math.round((c.x - 40) / 96);
    if (col >= 0 && col < 6 && (!tops[col] || c.y < tops[col].y)) tops[col] = c;
  }
  for (let a = 0; a < 6; a++)
    for (let b = 0; b < 6; b++)
      if (a !== b && tops[a] && tops[b] && tops[a].level === tops[b].level) return [a, b];
  return null;
}

// Merges by touch where it can, else moves a chip on, until the clock runs out.
async function playTimerGame(page) {
  let d = await until(page, 'a timer game', (e) => ready(e) && e.state.timermode === 1);
  for (let from = 0; d.screen === 'GameScreen'; from = (from + 1) % 6) {
    if (d.overlays && d.overlays.length) await closeAds(page);
    if (ready(d)) {
      const [a, b] = merge(d) || [from, (from + 1) % 6];
      await tap(page, 80 + 96 * a, 700);
      await tap(page, 80 + 96 * b, 700);
    }
    await page.waitForTimeout(120);
    d = await dump(page);
  }
  return until(page, 'the post sent', (e) => e.screen === 'GameOverScreen' && e.online && e.online.queued === 0 &&
    e.online.player !== '');
}

test('two profiles post their timer games and see each other ranked', async () => {
  const results = [];
  const pages = [];
  for (const seed of [11, 12]) {
    // The first visit signs up and takes its tickets; the game of the next is dealt from one.
    const page = await player(gameServer.url, '?start=TitleScreen');
    await page.waitForFunction(() => {
      const held = localStorage.getItem('stackwell/tickets.json');
      return held && JSON.parse(held).tickets.some((t) => t.board === 'timer');
    }, null, { timeout: 30000 });
    await page.goto(gameServer.url + `?seed=${seed}&start=GameScreen&mode=timer`);
    await page.waitForFunction(() => window.stackwell && window.stackwell.firstFrameMs > 0, null, { timeout: 30000 });
    const d = await playTimerGame(page);
    results.push(d.state.score + 2048 * d.state.twozerofoureight);
    assert.ok(results.at(-1) > 0, 'a game with points');
    pages.push(page);
  }
  // The second player opens the boards from the options, on the Timer tab.
  const page = await pages[1].context().newPage();
  page.errors = [];
  page.on('console', (m) => { if (m.type() === 'error') page.errors.push(m.text()); });
  await page.goto(gameServer.url + '?start=OptionsScreen');
  await until(page, 'the options', (d) => d.objects.some((o) => o.kind === 'OnlineOption'));
  await tapObject(page, 'LeaderboardOption');
  await until(page, 'the view', (d) => d.overlays.some((o) => o.kind === 'LeaderboardsView'));
  // The first time the boards open online, the name offered is kept over them.
  await until(page, 'the name offered', (d) => d.overlays.some((o) => o.kind === 'NameView'));
  await page.keyboard.press('Enter');
  await until(page, 'the name kept', (d) => !d.overlays.some((o) => o.kind === 'NameView'));
  await page.keyboard.press('ArrowRight');
  const view = (await until(page, 'both rows', (d) => {
    const v = d.overlays.find((o) => o.kind === 'LeaderboardsView');
    return v && v.tab === 'Timer' && v.online && v.rows.length === 2;
  })).overlays.find((o) => o.kind === 'LeaderboardsView');
  // The server's own word on the second player's best, read with the token the page keeps.
  const account = JSON.parse(await page.evaluate(() => localStorage.getItem('stackwell/online.json')));
  const me = await (await fetch(gameServer.url + 'v1/boards/timer/me', { headers: { Authorization: `Bearer ${account.token}` } })).json();
  const mine = view.rows.filter((r) => r.mine);
  assert.equal(mine.length, 1, 'the own row is marked');
  assert.equal(mine[0].result, me.rows[0].result);
  assert.equal(mine[0].rank, me.rows[0].rank);
  assert.ok(view.rows[0].result >= view.rows[1].result && view.rows[1].result > 0, 'best first');
  assert.ok(view.rows.every((r) => r.name.startsWith('Player ')), 'each with the name offered');
  pages.push(page);
  for (const p of pages) {
    assert.deepEqual(p.errors, []);
  }
  for (const p of pages.slice(0, 2)) await p.context().close();
});

test('a page on another static server asks /healthz once and stays offline', async () => {
  const page = await player(base, '?seed=5&start=OptionsScreen');
  await page.waitForTimeout(1500);
  await until(page, 'the options', (d) => d.objects.some((o) => o.kind === 'LeaderboardOption'));
  await tapObject(page, 'LeaderboardOption');
  const d = await until(page, 'the view', (e) => e.overlays.some((o) => o.kind === 'LeaderboardsView'));
  const view = d.overlays.find((o) => o.kind === 'LeaderboardsView');
  assert.equal(view.online, false);
  assert.equal(view.line, 'Offline: only your own bests are shown');
  assert.ok(!d.objects.some((o) => o.kind === 'OnlineOption'), 'no online entry without a server');
  await page.waitForTimeout(1000);
  assert.deepEqual(page.requests.filter((p) => p === '/healthz' || p.startsWith('/v1/')), ['/healthz']);
  assert.deepEqual(page.errors, [], 'quietly');
  await page.context().close();
});
