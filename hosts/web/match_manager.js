// The multiplayer manager of the page: the same three calls the game makes on the phone
// (openAppWarp, openFacebook, updateScore) and the same turn-state callback back into the
// game. The matchmaking service cannot be reached from here, so the match is played on this
// device against an offline opponent, exactly as the phone's Java part does: a random
// player is "Speedy Sam", a friend is picked from a small list, the local player plays each
// round first and the opponent the same round a moment later. The match is kept in the
// browser's storage so a reload resumes it.
//
// Page options (query string): opponentDelayMs (1500 by default), opponentSeed (a fixed
// sequence of opponent times, for tests), playerName ("You" by default).
'use strict';

(function (global) {
  const ROUNDS = 5;
  const UNPLAYED = '0';            // the score of a round not yet played
  const NOBODY = 'none';           // the turn holder of a finished match
  const KIND_RANDOM = 'random';
  const KIND_FRIENDS = 'friends';
  const LOCAL_ID = 'local-player';
  const STORAGE_KEY = 'pitcrew.match';
  // A stop can neither be faster than the car's own drive in and out nor outlast the limit.
  const FASTEST_MILLIS = 25000;
  const SLOWEST_MILLIS = 299999;

  const RANDOM_PLAYER = { id: 'bot-speedy-sam', name: 'Speedy Sam', usual: 52000, spread: 9000 };
  const FRIENDS = [
    { id: 'friend-maria', name: 'Maria', usual: 47000, spread: 6000 },
    { id: 'friend-kenji', name: 'Kenji', usual: 58000, spread: 8000 },
    { id: 'friend-amara', name: 'Amara', usual: 64000, spread: 12000 },
    { id: 'friend-lukas', name: 'Lukas', usual: 71000, spread: 10000 },
  ];

  function log(line) {
    console.log('AppWarpManager: ' + line);
  }

  // A small seeded generator (mulberry32) so a test can fix the opponent's times.
  function makeRandom(seed) {
    if (seed === null) return Math.random;
    let a = seed >>> 0;
    return function () {
      a = (a + 0x6d2b79f5) >>> 0;
      let t = a;
      t = Math.imul(t ^ (t >>> 15), t | 1);
      t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
      return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
    };
  }

  function gaussian(random) {
    // Box-Muller; 1 - u keeps the logarithm's argument above zero.
    const u = 1 - random();
    const v = random();
    return Math.sqrt(-2 * Math.log(u)) * Math.cos(2 * Math.PI * v);
  }

  // "m:ss.mmm" from one minute on, "  ss.mmm" (two leading spaces) below, like the game.
  function timeText(millis) {
    const minutes = Math.floor(millis / 60000);
    const seconds = Math.floor(millis / 1000) % 60;
    const rest = millis % 1000;
    const ss = String(seconds).padStart(2, '0');
    const mmm = String(rest).padStart(3, '0');
    return minutes > 0 ? minutes + ':' + ss + '.' + mmm : '  ' + ss + '.' + mmm;
  }

  // `task`, with whatever it throws said in one log line instead of lost.
  function logged(what, task) {
    return function () {
      try {
        task();
      } catch (e) {
        log(what + ' failed: ' + e);
      }
    };
  }

  function opponentFor(id, name) {
    if (id === RANDOM_PLAYER.id) return RANDOM_PLAYER;
    const friend = FRIENDS.find((f) => f.id === id);
    // An opponent no longer listed plays at the random player's pace.
    return friend || { id: id, name: name, usual: RANDOM_PLAYER.usual, spread: RANDOM_PLAYER.spread };
  }

  function playRound(opponent, random) {
    const millis = opponent.usual + Math.round(gaussian(random) * opponent.spread);
    return timeText(Math.max(FASTEST_MILLIS, Math.min(SLOWEST_MILLIS, millis)));
  }

  function firstUnplayed(scores) {
    return scores.indexOf(UNPLAYED);
  }

  class LocalMatch {
    constructor(kind, localId, localName, opponentId, opponentName) {
      this.kind = kind;
      this.localId = localId;
      this.localName = localName;
      this.opponentId = opponentId;
      this.opponentName = opponentName;
      this.own = new Array(ROUNDS).fill(UNPLAYED);
      this.opp = new Array(ROUNDS).fill(UNPLAYED);
      this.turn = localId;
    }
    localToPlay() { return this.turn === this.localId; }
    opponentToPlay() { return this.turn === this.opponentId; }
    isOver() { return !this.localToPlay() && !this.opponentToPlay(); }
    // False, ending the match, when every round is played already (a hand-edited store).
    recordLocal(score) {
      const round = firstUnplayed(this.own);
      if (round < 0) {
        this.turn = NOBODY;
        return false;
      }
      this.own[round] = score;
      this.turn = this.opponentId;
      return true;
    }
    recordOpponent(score) {
      const round = firstUnplayed(this.opp);
      if (round >= 0) this.opp[round] = score;
      this.turn = firstUnplayed(this.own) >= 0 ? this.localId : NOBODY;
      return round >= 0;
    }
    // The fifteen strings of the turn-state callback, in its parameter order.
    parameters() {
      return [this.localId, this.opponentId, ...this.own, ...this.opp, this.turn,
              this.localName, this.opponentName];
    }
    toJSON() {
      return { kind: this.kind, localId: this.localId, localName: this.localName,
               opponentId: this.opponentId, opponentName: this.opponentName,
               turn: this.turn, own: this.own, opp: this.opp };
    }
    static fromJSON(text) {
      const p = JSON.parse(text);
      for (const name of ['kind', 'localId', 'localName', 'opponentId', 'opponentName', 'turn']) {
        if (typeof p[name] !== 'string') throw new Error('no ' + name + ' in the stored match');
      }
      const m = new LocalMatch(p.kind, p.localId, p.localName, p.opponentId, p.opponentName);
      m.turn = p.turn;
      for (let i = 0; i < ROUNDS; i++) {
        m.own[i] = Array.isArray(p.own) && typeof p.own[i] === 'string' ? p.own[i] : UNPLAYED;
        m.opp[i] = Array.isArray(p.opp) && typeof p.opp[i] === 'string' ? p.opp[i] : UNPLAYED;
      }
      return m;
    }
  }

  // options: { deliver(parameters), storage (a Storage or null), delayMs, seed, playerName }
  class AppWarpManager {
    constructor(options) {
      this.deliverToGame = options.deliver;
      this.storage = options.storage;
      this.delayMs = options.delayMs;
      this.random = makeRandom(options.seed);
      this.playerName = options.playerName;
      this.match = null;
      this.matchLoaded = false;
      this.saveFailureLogged = false;
      this.onScore = null;          // hosts that watch a match (tests)
    }

    openAppWarp() { this.open(KIND_RANDOM); }
    openFacebook() { this.open(KIND_FRIENDS); }

    updateScore(user, score) {
      if (this.onScore) this.onScore(user, score);
      // A round's score is stored and shown as text; without one there is nothing to keep.
      if (typeof score !== 'string') {
        log('score ignored: it is ' + score + ', not a time text');
        return;
      }
      const current = this.currentMatch();
      if (!current || !current.localToPlay()) {
        log('score ' + score + ' ignored: it is not the local player\'s turn');
        return;
      }
      if (!current.recordLocal(score)) log('score ' + score + ' ignored: no round left');
      this.save(current);
      this.publish(current);
    }

    open(kind) {
      let current = this.currentMatch();
      if (!current || current.isOver() || current.kind !== kind) {
        current = this.newMatch(kind);
        log('new match against ' + current.opponentName);
        this.save(current);
      }
      this.match = current;
      // Left off in the middle of the opponent's turn (the page was closed): it plays now.
      this.publish(current);
    }

    // Hands the game the match as it is now (from a task of its own, never inside the game's
    // call; tasks run in the order queued, so the game never hears an older state after a
    // newer one), and lets the opponent play when it is its turn.
    publish(current) {
      const parameters = current.parameters();
      setTimeout(logged('delivering a turn state', () => this.deliverToGame(parameters)), 0);
      if (current.opponentToPlay()) this.scheduleOpponent();
    }

    newMatch(kind) {
      const opponent = kind === KIND_FRIENDS
        ? FRIENDS[Math.floor(this.random() * FRIENDS.length)]
        : RANDOM_PLAYER;
      return new LocalMatch(kind, LOCAL_ID, this.playerName, opponent.id, opponent.name);
    }

    scheduleOpponent() {
      setTimeout(logged('the opponent\'s turn', () => this.opponentPlays()), this.delayMs);
    }

    opponentPlays() {
      const current = this.currentMatch();
      if (!current || !current.opponentToPlay()) return;
      const opponent = opponentFor(current.opponentId, current.opponentName);
      current.recordOpponent(playRound(opponent, this.random));
      this.save(current);
      if (current.isOver()) log('match against ' + current.opponentName + ' is over');
      this.publish(current);
    }

    currentMatch() {
      if (!this.matchLoaded) {
        this.matchLoaded = true;
        let text = null;
        try {
          text = this.storage ? this.storage.getItem(STORAGE_KEY) : null;
          if (text !== null) this.match = LocalMatch.fromJSON(text);
        } catch (e) {
          // Kept for whoever wants to look at it; the new match never writes over it.
          log('match ' + STORAGE_KEY + ': ' + e.message + '; ' + this.moveAside(text) +
              ', a new match starts');
        }
      }
      return this.match;
    }

    moveAside(text) {
      try {
        let aside = STORAGE_KEY + '.corrupt';
        for (let n = 1; this.storage.getItem(aside) !== null; n++) aside = STORAGE_KEY + '.corrupt.' + n;
        this.storage.setItem(aside, text === null ? '' : text);
        this.storage.removeItem(STORAGE_KEY);
        return 'moved to ' + aside;
      } catch (e) {
        return 'could not be moved aside (' + e.message + ')';
      }
    }

    save(current) {
      try {
        if (!this.storage) throw new Error('the browser\'s storage is not available');
        this.storage.setItem(STORAGE_KEY, JSON.stringify(current));
      } catch (e) {
        // Once: the match goes on in memory and is lost only with the page.
        if (!this.saveFailureLogged) log('match not saved: ' + e.message);
        this.saveFailureLogged = true;
      }
    }
  }

  global.PitCrewMatch = { AppWarpManager, LocalMatch, timeText, STORAGE_KEY };
})(typeof window !== 'undefined' ? window : globalThis);
