#!/usr/bin/python3
"""The web build in a real browser (headless Chromium at a phone's size, touch only):

- the page: one canvas, its backing store at the device's pixel ratio, the turn-your-phone
  picture upright (the game waiting meanwhile), clear messages when the browser cannot run
  the game or a file does not download;
- touches: one finger is one touch (never also a mouse), a finger leaving the screen is a
  cancelled touch;
- a whole stop played through CDP touches (two fingers at once for part of it), the results
  overlay, and the best time still there after a reload;
- the clock standing still while the page is hidden;
- the match screen against the offline opponent, as on the desktop;
- the quote button opening its address in a new tab;
- a damaged save in the browser's storage reported on the page and kept aside;
- saves the browser's storage refuses (a full quota, a store that never answers, another tab
  keeping them): the player told, the time kept and saved once the store takes it;
- broken files of the site (short, damaged, missing, cut): a message, never "Loading…";
- the app: manifest and icons, a second visit offline, an update offered on a menu only.

Usage: page_test.py SITE_DIR [--shot FILE.png]"""

import argparse
import base64
import io
import json
import os
import shutil
import sys
import tempfile
import time
import traceback

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from PIL import Image, ImageChops  # noqa: E402
from browser import DESIGN_H, DESIGN_W, PHONE, Page, centre, menu_item, serve, start_chromium  # noqa: E402
from stop_player import StopPlayer  # noqa: E402
import offline_cases  # noqa: E402

QUOTE_TAG = 9
SOUND_TAG = 20
MULTIPLAYER_TAG = 15
RANDOM_PLAYER_ROW_Y = 375  # the match screen's "Random player" button, from the layout


def check(condition, message):
    if not condition:
        raise AssertionError(message)


def touch_counts(page):
    return page.js("return window.pitcrew.touches();")


def test_page_and_canvas(page):
    page.open()
    page.wait_for_game()
    check(page.js("return document.querySelectorAll('canvas').length;") == 1,
          "the game's canvas is not the page's only canvas")
    size = page.js("const c = document.getElementById('canvas');"
                   "return [c.width, c.height, innerWidth, innerHeight, devicePixelRatio];")
    check(size[4] == PHONE["deviceScaleFactor"], "device pixel ratio %r" % size[4])
    # The backing store is finer than the page's CSS pixels, but stops where the design
    # (960x640, shown whole) is drawn 1:1: the pictures are made at that size.
    ratio = size[0] / size[2]
    check(1 < ratio <= size[4] and abs(size[1] - size[3] * ratio) <= 1,
          "canvas backing %dx%d for a %dx%d page at ratio %r" % tuple(size))
    check(min(size[0] / DESIGN_W, size[1] / DESIGN_H) == 1,
          "the design is drawn at %.3f pixels a unit, not 1:1" % min(size[0] / DESIGN_W, size[1] / DESIGN_H))
    style = page.js("const s = getComputedStyle(document.body);"
                    "return [s.touchAction, s.userSelect || s.webkitUserSelect];")
    check(style == ["none", "none"], "page gestures are not off: %r" % style)
    check(page.js("return getComputedStyle(document.getElementById('turn')).display;") == "none",
          "the turn-your-phone picture shows in landscape")


def test_one_finger_is_one_touch(page):
    page.open()
    page.wait_for("the main menu", lambda: (page.state() or {}).get("scene") == "QRN_MainMenuOrvek")
    page.next_frames(30)
    before = page.state()["soundToggleIndex"]
    counts = touch_counts(page)
    item = menu_item(page.state(), SOUND_TAG)
    page.tap(*centre(item))
    page.next_frames(3)
    after = touch_counts(page)
    check(after["began"] - counts["began"] == 1 and after["ended"] - counts["ended"] == 1,
          "one finger's tap gave %r touches" % {k: after[k] - counts[k] for k in after if k != "active"})
    check(page.state()["soundToggleIndex"] == 1 - before, "the sound toggle did not flip exactly once")
    page.tap(*centre(item))  # back as it was

    # A finger sliding off the screen is cancelled, not lifted.
    counts = touch_counts(page)
    page.down(0, 480, 40)
    page.next_frames(1)
    page.move_css(0, PHONE["width"] / 2, PHONE["height"] + 30)
    page.next_frames(2)
    after = touch_counts(page)
    check(after["cancelled"] - counts["cancelled"] == 1 and not after["active"],
          "a finger leaving the screen: %r" % after)
    page.up(0)
    page.next_frames(2)
    check(touch_counts(page)["ended"] == after["ended"], "a cancelled finger also ended")


