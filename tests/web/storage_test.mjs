// The page's saves in localStorage, damaged: each key corrupted, truncated or holding
// someone else's value. The page still starts, keeps what the other keys hold, and never
// loses the damaged value (it stays in its key or in the key's ".bak").
// A buy the browser cannot save takes nothing, and a killed tab loses no settled move.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { dump, open, phone, ready, tap, tapObject, until, usePage } from './page.mjs';

usePage();

const timer = {
  timermode: 1, columns: [[5], [], [4, 0], [], [], []], score: 120, moves: 3, moves2: 3, multi: 1,
  time: 11, freeze: 0, twozerofoureight: 0, a_10k: 0, a_50k: 0, a_100k: 0, a_150k: 0, a_300k: 0, a_750k: 0,
};
const good = {
  'cu.ini': '[u]\nc7=MQ==\npuf=MTA=\n',
  'tallyscore.ini': '[tut]\ndone=1\n[stars]\nammount=NDI=\n',
  'game.json': JSON.stringify({ stackwell: 'saved games', version: 1, classic: { ...timer, timermode: 0 }, timer }),
};
const timerChips = (d) => d.objects.filter((o) => o.kind === 'Chip').map((c) => c.level).sort((a, b) => a - b);
// What the page reads from each good key.
const reads = {
  'cu.ini': (d) => d.state.u_c7 === 1 && d.state.pu_freezer === 10,
  'tallyscore.ini': (d) => d.state.stars === 42 && d.state.tut === 1,
  'game.json': (d) => timerChips(d).join() === '0,4,5',
};

const damaged = (key) => {
  const text = good[key];
  const corrupted = text.split('').map((c, i) => (i % 3 === 1 ? String.fromCharCode((c.charCodeAt(0) * 7919) % 0xd7ff) : c)).join('');
  return [
    ['corrupted', corrupted + '\u0000\udc00\ufffe'],
    ['truncated', text.slice(0, Math.floor(text.length / 2))],
    ['foreign', key === 'game.json' ? '[u]\nc7=MQ==\n' : JSON.stringify({ my: 'own notes', deep: JSON.parse('['.repeat(200) + ']'.repeat(200)) })],
    ['huge', text + ';'.repeat(3 << 20)],
  ];
};

for (const key of Object.keys(good)) {
  test(`a damaged ${key} leaves the page starting on what the other keys hold`, async () => {
    for (const [kind, value] of damaged(key)) {
      const page = await phone();
      await page.addInitScript(({ good, key, value }) => {
        if (sessionStorage.getItem('seeded')) return;  // once: the game's own writes stay
        sessionStorage.setItem('seeded', '1');
        for (const [k, v] of Object.entries(good)) localStorage.setItem('stackwell/' + k, k === key ? value : v);
      }, { good, key, value });
      // The timer game's play button, pressed from the title: the saved timer game continues.
      await open(page, '?seed=3&mode=timer');
      const d = await until(page, `${key} ${kind}: a timer game`, ready);
      // (A game continues only once the tutorial is done, which tallyscore.ini says.)
      for (const [k, check] of Object.entries(reads))
        if (k !== key && !(k === 'game.json' && key === 'tallyscore.ini'))
          assert.ok(check(d), `${key} ${kind}: ${k} was read: ${JSON.stringify(d.state)}`);
      // The damaged value was read whole, or it is still there to be mended by hand.
      const kept = await page.evaluate((key) => [localStorage.getItem('stackwell/' + key), localStorage.getItem('stackwell/' + key + '.bak')], key);
      assert.ok(reads[key](d) || kept.includes(value), `${key} ${kind}: the damaged value is kept`);
      assert.deepEqual(page.errors, [], `${key} ${kind}`);
      await page.context().close();
    }
  });
}

test('a damaged classic game leaves the saved timer game to continue', async () => {
  const page = await phone();
  const file = JSON.parse(good['game.json']);
  file.classic.columns = [[4, 4], [], [], [], [], []];
  const value = JSON.stringify(file);
  await page.addInitScript(({ good, value }) => {
    if (sessionStorage.getItem('seeded')) return;
    sessionStorage.setItem('seeded', '1');
    for (const [k, v] of Object.entries(good)) localStorage.setItem('stackwell/' + k, k === 'game.json' ? value : v);
  }, { good, value });
  await open(page, '?seed=3&mode=timer');
  const d = await until(page, 'the saved timer game', ready);
  assert.deepEqual(timerChips(d), [0, 4, 5]);
  assert.equal(await page.evaluate(() => localStorage.getItem('stackwell/game.json.bak')), value);
  assert.deepEqual(page.errors, []);
  await page.context().close();
});

