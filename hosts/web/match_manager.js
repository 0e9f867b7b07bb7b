// The multiplayer manager of the page: the same three calls the game makes on the phone
// (openAppWarp, openFacebook, updateScore) and the same turn-state callback back into the
// game, as the phone's Java part has them.
//
// Served by the game's match service (pitcrew-server answers /v1/info on the page's own
// origin, or the page's `server` option names one), matches are real ones against other
// players, over fetch and the browser's WebSocket (ServiceMatch below): a random opponent
// from the service's queue, a friend by invite code (the friends button makes an invite, or
// joins the one in the page's `join` option, which the invite's link carries). Otherwise the
// match is played on this device against an offline opponent: a random player is "Speedy
// Sam", a friend is picked from a small list, the local player plays each round first and
// the opponent the same round a moment later. The match is kept in the browser's storage so
// a reload resumes it.
//
// Page options (query string): opponentDelayMs (1500 by default), opponentSeed (a fixed
// sequence of opponent times, for tests), playerName ("You" by default), server (the match
// service's address; the page's own origin by default), join (an invite code).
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

  // ---- a real match through the game's match service (docs/protocol.md)
  const SERVICE_KEY = 'pitcrew.service';
  const FIRST_RETRY_MS = 500;
  const LONGEST_RETRY_MS = 8000;
  const POLL_MS = 3000;             // a waiting player asks again, should an event be missed
  const SOCKET_SILENCE_MS = 45000;  // the service pings every 20 s

  class ServiceError extends Error {
    constructor(status, code) {
      super(status + ' ' + code);
      this.status = status;
      this.code = code;
    }
    // Worth asking again later: the service or the way to it is down or busy.
    get passing() { return this.status >= 500 || this.status === 429 || this.status === 0; }
  }

  // The three calls against the service. Everything runs in order on one queue; the state
  // worth keeping (the player's token, the match, the last event, a round not yet sent) is
  // kept in the browser's storage, so a reload carries on where it was.
  class ServiceMatch {
    constructor(options) {
      this.base = (options.base || '').replace(/\/$/, '');
      this.storage = options.storage;
      this.deliver = options.deliver;
      this.notice = options.notice || (() => {});
      this.readReplay = options.readReplay || (() => null);
      this.playerName = options.playerName;
      this.joinCode = options.joinCode || null;
      this.fetch = options.fetch || ((...a) => fetch(...a));
      this.WebSocket = options.WebSocket || (typeof WebSocket !== 'undefined' ? WebSocket : null);
      this.queue = Promise.resolve();
      this.wanted = null;           // 'random' or 'friend'
      this.offline = false;
      this.retryMs = FIRST_RETRY_MS;
      this.retryTimer = null;
      this.socket = null;
      this.heardAt = 0;
      this.lastMatch = null;
      this.lastShown = null;
      this.kept = { playerId: null, token: null, matchId: null, inviteCode: null, lastSeq: 0,
                    tokenRound: 0, roundToken: null, uploadRound: 0, uploadScore: null };
      try {
        const text = this.storage && this.storage.getItem(SERVICE_KEY);
        const kept = text ? JSON.parse(text) : null;
        if (kept && kept.server === this.base) Object.assign(this.kept, kept);
      } catch (e) {
        log('the stored service state is unreadable (' + e.message + '); a new player starts');
      }
      setInterval(() => this.run(() => this.watchSocket()), 5000);
      if (this.kept.uploadRound || this.kept.matchId) this.run(() => this.sync());
    }

    // One task after another, whatever each throws said in one log line.
    run(task) {
      this.queue = this.queue.then(task).catch((e) => log('the match service: ' + e));
      return this.queue;
    }

    save() {
      try {
        this.storage.setItem(SERVICE_KEY, JSON.stringify(Object.assign({ server: this.base }, this.kept)));
      } catch (e) {
        log('the service state not saved: ' + e.message);
      }
    }

    open(kind) {
      this.run(async () => {
        const m = this.lastMatch;
        const over = m && m.state === 'over';
        const otherKind = m && m.kind !== kind;
        if (this.kept.matchId && (over || otherKind) && !this.kept.uploadRound) {
          this.kept.matchId = null;
          this.lastMatch = null;
          this.save();
        }
        this.wanted = kind;
        this.lastShown = null;  // a new screen: it is shown the match even if unchanged
        if (!this.kept.matchId && kind === 'random') this.notice('searching', '');
        if (!this.kept.matchId && kind === 'friend' && this.joinCode) this.notice('joining', this.joinCode);
        await this.sync();
      });
    }

    score(text) {
      this.run(async () => {
        const m = this.lastMatch;
        if (!this.kept.matchId || !m || !m.your_turn) {
          log('score ' + text + ' ignored: it is not the local player\'s turn');
          return;
        }
        this.kept.uploadRound = m.round;
        this.kept.uploadScore = text;
        this.save();
        this.publish(m);
        await this.sync();
      });
    }

    // Makes the service agree with what the player wants; a passing failure is retried.
    async sync() {
      clearTimeout(this.retryTimer);
      this.retryTimer = null;
      try {
        await this.step();
        if (this.offline) {
          this.offline = false;
          this.notice('online', '');
        }
        this.retryMs = FIRST_RETRY_MS;
      } catch (e) {
        if (!(e instanceof ServiceError) || !e.passing) {
          log('the match service refused: ' + e.message);
          return;
        }
        if (!this.offline) {
          this.offline = true;
          this.notice('offline', '');
          log('the match service cannot be reached (' + e.message + '); retrying');
        }
        this.later(this.retryMs);
        this.retryMs = Math.min(LONGEST_RETRY_MS, this.retryMs * 2);
      }
    }

    later(ms) {
      if (this.retryTimer) return;
      this.retryTimer = setTimeout(() => {
        this.retryTimer = null;
        this.run(() => this.sync());
      }, ms);
    }

    async step() {
      const k = this.kept;
      if (!k.token) {
        const player = await this.request('POST', '/v1/players', { name: this.playerName }, false);
        k.playerId = player.player_id;
        k.token = player.token;
        this.save();
      }
      this.ensureSocket();
      if (k.uploadRound && k.matchId) await this.upload();
      if (k.matchId) return this.refresh();
      if (this.wanted === 'random') {
        const answer = await this.request('POST', '/v1/queue', {});
        if (answer.status === 'matched') return this.startMatch(answer.match);
        if (answer.status === 'waiting') return this.later(POLL_MS);
        if (answer.status === 'expired') {
          this.wanted = null;
          this.notice('message', 'Nobody came: try again later');
        }
      } else if (this.wanted === 'friend') {
        if (this.joinCode) {
          try {
            const answer = await this.request('POST', '/v1/invites/' + encodeURIComponent(this.joinCode) + '/accept', {});
            return this.startMatch(answer.match);
          } catch (e) {
            if (!(e instanceof ServiceError) || e.passing) throw e;
            this.wanted = null;
            this.notice('message', e.code === 'invite_own' ? 'That is your own invite code'
                                                          : 'No match has the code ' + this.joinCode);
            return;
          }
        }
        if (!k.inviteCode) {
          const invite = await this.request('POST', '/v1/invites', {});
          k.inviteCode = invite.code;
          this.save();
          log('invite ' + invite.code + ': ' + invite.link);
        }
        this.notice('invite', k.inviteCode);
        // The friend's arrival comes as match_started; asked now and then as well.
        const open = (await this.request('GET', '/v1/invites')).invites.some((i) => i.code === k.inviteCode);
        if (open) return this.later(POLL_MS);
        const friends = (await this.request('GET', '/v1/matches')).matches.filter((m) => m.kind === 'friend');
        friends.sort((a, b) => b.created_at_ms - a.created_at_ms);
        if (friends.length) return this.startMatch(friends[0]);
        k.inviteCode = null;
        this.save();
        this.later(POLL_MS);
      }
    }

    async startMatch(match) {
      this.kept.matchId = match.match_id;
      this.kept.inviteCode = null;
      this.wanted = null;
      this.save();
      log('match ' + match.match_id + ' against ' + match.opponent.name);
      await this.refresh();
    }

    async refresh() {
      const k = this.kept;
      let match;
      try {
        match = await this.request('GET', '/v1/matches/' + encodeURIComponent(k.matchId));
      } catch (e) {
        if (!(e instanceof ServiceError) || e.code !== 'match_unknown') throw e;
        k.matchId = null;
        this.save();
        return;
      }
      this.lastMatch = match;
      const active = match.state === 'active';
      if (active && match.your_turn && !k.uploadRound && (!k.roundToken || k.tokenRound !== match.round)) {
        // Asked for as soon as the round is ours: the service times a round from its token.
        const started = await this.request('POST', '/v1/matches/' + encodeURIComponent(k.matchId) +
                                           '/rounds/' + match.round + '/start', {});
        k.roundToken = started.round_token;
        k.tokenRound = match.round;
        this.save();
      }
      if (!active) this.notice('result', (match.result && match.result.winner) || 'none');
      this.publish(match);
      // Without an open socket nothing says when the opponent has played: ask now and then.
      const socketOpen = this.socket && this.socket.readyState === 1;
      if (active && !socketOpen && !(match.your_turn && !k.uploadRound)) this.later(POLL_MS);
    }

    async upload() {
      const k = this.kept;
      const replay = this.readReplay();
      if (!k.roundToken || k.tokenRound !== k.uploadRound || !replay) {
        log('round ' + k.uploadRound + (replay ? ' has no token' : ' has no replay') + ': it is played again');
        k.uploadRound = 0;
        this.save();
        return;
      }
      const round = k.uploadRound;
      try {
        const answer = await this.request('POST', '/v1/matches/' + encodeURIComponent(k.matchId) +
                                          '/rounds/' + round + '/replay',
                                          { round_token: k.roundToken, claimed_time_ms: millisOf(k.uploadScore),
                                            replay: base64(replay) });
        log('round ' + round + ' ' + answer.status);
      } catch (e) {
        if (!(e instanceof ServiceError) || e.passing) throw e;
        log('round ' + round + ' refused: ' + e.code);
        this.notice('message', 'Round ' + round + ' not counted: ' + e.code);
      }
      k.uploadRound = 0;
      k.uploadScore = null;
      k.roundToken = null;
      this.save();
    }

    publish(match) {
      const p = this.parameters(match);
      const key = JSON.stringify(p);
      if (key === this.lastShown) return;
      this.lastShown = key;
      this.deliver(p);
    }

    // The fifteen strings of the turn-state callback for `match`, as this player sees it.
    parameters(match) {
      const k = this.kept;
      const own = [], opp = [];
      for (let i = 0; i < ROUNDS; i++) {
        const r = match.rounds[i] || {};
        const mine = r.you || {}, theirs = r.opponent || {};
        if (k.uploadRound === i + 1 && k.uploadScore) own.push(k.uploadScore);
        else if (mine.state === 'played' && mine.time_text) own.push(mine.time_text);
        else own.push(mine.state === 'verifying' ? 'checking' : UNPLAYED);
        // Their time shows once ours of the same round is in.
        opp.push(theirs.state !== 'played' ? UNPLAYED : theirs.time_text || 'played');
      }
      const active = match.state === 'active';
      const ours = active && match.your_turn && !k.uploadRound;
      const you = match.you.player_id, them = match.opponent.player_id;
      return [you, them, ...own, ...opp, ours ? you : active ? them : NOBODY,
              match.you.name, match.opponent.name];
    }

    ensureSocket() {
      if (this.socket || !this.kept.token || !this.WebSocket) return;
      const origin = this.base || (typeof location !== 'undefined' ? location.origin : '');
      const ws = new this.WebSocket(origin.replace(/^http/, 'ws') + '/v1/ws');
      this.socket = ws;
      this.heardAt = Date.now();
      ws.onopen = () => ws.send(JSON.stringify({ type: 'hello', protocol: 1, token: this.kept.token,
                                                 after: this.kept.lastSeq }));
      ws.onmessage = (e) => this.run(() => this.onSocketMessage(ws, e.data));
      ws.onclose = () => this.run(() => this.onSocketClosed(ws));
    }

    watchSocket() {
      if (!this.socket) {
        if (this.kept.token && (this.kept.matchId || this.wanted)) this.ensureSocket();
      } else if (Date.now() - this.heardAt > SOCKET_SILENCE_MS) {
        const ws = this.socket;
        this.socket = null;
        ws.close();
        return this.sync();
      }
    }

    async onSocketMessage(ws, text) {
      if (ws !== this.socket) return;
      this.heardAt = Date.now();
      let message;
      try {
        message = JSON.parse(text);
      } catch (e) {
        return;
      }
      const k = this.kept;
      if (message.type === 'event') {
        const event = message.event;
        if (event.seq <= k.lastSeq) return;
        k.lastSeq = event.seq;
        if (event.kind === 'match_started' && !k.matchId && this.wanted) {
          k.matchId = event.match_id;
          k.inviteCode = null;
          this.wanted = null;
        }
        this.save();
        if (k.matchId && k.matchId === event.match_id) await this.sync();
      } else if (message.type === 'welcome' || message.type === 'reset') {
        await this.sync();  // whatever was missed while away
      } else if (message.type === 'error') {
        log('the socket was refused: ' + message.error);
      }
    }

    onSocketClosed(ws) {
      if (ws !== this.socket) return;
      this.socket = null;
      if (this.kept.token && (this.kept.matchId || this.wanted)) {
        if (!this.offline) {
          this.offline = true;
          this.notice('offline', '');
        }
        this.later(this.retryMs);
      }
    }

    async request(method, path, body, signed = true) {
      const headers = {};
      if (signed) headers.Authorization = 'Bearer ' + this.kept.token;
      if (body !== undefined) headers['Content-Type'] = 'application/json';
      let response;
      try {
        response = await this.fetch(this.base + path, {
          method, headers, body: body === undefined ? undefined : JSON.stringify(body),
        });
      } catch (e) {
        throw new ServiceError(0, 'unreachable');
      }
      let answer;
      try {
        answer = await response.json();
      } catch (e) {
        throw new ServiceError(response.ok ? 502 : response.status, 'not_json');
      }
      if (!response.ok) {
        if (response.status === 401 && signed) {
          this.kept.token = null;
          this.kept.matchId = null;
          this.save();
        }
        throw new ServiceError(response.status, (answer && answer.error) || 'http_' + response.status);
      }
      return answer;
    }
  }

  // Milliseconds of a time text ("m:ss.mmm" or "  ss.mmm"); 0 for anything else.
  function millisOf(text) {
    const m = /^\s*(?:(\d+):)?(\d+)\.(\d{3})$/.exec(text || '');
    return m ? Number(m[1] || 0) * 60000 + Number(m[2]) * 1000 + Number(m[3]) : 0;
  }

  function base64(bytes) {
    let binary = '';
    for (let i = 0; i < bytes.length; i += 0x8000) {
      binary += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    }
    return btoa(binary);
  }

  // Whether the match service answers at `base` ('' for the page's own origin).
  async function serviceAnswers(base, fetchFn) {
    try {
      const response = await fetchFn((base || '').replace(/\/$/, '') + '/v1/info');
      if (!response.ok) return false;
      const info = await response.json();
      return info && info.protocol === 1;
    } catch (e) {
      return false;
    }
  }

  // options: { deliver(parameters), storage (a Storage or null), delayMs, seed, playerName,
  //            service: { base, joinCode, notice(kind, detail), readReplay() } to play through
  //            the match service when it answers (null: always offline) }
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
      this.service = options.service || null;
      this.online = null;           // the ServiceMatch, once the service has answered
      this.serviceChecked = null;   // the promise of the first look for it
    }

    // Resolves to the ServiceMatch when the match service answers, else null (offline).
    findService() {
      if (!this.service) return Promise.resolve(null);
      if (!this.serviceChecked) {
        const fetchFn = this.service.fetch || ((...a) => fetch(...a));
        this.serviceChecked = serviceAnswers(this.service.base, fetchFn).then((answers) => {
          if (!answers) return null;
          log('playing through the match service' + (this.service.base ? ' at ' + this.service.base : ''));
          this.online = new ServiceMatch(Object.assign({ storage: this.storage, deliver: this.deliverToGame,
                                                         playerName: this.playerName }, this.service));
          return this.online;
        });
      }
      return this.serviceChecked;
    }

    openAppWarp() { this.openEither(KIND_RANDOM, 'random'); }
    openFacebook() { this.openEither(KIND_FRIENDS, 'friend'); }

    openEither(localKind, serviceKind) {
      if (!this.service) {
        this.open(localKind);
        return;
      }
      this.findService().then((online) => {
        if (online) online.open(serviceKind);
        else this.open(localKind);
      });
    }

    updateScore(user, score) {
      if (this.onScore) this.onScore(user, score);
      // A round's score is stored and shown as text; without one there is nothing to keep.
      if (typeof score !== 'string') {
        log('score ignored: it is ' + score + ', not a time text');
        return;
      }
      if (this.online) {
        this.online.score(score);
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

  global.PitCrewMatch = { AppWarpManager, LocalMatch, ServiceMatch, timeText, millisOf, STORAGE_KEY,
                          SERVICE_KEY };
})(typeof window !== 'undefined' ? window : globalThis);