def screenshot(page):
    data = page.cdp("Page.captureScreenshot", {"format": "png"})["data"]
    return Image.open(io.BytesIO(base64.b64decode(data))).convert("RGB")


def test_still_menu_is_not_drawn_again(page):
    """A menu nobody touches is drawn once and then left on the canvas, which keeps showing it;
    a touch that changes it draws again."""
    page.open()
    page.wait_for("the main menu", lambda: (page.state() or {}).get("scene") == "QRN_MainMenuOrvek")
    page.next_frames(60)
    before, shown = page.js("return window.pitcrew.frames();"), screenshot(page)
    page.next_frames(60)
    after, still = page.js("return window.pitcrew.frames();"), screenshot(page)
    check(after["turns"] - before["turns"] >= 60, "the game's loop stopped: %r, %r" % (before, after))
    check(after["drawn"] == before["drawn"], "a still menu was drawn %d times in %d turns" % (
        after["drawn"] - before["drawn"], after["turns"] - before["turns"]))
    check(ImageChops.difference(shown, still).getbbox() is None, "the canvas' picture changed")
    check(len(still.getcolors(1 << 20) or []) > 100, "the canvas shows no menu")
    page.tap(*centre(menu_item(page.state(), SOUND_TAG)))
    page.next_frames(3)
    check(page.js("return window.pitcrew.frames();")["drawn"] > after["drawn"],
          "the sound toggle's change was not drawn")
    page.tap(*centre(menu_item(page.state(), SOUND_TAG)))  # back as it was


def test_whole_stop_and_reload(page, shot):
    page.open()
    page.wait_for_game()
    player = StopPlayer(page, shot=shot)
    final = player.play()
    check(player.two_finger_checked, "the stop never needed two fingers")
    logged = page.driver.get_log("browser")
    errors = [e["message"] for e in logged if e["level"] == "SEVERE"]
    check(not errors, "the console has errors after a stop: %r" % errors[:5])
    unloaded = [e["message"] for e in logged if "cannot load" in e["message"]]
    check(not unloaded, "pictures or sounds of the stop did not load: %r" % unloaded[:5])
    texts = final["results"]["labels"]
    check(len(texts) == 7 and all(t.strip() for t in texts), "results overlay texts %r" % texts)
    total = final["game"]["totalTime"]
    best = final["settings"].get("bestTime0")
    check(best is not None and abs(best - total) < 1e-3,
          "best time %r after a stop of %r" % (best, total))
    # Saves reach the browser's storage by themselves; a reload finds the table.
    page.next_frames(10)
    page.open()
    s = page.wait_for_game()
    check(s["settings"].get("bestTime0") == best and s["shared"]["hasSavedRecords"],
          "after a reload the best time is %r, was %r" % (s["settings"].get("bestTime0"), best))


def test_hidden_page_stops_the_clock(page):
    page.open()
    page.wait_for_game()
    StopPlayer(page).start_from_menu()
    page.wait_for("the pit stop's clock", lambda: (page.state().get("game") or {}).get("totalTime", 0) > 0.5)
    page.js("window.pitcrewTest = {hidden: null};"
            "document.addEventListener('visibilitychange', () => {"
            "  if (document.visibilityState === 'hidden') window.pitcrewTest.hidden = "
            "      JSON.parse(window.pitcrew.state()).game.totalTime; });")
    tab = page.driver.current_window_handle
    page.driver.switch_to.new_window("tab")
    time.sleep(2.0)
    page.driver.close()
    page.driver.switch_to.window(tab)
    page.wait_for("the page to be visible again", lambda: page.js("return document.visibilityState;") == "visible")
    at_hide = page.js("return window.pitcrewTest.hidden;")
    check(at_hide is not None, "the page never became hidden")
    back = page.state()["game"]["totalTime"]
    check(back - at_hide < 0.25, "the clock ran %.2f s while the page was hidden" % (back - at_hide))
    page.next_frames(30)
    check(page.state()["game"]["totalTime"] > back, "the clock did not run again after coming back")