// A buy the browser cannot save (its storage full) takes no coins: the shop says so in
// plain words, and neither the record in play nor the stored keys change.
test('a buy whose record the browser refuses takes no coins', async () => {
  const page = await phone();
  await page.addInitScript(() => {
    if (!sessionStorage.getItem('seeded')) {
      sessionStorage.setItem('seeded', '1');
      localStorage.setItem('stackwell/tallyscore.ini', '[tut]\ndone=1\n[stars]\nammount=MTAw\n');  // 100 coins
    }
    const set = Storage.prototype.setItem;
    Storage.prototype.setItem = function (key, value) {
      if (window.storageFull && String(key).startsWith('stackwell/'))
        throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
      return set.call(this, key, value);
    };
  });
  await open(page, '?seed=3&start=ShopScreen');
  await until(page, 'the shop', (d) => d.screen === 'ShopScreen' && d.objects.some((o) => o.kind === 'PowerUpsTab'));
  await tapObject(page, 'PowerUpsTab');
  await until(page, 'the power-ups tab', (d) => d.objects.some((o) => o.kind === 'ShopController' && o.screen === 1 && o.move === 0));
  const stored = await page.evaluate(() => [localStorage.getItem('stackwell/cu.ini'), localStorage.getItem('stackwell/tallyscore.ini')]);
  await page.evaluate(() => { window.storageFull = true; });
  await tapObject(page, 'BuyButton');
  await page.waitForTimeout(300);
  const d = await dump(page);
  assert.equal(d.state.stars, 100);
  assert.equal(d.state.pu_freezer + d.state.pu_booster + d.state.pu_popper, 0);
  assert.match(await page.locator('#message p').textContent(), /could not be saved/);
  assert.ok(await page.locator('#message').isVisible());
  assert.deepEqual(await page.evaluate(() => [localStorage.getItem('stackwell/cu.ini'), localStorage.getItem('stackwell/tallyscore.ini')]), stored);
  await page.context().close();
});

// A tab killed while in front (out of memory, a crash) loses no settled move: the game is
// kept as it is played, not only when the page is hidden.
test('a tab killed while in front loses no settled move', async () => {
  const page = await phone();
  await page.addInitScript(() => {
    if (sessionStorage.getItem('seeded')) return;
    sessionStorage.setItem('seeded', '1');
    localStorage.setItem('stackwell/tallyscore.ini', '[tut]\ndone=1\n');
  });
  await open(page, '?seed=3&mode=classic');
  let d = await until(page, 'a classic game', ready);
  const columns = () => {
    const cols = [[], [], [], [], [], []];
    for (const c of d.objects.filter((o) => o.kind === 'Chip')) cols[Math.round((c.x - 40) / 96)].push([c.y, c.level]);
    return cols.map((col) => col.sort((a, b) => b[0] - a[0]).map(([, level]) => level));
  };
  // A move the rules take and that merges nothing: onto an empty column or a higher chip.
  const cols = columns();
  let move;
  for (let from = 0; from < 6 && !move; ++from)
    for (let to = 0; to < 6 && !move; ++to) {
      const lift = cols[from].at(-1), onto = cols[to].at(-1);
      if (from !== to && lift !== undefined && cols[to].length < 7 && (onto === undefined || onto > lift)) move = [from, to];
    }
  assert.ok(move, JSON.stringify(cols));
  await tap(page, 80 + 96 * move[0], 700);
  await page.waitForTimeout(300);
  await tap(page, 80 + 96 * move[1], 700);
  d = await until(page, 'the move settled', (s) => s.state.moves === 1 && ready(s));
  const after = columns();
  await page.waitForTimeout(1500);
  const kept = await page.evaluate(() => localStorage.getItem('stackwell/game.json'));
  assert.ok(kept && JSON.parse(kept).classic?.moves === 1, `kept: ${kept}`);
  const context = page.context();
  const cdp = await context.newCDPSession(page);
  // The renderer dies: no pagehide, no visibility change, nothing of the page runs again.
  const crashed = page.waitForEvent('crash');
  cdp.send('Page.crash').catch(() => {});
  await crashed;
  const again = await phone(context);
  await open(again, '?seed=4&mode=classic');
  d = await until(again, 'the kept game continued', ready);
  assert.equal(d.state.moves, 1);
  assert.deepEqual(columns(), after);
  await context.close();
});

// A start keeps each file's five newest copies, as the desktop does; names that are no
// copy of ours stay.
test('a start keeps the newest five copies of each file', async () => {
  const page = await phone();
  const seeded = ['cu.ini.bak', ...[1, 2, 3, 4, 5, 6].map((n) => `cu.ini.bak.${n}`), 'cu.ini.bak.01', 'cu.ini.bak.x',
    'game.json.bak'];
  await page.addInitScript(({ good, seeded }) => {
    if (sessionStorage.getItem('seeded')) return;
    sessionStorage.setItem('seeded', '1');
    for (const [k, v] of Object.entries(good)) localStorage.setItem('stackwell/' + k, v);
    for (const k of seeded) localStorage.setItem('stackwell/' + k, k);
  }, { good, seeded });
  await open(page, '?seed=3');
  await until(page, 'the title', (d) => d.screen === 'TitleScreen');
  const left = await page.evaluate(() => Object.keys(localStorage).filter((k) => k.includes('.bak')).sort());
  assert.deepEqual(left, ['cu.ini.bak.01', 'cu.ini.bak.2', 'cu.ini.bak.3', 'cu.ini.bak.4', 'cu.ini.bak.5', 'cu.ini.bak.6',
    'cu.ini.bak.x', 'game.json.bak'].map((k) => 'stackwell/' + k));
  assert.deepEqual(page.errors, []);
  await page.context().close();
});
