// The page's saves in localStorage, damaged: each key corrupted, truncated or holding
// someone else's value. The page still starts, keeps what the other keys hold, and never
// loses the damaged value (it stays in its key or in the key's ".bak").
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { open, phone, ready, until, usePage } from './page.mjs';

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