def test_portrait(page, shot):
    page.open()
    page.wait_for_game()
    canvas_size = "const c = document.getElementById('canvas'); return [c.width, c.height];"
    landscape = page.js(canvas_size)
    page.set_viewport({**PHONE, "width": PHONE["height"], "height": PHONE["width"]})
    page.wait_for("the turn-your-phone picture",
                  lambda: page.js("return getComputedStyle(document.getElementById('turn')).display;") == "flex")
    page.next_frames(5)
    check(page.state()["paused"], "the game runs on while the phone is upright")
    if shot:
        page.driver.save_screenshot(shot)
    page.set_viewport(PHONE)
    page.wait_for("the game again", lambda: not page.state()["paused"])
    # The canvas follows the turn back, to the size it had before.
    page.wait_for("the canvas' landscape size", lambda: page.js(canvas_size) == landscape,
                  timeout=10)


def test_match_screen(page):
    page.open("opponentDelayMs=300&opponentSeed=7")
    page.js("localStorage.removeItem('pitcrew.match');")
    page.open("opponentDelayMs=300&opponentSeed=7")
    mp = open_match_screen(page)
    check(mp["opponentName"] == "Speedy Sam", "the match screen shows %r" % mp)
    stored = json.loads(page.js("return localStorage.getItem('pitcrew.match');"))
    check(stored["opponentName"] == "Speedy Sam" and stored["turn"] == "local-player",
          "the stored match: %r" % stored)


# Puts one file into the browser's storage the way the page stores its save folder, from a
# page of the game's origin that does not run the game.
PUT_STORED_FILE = """
    const [path, text, done] = arguments;
    const request = indexedDB.open('/persist', 21);
    request.onupgradeneeded = () => {
      const store = request.result.createObjectStore('FILE_DATA');
      store.createIndex('timestamp', 'timestamp', { unique: false });
    };
    request.onerror = () => done(String(request.error));
    request.onsuccess = () => {
      const t = request.result.transaction(['FILE_DATA'], 'readwrite');
      t.objectStore('FILE_DATA').put({ timestamp: new Date(), mode: 0o100644,
                                       contents: new TextEncoder().encode(text) }, path);
      t.oncomplete = () => { request.result.close(); done(null); };
      t.onabort = () => done(String(t.error));
    };
"""


def put_stored_file(page, path, text):
    page.driver.get(page.address + "saves.js")
    error = page.driver.execute_async_script(PUT_STORED_FILE, path, text)
    check(error is None, "the test could not write the browser's storage: %s" % error)


def shown_notice(page, timeout=10):
    return page.wait_for("the page's notice", lambda: page.js(
        "const n = document.getElementById('notice');"
        "return n.classList.contains('shown') && n.textContent;"), timeout=timeout)


def saves(page):
    return page.js("return window.pitcrew.saves();")


def test_damaged_save_is_kept_aside(page):
    """A settings file in the browser's storage that is not JSON is reported and kept, never
    silently replaced."""
    put_stored_file(page, "/persist/settings.json", '{"bestTime0": 41.5, ')
    page.open()
    s = page.wait_for_game()
    check("bestTime0" not in s["settings"], "a damaged file's values were read: %r" % s["settings"])
    notice = shown_notice(page)
    check("kept aside" in notice, "the notice says %r" % notice)
    kept = page.js("try { return Module.FS.readFile('/persist/settings.json.corrupt', {encoding: 'utf8'}); }"
                   " catch (e) { return null; }")
    check(kept == '{"bestTime0": 41.5, ', "the damaged file kept aside holds %r" % kept)


def test_full_quota_keeps_the_best_time(page):
    """With the origin's quota full, the save after a stop aborts: the player is told, the
    time stays in the game, the page tries again, and once there is room it is saved."""
    page.open("saveRetryMs=1000")
    page.wait_for_game()
    origin = page.address.rstrip("/")
    page.cdp("Storage.overrideQuotaForOrigin", {"origin": origin, "quotaSize": 1})
    final = StopPlayer(page).play()
    best = final["settings"].get("bestTime0")
    check(best is not None, "the stop set no best time")
    notice = shown_notice(page)
    check("could not be saved" in notice and "full" in notice, "the notice says %r" % notice)
    failing = page.wait_for("a failed save", lambda: saves(page)["failures"] >= 1 and not saves(page)["syncing"]
                            and saves(page), timeout=20)
    check("QuotaExceeded" in failing["lastError"], "the save failed with %r" % failing["lastError"])
    page.wait_for("a second try", lambda: saves(page)["failures"] >= 2, timeout=20)
    check(page.state()["settings"].get("bestTime0") == best, "the game lost its best time")
    page.cdp("Storage.overrideQuotaForOrigin", {"origin": origin})
    page.wait_for("the save once there is room", lambda: saves(page)["writes"] >= 1, timeout=30)
    check(saves(page)["failures"] == 0 and not saves(page)["syncing"], "after the save: %r" % saves(page))
    page.open()
    s = page.wait_for_game()
    check(s["settings"].get("bestTime0") == best, "after a reload the best time is %r, was %r"
          % (s["settings"].get("bestTime0"), best))


