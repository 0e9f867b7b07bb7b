// One player of a real match through the match service with the page's multiplayer manager
// (hosts/web/match_manager.js) under Node.js: its fetch calls exactly as the page makes them,
// its turn states and notices printed. Node has no WebSocket here, so the manager falls back to
// asking now and then, as a page whose socket cannot open does.
//
//   node page_player.js SERVER NAME random|invite|join:CODE MILLIS...
// Prints "STATE" and the fifteen strings (tab-separated) for each turn state, "NOTICE kind
// detail" for each notice, and "FINAL" with the last state; exits 1 when none came.
'use strict';

require('../../hosts/web/match_manager.js');
const { AppWarpManager, timeText } = globalThis.PitCrewMatch;

const [server, name, how, ...times] = process.argv.slice(2);
const items = new Map();
const storage = {
  getItem: (k) => (items.has(k) ? items.get(k) : null),
  setItem: (k, v) => items.set(k, String(v)),
  removeItem: (k) => items.delete(k),
};
let replay = null;
let attempts = 0;
let last = null;
let manager;

function finish() {
  console.log(last ? 'FINAL ' + last.join('\t') : 'NO STATE');
  process.exit(last ? 0 : 1);
}

function onState(p) {
  last = p;
  console.log('STATE ' + p.join('\t'));
  const ours = p[12] === p[0];
  if (!ours && p[12] !== p[1]) return finish();
  if (!ours) return;
  let round = 0;
  while (round < 5 && p[2 + round] !== '0') round++;
  if (round >= times.length) return;
  const millis = Number(times[round]);
  attempts++;
  // The service's stand-in verifier (tests only) takes this at its word; a new one each try.
  replay = Buffer.from(JSON.stringify({ build: 'stand-in', finished: true,
                                        time: millis / 1000 + 0.0002,
                                        steps: Math.floor(millis * 60 / 1000) - attempts }));
  setTimeout(() => manager.updateScore('usr', timeText(millis)), 0);
}

manager = new AppWarpManager({
  storage, delayMs: 1, seed: null, playerName: name,
  deliver: onState,
  service: {
    base: server,
    joinCode: how.startsWith('join:') ? how.slice(5) : null,
    notice: (kind, detail) => console.log('NOTICE ' + kind + ' ' + detail),
    readReplay: () => replay && new Uint8Array(replay),
  },
});
if (how === 'random') manager.openAppWarp();
else manager.openFacebook();
setTimeout(finish, 120000);
