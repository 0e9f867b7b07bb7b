#!/usr/bin/env python3
"""Two players play a whole five-round match through a real pitcrew-server, each with the
game's multiplayer manager (the Java part) in a Java machine of its own: a random match and a
friend's match by invite code; then the page's multiplayer manager (hosts/web, under Node.js)
against a Java one. In the middle of the random match the service is killed with
SIGKILL and started again on the same store; both players carry on. At the end the winner and
all ten times agree on both sides and in the store.

    two_players_test.py PITCREW_SERVER JAVA_CLASSES

The service runs its stand-in verifier (a replay is a small JSON it takes at its word): this
test is about the clients and the service, the replays' proof has tests of its own.
"""
import json
import os
import signal
import socket
import sqlite3
import subprocess
import sys
import tempfile
import threading
import time
import urllib.request

HERE = os.path.dirname(os.path.abspath(__file__))
PLAYER = os.path.join(HERE, "MatchPlayer.java")
PAGE_PLAYER = os.path.join(HERE, "page_player.js")
PATIENCE = 150  # seconds for a whole match, the service's restart included

failures = []


def check(ok, what):
    print(("ok    " if ok else "FAIL  ") + what, flush=True)
    if not ok:
        failures.append(what)


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class Service:
    def __init__(self, binary, folder):
        self.binary, self.folder = binary, folder
        self.port = free_port()
        self.database = os.path.join(folder, "store.sqlite")
        self.process = None
        self.url = "http://127.0.0.1:%d" % self.port

    def start(self):
        log = open(os.path.join(self.folder, "service.log"), "a")
        self.process = subprocess.Popen(
            [self.binary, "--port", str(self.port), "--database", self.database,
             "--verifier", "stand-in", "--rate-signup", "0"],
            stdout=log, stderr=subprocess.STDOUT)
        deadline = time.time() + 20
        while time.time() < deadline:
            try:
                with urllib.request.urlopen(self.url + "/readyz", timeout=1) as r:
                    if r.status == 200:
                        return
            except OSError:
                time.sleep(0.1)
        raise RuntimeError("the service did not start; see service.log")

    def kill(self):
        self.process.send_signal(signal.SIGKILL)
        self.process.wait()

    def stop(self):
        if self.process and self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                self.process.kill()

    def get(self, path, token):
        request = urllib.request.Request(self.url + path,
                                         headers={"Authorization": "Bearer " + token})
        with urllib.request.urlopen(request, timeout=10) as r:
            return json.loads(r.read())