# Makes IndexedDB stop answering: every request the page makes (opening the store, or a
# write) is taken and never called back, unless the address says answer=1 or until
# window.storageAnswers is set.
STORAGE_STOPS_ANSWERING = """
    window.storageAnswers = location.search.indexOf('answer=1') >= 0;
    const open = IDBFactory.prototype.open;
    IDBFactory.prototype.open = function (...args) {
      if (window.storageAnswers) return open.apply(this, args);
      return { set onsuccess(f) {}, set onerror(f) {}, set onupgradeneeded(f) {}, set onblocked(f) {} };
    };
    const transaction = IDBDatabase.prototype.transaction;
    IDBDatabase.prototype.transaction = function (stores, mode, ...rest) {
      if (window.storageAnswers || mode !== 'readwrite') return transaction.call(this, stores, mode, ...rest);
      const store = { put() {}, delete() {} };
      return { objectStore: () => store, abort() {},
               set oncomplete(f) {}, set onabort(f) {}, set onerror(f) {} };
    };
"""


def open_match_screen(page):
    """From the main menu to the match screen's first turn against the offline opponent: its
    turn state is saved in the settings."""
    page.wait_for("the main menu", lambda: menu_item(page.state() or {}, MULTIPLAYER_TAG))
    page.next_frames(30)
    page.tap(*centre(menu_item(page.state(), MULTIPLAYER_TAG)))
    page.wait_for("the match screen", lambda: page.state()["scene"] == "QRN_Multiplayer")
    page.next_frames(30)
    row = next(m for m in page.state()["menus"] if m["visible"] and m["box"]["y"] == RANDOM_PLAYER_ROW_Y)
    page.tap(*centre(row))
    return page.wait_for("the turn state", lambda: (page.state().get("multiplayer") or {}).get("roundsVisible")
                         and page.state()["multiplayer"])


def test_storage_that_never_answers(page):
    """A store that never answers: opening it is given up after the time limit and the game
    starts with the player told; a write that never ends is given up, reported and tried
    again, and saved once the store answers."""
    page.cdp("Page.addScriptToEvaluateOnNewDocument", {"source": STORAGE_STOPS_ANSWERING})
    page.open("storageTimeoutMs=1500")
    page.wait_for_game(timeout=30)
    check(saves(page)["state"] == "unread", "saves after an open that never answered: %r" % saves(page))
    check("could not be read" in shown_notice(page), "no word of the unread saves")

    page.open("answer=1&storageTimeoutMs=1500&saveRetryMs=500&opponentDelayMs=300&opponentSeed=7")
    page.wait_for_game()
    check(saves(page)["state"] == "kept", "saves: %r" % saves(page))
    page.js("window.storageAnswers = false;")
    open_match_screen(page)
    page.wait_for("a write given up", lambda: saves(page)["failures"] >= 1, timeout=10)
    check(not saves(page)["syncing"], "the page still waits for a write it gave up")
    check("could not be saved" in shown_notice(page), "no word of the lost write")
    page.js("window.storageAnswers = true;")
    page.wait_for("the write once the store answers", lambda: saves(page)["writes"] >= 1, timeout=20)
    page.open("answer=1")
    s = page.wait_for_game()
    check(s["settings"].get("oppName") == "Speedy Sam", "after a reload the match is %r" % s["settings"])


def test_second_tab_does_not_overwrite(page):
    """Two tabs of the game: the first keeps the saves, the second says it does not."""
    page.open()
    page.wait_for_game()
    first = page.driver.current_window_handle
    page.driver.switch_to.new_window("tab")
    page.open()
    page.wait_for_game()
    check(saves(page)["state"] == "other-tab", "the second tab's saves: %r" % saves(page))
    check("another tab" in shown_notice(page), "the second tab says nothing")
    page.driver.switch_to.window(first)
    check(saves(page)["state"] == "kept", "the first tab's saves: %r" % saves(page))


def test_full_local_storage(page):
    """A full localStorage (the offline match's store) does not stop the best times."""
    page.open()
    page.wait_for_game()
    page.js("try { for (let i = 0; ; i++) localStorage.setItem('filler' + i, 'x'.repeat(1 << 20)); }"
            " catch (e) {}")
    page.open()
    page.wait_for_game()
    check(saves(page)["state"] == "kept", "saves with a full localStorage: %r" % saves(page))


