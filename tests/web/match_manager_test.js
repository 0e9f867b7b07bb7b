// The page's multiplayer manager against the offline opponent: the rules of a five-round
// match, what is stored, and what a damaged store does. Run with node.
'use strict';

const assert = require('assert');
require('../../hosts/web/match_manager.js');
const { AppWarpManager, STORAGE_KEY, timeText } = globalThis.PitCrewMatch;

function memoryStorage(initial) {
  const items = new Map(Object.entries(initial || {}));
  return {
    items,
    getItem: (k) => (items.has(k) ? items.get(k) : null),
    setItem: (k, v) => items.set(k, String(v)),
    removeItem: (k) => items.delete(k),
  };
}

function manager(storage, delivered) {
  return new AppWarpManager({
    storage, delayMs: 1, seed: 11, playerName: 'You',
    deliver: (p) => delivered.push(p),
  });
}

// Lets every queued delivery and the opponent's delayed turn run.
const settle = () => new Promise((resolve) => setTimeout(resolve, 20));

const cases = {
  async 'a whole match: five rounds each, turns alternate, then nobody holds the turn'() {
    const got = [];
    const storage = memoryStorage();
    const m = manager(storage, got);
    m.openAppWarp();
    await settle();
    assert.deepStrictEqual(got[0].slice(0, 2), ['local-player', 'bot-speedy-sam']);
    assert.strictEqual(got[0][12], 'local-player');
    assert.strictEqual(got[0][14], 'Speedy Sam');
    for (let round = 0; round < 5; round++) {
      m.updateScore('usr', '  4' + round + '.000');
      await settle();
    }
    const last = got[got.length - 1];
    assert.deepStrictEqual(last.slice(2, 7), ['  40.000', '  41.000', '  42.000', '  43.000', '  44.000']);
    assert.ok(last.slice(7, 12).every((s) => s !== '0'), 'the opponent played every round');
    assert.strictEqual(last[12], 'none');
    // Every state in the order made: the own rounds never go backwards.
    const played = got.map((p) => p.slice(2, 7).filter((s) => s !== '0').length);
    assert.deepStrictEqual(played, [...played].sort((a, b) => a - b));
    // A finished match: the next request starts a new one.
    m.openAppWarp();
    await settle();
    assert.deepStrictEqual(got[got.length - 1].slice(2, 12), new Array(10).fill('0'));
  },

  async 'scores out of turn, or not text, change nothing'() {
    const got = [];
    const m = manager(memoryStorage(), got);
    m.updateScore('usr', '  40.000');  // no match yet
    m.openAppWarp();
    await settle();
    m.updateScore('usr', null);
    m.updateScore('usr', '  40.000');
    m.updateScore('usr', '  39.000');  // the opponent's turn now
    await settle();
    const own = got[got.length - 1].slice(2, 7);
    assert.deepStrictEqual(own, ['  40.000', '0', '0', '0', '0']);
  },

  async 'the match survives a reload; the other kind of opponent starts a new one'() {
    const storage = memoryStorage();
    const first = manager(storage, []);
    first.openFacebook();
    first.updateScore('usr', '  50.000');
    await settle();
    const got = [];
    const again = manager(storage, got);
    again.openFacebook();
    await settle();
    assert.strictEqual(got[0][2], '  50.000');
    assert.ok(['friend-maria', 'friend-kenji', 'friend-amara', 'friend-lukas'].includes(got[0][1]));
    again.openAppWarp();
    await settle();
    assert.strictEqual(got[got.length - 1][1], 'bot-speedy-sam');
    assert.strictEqual(got[got.length - 1][2], '0');
  },

  async 'a damaged stored match is kept aside, never written over'() {
    const storage = memoryStorage({ [STORAGE_KEY]: '{"kind": "random"', [STORAGE_KEY + '.corrupt']: 'older' });
    const got = [];
    manager(storage, got).openAppWarp();
    await settle();
    assert.strictEqual(storage.getItem(STORAGE_KEY + '.corrupt'), 'older');
    assert.strictEqual(storage.getItem(STORAGE_KEY + '.corrupt.1'), '{"kind": "random"');
    assert.strictEqual(JSON.parse(storage.getItem(STORAGE_KEY)).turn, 'local-player');
    assert.strictEqual(got.length, 1);
  },

  async 'blocked storage: the match goes on in memory'() {
    const got = [];
    const m = manager(null, got);
    m.openAppWarp();
    m.updateScore('usr', '  45.500');
    await settle();
    assert.strictEqual(got[got.length - 1][2], '  45.500');
  },

  async 'times are written like the game writes them'() {
    for (const [millis, text] of [[5007, '  05.007'], [59999, '  59.999'], [60000, '1:00.000'], [299999, '4:59.999']]) {
      assert.strictEqual(timeText(millis), text);
    }
  },
};

(async () => {
  let failed = 0;
  const quiet = console.log;
  for (const [name, run] of Object.entries(cases)) {
    console.log = () => {};
    try {
      await run();
      console.log = quiet;
      console.log('PASS  ' + name);
    } catch (e) {
      console.log = quiet;
      failed++;
      console.log('FAIL  ' + name + '\n' + e.stack);
    }
  }
  process.exit(failed ? 1 : 0);
})();
