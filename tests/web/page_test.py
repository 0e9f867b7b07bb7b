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
- a damaged save in the browser's storage reported on the page and kept aside.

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
    errors = [e["message"] for e in page.driver.get_log("browser") if e["level"] == "SEVERE"]
    check(not errors, "the console has errors after a stop: %r" % errors[:5])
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
    page.wait_for("the main menu", lambda: menu_item(page.state() or {}, MULTIPLAYER_TAG))
    page.next_frames(30)
    page.tap(*centre(menu_item(page.state(), MULTIPLAYER_TAG)))
    page.wait_for("the match screen", lambda: page.state()["scene"] == "QRN_Multiplayer")
    page.next_frames(30)
    row = next(m for m in page.state()["menus"] if m["visible"] and m["box"]["y"] == RANDOM_PLAYER_ROW_Y)
    page.tap(*centre(row))
    mp = page.wait_for("the turn state", lambda: (page.state().get("multiplayer") or {}).get("roundsVisible")
                       and page.state()["multiplayer"])
    check(mp["opponentName"] == "Speedy Sam", "the match screen shows %r" % mp)
    stored = json.loads(page.js("return localStorage.getItem('pitcrew.match');"))
    check(stored["opponentName"] == "Speedy Sam" and stored["turn"] == "local-player",
          "the stored match: %r" % stored)


def test_damaged_save_is_kept_aside(page):
    """A settings file in the browser's storage that is not JSON is reported and kept, never
    silently replaced."""
    page.open()
    page.wait_for_game()
    page.driver.execute_async_script("""
        const done = arguments[arguments.length - 1];
        Module.FS.writeFile('/persist/settings.json', '{"bestTime0": 41.5, ');
        Module.FS.syncfs(false, (err) => done(err ? String(err) : null));
    """)
    page.open()
    s = page.wait_for_game()
    check("bestTime0" not in s["settings"], "a damaged file's values were read: %r" % s["settings"])
    notice = page.wait_for("the page's notice", lambda: page.js(
        "const n = document.getElementById('notice');"
        "return n.classList.contains('shown') && n.textContent;"), timeout=10)
    check("kept aside" in notice, "the notice says %r" % notice)
    kept = page.js("try { return Module.FS.readFile('/persist/settings.json.corrupt', {encoding: 'utf8'}); }"
                   " catch (e) { return null; }")
    check(kept == '{"bestTime0": 41.5, ', "the damaged file kept aside holds %r" % kept)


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


def test_failures(page, site):
    """Bad input gets a message on the page, never a blank canvas."""
    broken = tempfile.mkdtemp(prefix="pitcrew-web-broken-")
    try:
        for name in os.listdir(site):
            if not name.endswith(".data"):
                shutil.copy(os.path.join(site, name), broken)
        with serve(broken) as address:
            page.driver.get(address)
            page.wait_for("the download failure", lambda: page.js(
                "return document.body.classList.contains('failed') && "
                "document.getElementById('failure-title').textContent;"))
            title = page.js("return document.getElementById('failure-title').textContent;")
            check("did not download" in title, "a missing package says %r" % title)
    finally:
        shutil.rmtree(broken)
    page.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument",
                                {"source": "delete window.WebAssembly;"})
    page.open()
    title = page.wait_for("the no-wasm message", lambda: page.js(
        "return document.body.classList.contains('failed') && "
        "document.getElementById('failure-title').textContent;"))
    check("WebAssembly" in title, "no WebAssembly says %r" % title)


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
        ("failure messages", lambda p: test_failures(p, args.site)),
    ]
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