def test_quote_opens_a_tab(page):
    # Notes each address the page opens (and opens it): this machine may have no network, so
    # the new tab itself may only show an error page.
    page.cdp("Page.addScriptToEvaluateOnNewDocument", {"source": """
        window.openedAddresses = [];
        const open = window.open.bind(window);
        window.open = (url, ...rest) => { window.openedAddresses.push(String(url)); return open(url, ...rest); };
    """})
    page.open()
    item = page.wait_for("the main menu", lambda: menu_item(page.state() or {}, QUOTE_TAG))
    page.next_frames(30)
    before = set(page.driver.window_handles)
    # No frame is waited for after the lift: the new tab hides this one, whose frames stop.
    page.down(0, *centre(item))
    page.next_frames(1)
    page.up(0)
    new = page.wait_for("a new tab", lambda: set(page.driver.window_handles) - before, timeout=10)
    check(len(new) == 1, "the quote button opened %d tabs" % len(new))
    opened = page.js("return window.openedAddresses;")
    check(len(opened) == 1 and opened[0].startswith(("http://", "https://")),
          "the quote button opened %r" % opened)


def cut_file(name, keep):
    """A change to a copy of the site: `name` loses all but `keep` (a share) of its bytes, or
    the whole file when keep is 0."""
    def change(folder):
        path = os.path.join(folder, name)
        if keep == 0:
            os.remove(path)
            return
        with open(path, "rb") as f:
            data = f.read()
        with open(path, "wb") as f:
            f.write(data[:int(len(data) * keep)])
    return change


def flip_byte(name):
    def change(folder):
        path = os.path.join(folder, name)
        with open(path, "r+b") as f:
            f.seek(os.path.getsize(path) // 2)
            b = f.read(1)
            f.seek(-1, 1)
            f.write(bytes([b[0] ^ 0xFF]))
    return change


BROKEN_SITES = [
    # (what is wrong, change to the site, words the page's failure title has)
    ("no asset package", cut_file("pitcrew.data", 0), "did not download"),
    ("a short asset package", cut_file("pitcrew.data", 0.6), "arrived damaged"),
    ("a damaged asset package", flip_byte("pitcrew.data"), "arrived damaged"),
    ("a damaged wasm", flip_byte("pitcrew.wasm"), "arrived damaged"),
    ("no match_manager.js", cut_file("match_manager.js", 0), "did not download"),
    ("a cut page.js", cut_file("page.js", 0.5), "did not download"),
]


def failure_title(page):
    return page.wait_for("the page's failure message", lambda: page.js(
        "return document.body.classList.contains('failed') && "
        "document.getElementById('failure-title').textContent;"), timeout=30)


def test_failures(page, site):
    """A broken file gets a message on the page, never a blank canvas or "Loading…" for ever."""
    for what, change, words in BROKEN_SITES:
        broken = tempfile.mkdtemp(prefix="pitcrew-web-broken-")
        try:
            # Without the compressed copies, which would be served instead of the broken file.
            shutil.copytree(site, broken, dirs_exist_ok=True, ignore=shutil.ignore_patterns("*.gz", "*.br"))
            change(broken)
            with serve(broken) as address:
                page.driver.get(address)
                title = failure_title(page)
                check(words in title, "%s says %r" % (what, title))
                detail = page.js("return document.getElementById('failure-detail').textContent;")
                check(detail, "%s gives no detail" % what)
                check(not page.js("return document.body.classList.contains('started');"),
                      "the game started with %s" % what)
        finally:
            shutil.rmtree(broken)
    page.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument",
                                {"source": "delete window.WebAssembly;"})
    page.open()
    title = failure_title(page)
    check("WebAssembly" in title, "no WebAssembly says %r" % title)


def test_first_touch_unlocks_audio(page):
    """Under the browser's own autoplay policy the sound waits for the first touch, which
    starts it without a word in the console."""
    page.open()
    page.wait_for("the main menu", lambda: (page.state() or {}).get("scene") == "QRN_MainMenuOrvek")
    audio = "const c = Module.SDL2 && Module.SDL2.audioContext; return c ? c.state : 'none';"
    check(page.js(audio) == "suspended", "before any touch the sound is %r" % page.js(audio))
    page.next_frames(10)
    page.console()  # read: only what the touch brings is looked at
    item = menu_item(page.state(), SOUND_TAG)
    page.tap(*centre(item))
    page.wait_for("the sound to start", lambda: page.js(audio) == "running", timeout=5)
    page.tap(*centre(item))  # the toggle back as it was
    page.next_frames(5)
    said = [line for line in page.console() if "udio" in line and "audio: " not in line]
    check(not said, "the first touch brought %r" % said)