class Player:
    """A MatchPlayer process; its lines are read as they come."""

    def __init__(self, classes, service, folder, name, how, times, page=False):
        self.folder = os.path.join(folder, name)
        self.lines = []
        command = (["node", PAGE_PLAYER, service.url, name, how] if page else
                   ["java", "-cp", classes, PLAYER, service.url, self.folder, name, how])
        self.process = subprocess.Popen(
            command + [str(t) for t in times],
            stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        for line in self.process.stdout:
            self.lines.append(line.rstrip("\n"))

    def states(self):
        return [l.split(" ", 1)[1].split("\t") for l in list(self.lines) if l.startswith("STATE ")]

    def wait_for(self, what, test, timeout):  # noqa: D401
        deadline = time.time() + timeout
        while time.time() < deadline:
            if test(self):
                return True
            time.sleep(0.05)
        print("gave up waiting for %s; the player said:\n  %s" % (what, "\n  ".join(self.lines)))
        return False

    def final(self):
        try:
            self.process.wait(PATIENCE)
        except subprocess.TimeoutExpired:
            self.process.kill()
        for line in self.lines:
            if line.startswith("FINAL "):
                return line.split(" ", 1)[1].split("\t")
        print("no final state; the player said:\n  " + "\n  ".join(self.lines))
        return None

    def kept(self, key):
        """A value of the manager's file for the service ("" before it has one)."""
        try:
            with open(os.path.join(self.folder, "service-match.properties")) as f:
                for line in f:
                    if line.startswith(key + "="):
                        return line.split("=", 1)[1].strip().replace("\\:", ":")
        except OSError:
            pass
        return ""

    def token(self):
        return self.kept("token")

    def notices(self):
        return [l[len("NOTICE "):] for l in list(self.lines) if l.startswith("NOTICE ")]


def rounds_played(player):
    """How many of its own rounds the player has seen accepted."""
    states = player.states()
    return max((sum(1 for s in st[2:7] if s != "0") for st in states), default=0)


def millis(text):
    text = text.strip()
    minutes, _, rest = text.rpartition(":")
    return (int(minutes) if minutes else 0) * 60000 + round(float(rest) * 1000)


def agree(service, a, b, fa, fb, what):
    check(fa is not None and fb is not None, what + ": both players reached the end")
    if fa is None or fb is None:
        return
    check(fa[12] == "none" and fb[12] == "none", what + ": nobody holds the turn at the end")
    check(fa[0] == fb[1] and fa[1] == fb[0], what + ": each is the other's opponent")
    check(fa[2:7] == fb[7:12] and fa[7:12] == fb[2:7],
          what + ": both sides show the same ten times (%s | %s)" % (fa[2:12], fb[2:12]))
    check(all(s != "0" for s in fa[2:12]), what + ": all ten rounds are played")
    # The store, through the service, and the store's own file.
    matches = service.get("/v1/matches", a.token())["matches"]
    mine = [m for m in matches if m["opponent"]["player_id"] == fa[1]]
    check(len(mine) == 1 and mine[0]["state"] == "over", what + ": the store has the match over")
    if not mine:
        return
    match = mine[0]
    stored_own = [r["you"]["time_text"] for r in match["rounds"]]
    stored_opp = [r["opponent"]["time_text"] for r in match["rounds"]]
    check(stored_own == fa[2:7] and stored_opp == fa[7:12],
          what + ": the store holds the same ten times")
    own_total, opp_total = sum(map(millis, fa[2:7])), sum(map(millis, fa[7:12]))
    expected = "you" if own_total < opp_total else "opponent" if opp_total < own_total else "none"
    check(match["result"]["winner"] == expected,
          what + ": the winner is the smaller total (%s, %d against %d ms)"
          % (match["result"]["winner"], own_total, opp_total))
    if b is not None:  # the page's manager keeps its token in the page's storage
        seen_by_b = service.get("/v1/matches/" + match["match_id"], b.token())
        flipped = {"you": "opponent", "opponent": "you", "none": "none"}[expected]
        check(seen_by_b["result"]["winner"] == flipped,
              what + ": the other side sees the same winner")
    with sqlite3.connect(service.database) as db:
        rows = db.execute("SELECT round, player_id, time_text FROM rounds WHERE match_id = ? "
                          "ORDER BY round", (match["match_id"],)).fetchall()
    own_rows = [t for (_, p, t) in rows if p == fa[0]]
    check(own_rows == fa[2:7], what + ": the store's file holds the player's five times")


def main():
    binary, classes = sys.argv[1], sys.argv[2]
    folder = tempfile.mkdtemp(prefix="pitcrew-match-")
    service = Service(binary, folder)
    players = []
    try:
        service.start()
        # A random match, the service killed mid-match and started again.
        a = Player(classes, service, folder, "Ann", "random", [1100, 1210, 1320, 1430, 1540])
        b = Player(classes, service, folder, "Bo", "random", [1150, 1260, 1370, 1480, 1590])
        players += [a, b]
        check(a.wait_for("round 2", lambda p: rounds_played(p) >= 2, 60) and
              b.wait_for("round 2", lambda p: rounds_played(p) >= 2, 60),
              "random: both have played round 2")
        service.kill()
        time.sleep(1.5)  # long enough for both to find it gone
        service.start()
        agree(service, a, b, a.final(), b.final(), "random")

        # A friend's match: the invite's code, then the friend joins with it.
        c = Player(classes, service, folder, "Cy", "invite", [1010, 1120, 1230, 1340, 1450])
        players.append(c)
        check(c.wait_for("an invite", lambda p: p.kept("inviteCode"), 30),
              "friend: an invite is made")
        code = c.kept("inviteCode")
        d = Player(classes, service, folder, "Di", "join:" + code.lower(),
                   [1060, 1170, 1280, 1390, 1500])
        players.append(d)
        agree(service, c, d, c.final(), d.final(), "friend")

        # The page's manager against the Java one: the same protocol over fetch.
        e = Player(classes, service, folder, "Eve", "random", [1111, 1222, 1333, 1444, 1555])
        f = Player(classes, service, folder, "Pam", "random", [1166, 1277, 1388, 1499, 1511],
                   page=True)
        players += [e, f]
        fe, ff = e.final(), f.final()
        agree(service, e, None, fe, ff, "page")
        check("result you" in f.notices() or "result opponent" in f.notices(),
              "page: the page's manager names the winner (%s)" % f.notices())
    finally:
        for p in players:
            if p.process.poll() is None:
                p.process.kill()
        service.stop()
    if failures:
        print("%d check(s) failed; the service's log and the players' files are in %s"
              % (len(failures), folder))
        sys.exit(1)
    print("all checks passed")


if __name__ == "__main__":
    main()