def test_no_audio_context(page):
    """A browser that refuses to make an AudioContext still plays a whole stop, silently."""
    page.cdp("Page.addScriptToEvaluateOnNewDocument", {"source": """
        window.AudioContext = window.webkitAudioContext = function () {
          throw new DOMException('audio is switched off', 'NotSupportedError'); };
    """})
    page.open()
    page.wait_for_game()
    final = StopPlayer(page).play()
    check(final["settings"].get("bestTime0") is not None, "the silent stop set no best time")


def test_no_webgl(address):
    driver = start_chromium("--disable-webgl", "--disable-3d-apis")
    try:
        page = Page(driver, address)
        page.open()
        title = page.wait_for("the no-WebGL message", lambda: page.js(
            "return document.body.classList.contains('failed') && "
            "document.getElementById('failure-title').textContent;"), timeout=20)
        check("WebGL" in title, "a browser without WebGL says %r" % title)
        check(not page.js("return document.body.classList.contains('started');"),
              "the game started without WebGL")
    finally:
        driver.quit()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("site")
    parser.add_argument("--shot", help="save a phone-size screenshot of the first side here")
    parser.add_argument("--portrait-shot")
    parser.add_argument("--only", help="run only the cases whose names hold this text")
    args = parser.parse_args()
    tests = [
        ("page and canvas", lambda p: test_page_and_canvas(p)),
        ("one finger is one touch", lambda p: test_one_finger_is_one_touch(p)),
        ("a still menu is not drawn again", lambda p: test_still_menu_is_not_drawn_again(p)),
        ("whole stop, results, reload", lambda p: test_whole_stop_and_reload(p, args.shot)),
        ("hidden page stops the clock", lambda p: test_hidden_page_stops_the_clock(p)),
        ("portrait picture", lambda p: test_portrait(p, args.portrait_shot)),
        ("match screen", lambda p: test_match_screen(p)),
        ("quote opens a tab", lambda p: test_quote_opens_a_tab(p)),
        ("damaged save kept aside", lambda p: test_damaged_save_is_kept_aside(p)),
        ("full quota keeps the best time", lambda p: test_full_quota_keeps_the_best_time(p)),
        ("storage that never answers", lambda p: test_storage_that_never_answers(p)),
        ("second tab does not overwrite", lambda p: test_second_tab_does_not_overwrite(p)),
        ("full localStorage", lambda p: test_full_local_storage(p)),
        ("failure messages", lambda p: test_failures(p, args.site)),
        ("first touch unlocks audio", lambda p: test_first_touch_unlocks_audio(p)),
        ("no AudioContext", lambda p: test_no_audio_context(p)),
        ("manifest and icons", lambda p: offline_cases.test_manifest(p)),
        ("offline second visit", lambda p: offline_cases.test_offline_second_visit(p)),
        ("update offered on a menu", lambda p: offline_cases.test_update_offered_on_a_menu(p, args.site)),
    ]
    if args.only:
        tests = [t for t in tests if args.only in t[0]]
    failures = 0
    with serve(args.site) as address:
        for name, test in tests:
            # A browser of its own for each case: storage and injected scripts start clean.
            driver = start_chromium()
            started = time.monotonic()
            try:
                test(Page(driver, address))
                print("PASS  %s (%.1f s)" % (name, time.monotonic() - started), flush=True)
            except Exception:  # noqa: BLE001 - every failure is reported, then the next case runs
                failures += 1
                print("FAIL  %s" % name, flush=True)
                traceback.print_exc()
                try:
                    for line in driver.get_log("browser")[-30:]:
                        print("  console: " + line["message"])
                except Exception:  # noqa: BLE001
                    pass
            finally:
                driver.quit()
        # This case needs a browser started without WebGL.
        started = time.monotonic()
        try:
            test_no_webgl(address)
            print("PASS  no WebGL (%.1f s)" % (time.monotonic() - started), flush=True)
        except Exception:  # noqa: BLE001
            failures += 1
            print("FAIL  no WebGL", flush=True)
            traceback.print_exc()
    cases = len(tests) + 1
    print("%d of %d browser cases passed" % (cases - failures, cases))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
