"""The page as an installed app: its manifest and icons, a second visit with the network
off, and an update from one build to the next, offered on a menu only."""

import json
import os
import shutil
import subprocess
import sys
import tempfile

from browser import serve
from stop_player import StopPlayer

WEB_HOST = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "hosts", "web")


def check(condition, message):
    if not condition:
        raise AssertionError(message)


def wait_for_worker(page):
    """Waits until this build's service worker controls the page (its set is whole)."""
    page.wait_for("the service worker", lambda: page.js(
        "return !!navigator.serviceWorker.controller;"), timeout=60)


def worker_state(page):
    return page.driver.execute_async_script("""
        const done = arguments[arguments.length - 1];
        navigator.serviceWorker.getRegistration().then(async (r) => done({
          waiting: !!(r && r.waiting), installing: !!(r && r.installing),
          caches: (await caches.keys()).sort() }));
    """)


def test_manifest(page):
    page.open()
    page.wait_for_game()
    href = page.js("return document.querySelector('link[rel=manifest]').href;")
    manifest = json.loads(page.driver.execute_async_script(
        "const done = arguments[arguments.length - 1];"
        "fetch(arguments[0]).then((r) => r.text()).then(done, (e) => done(String(e)));", href))
    check(manifest["name"] == "Pit Crew" and manifest["short_name"], "names: %r" % manifest)
    check(manifest["display"] == "fullscreen" and "standalone" in manifest["display_override"],
          "display: %r / %r" % (manifest["display"], manifest.get("display_override")))
    check(manifest["orientation"] == "landscape" and manifest["start_url"], "start: %r" % manifest)
    check(manifest["theme_color"] and manifest["background_color"], "colours: %r" % manifest)
    icons = [(i["src"], i["sizes"]) for i in manifest["icons"]]
    icons.append((page.js("return document.querySelector('link[rel=apple-touch-icon]').href;"), "180x180"))
    check({"192x192", "512x512"} <= {s for _, s in icons}, "icon sizes %r" % icons)
    for src, sizes in icons:
        got = page.driver.execute_async_script("""
            const [src, base, done] = arguments;
            const img = new Image();
            img.onload = () => done(img.naturalWidth + 'x' + img.naturalHeight);
            img.onerror = () => done('not loaded');
            img.src = new URL(src, base).href;
        """, src, href)
        check(got == sizes, "icon %s is %s, the manifest says %s" % (src, got, sizes))


def test_offline_second_visit(page):
    """After one visit the game starts, and plays a whole stop, with the network off."""
    page.open()
    page.wait_for_game()
    wait_for_worker(page)
    page.cdp("Network.enable")
    page.cdp("Network.emulateNetworkConditions", {"offline": True, "latency": 0,
                                                   "downloadThroughput": -1, "uploadThroughput": -1})
    page.open()
    page.wait_for_game()
    final = StopPlayer(page).play()
    check(final["settings"].get("bestTime0") is not None, "the offline stop set no best time")


def make_build(site, into, mark, change=None):
    """A copy of `site` as another build: one file differs, so the build's id does too."""
    shutil.copytree(site, into, dirs_exist_ok=True, ignore=shutil.ignore_patterns("*.gz", "*.br"))
    with open(os.path.join(into, "page.css"), "a") as f:
        f.write("\n/* %s */\n" % mark)
    subprocess.run([sys.executable, os.path.join(WEB_HOST, "site_manifest.py"), into,
                    os.path.join(WEB_HOST, "sw.js.in")], check=True, stdout=subprocess.DEVNULL)
    if change:
        change(into)
    # Served as changed: the compressed copies the build wrote would hide the change.
    for name in os.listdir(into):
        if name.endswith((".gz", ".br")):
            os.remove(os.path.join(into, name))
    with open(os.path.join(into, "build.js")) as f:
        text = f.read()
    return json.loads(text[text.index("{"):text.rindex("}") + 1])["id"]


def cut_package(folder):
    path = os.path.join(folder, "pitcrew.data")
    with open(path, "r+b") as f:
        f.truncate(os.path.getsize(path) // 2)


def tap_element(page, selector):
    box = page.js("const r = document.querySelector(arguments[0]).getBoundingClientRect();"
                  "return [r.left + r.width / 2, r.top + r.height / 2];", selector)
    point = [{"x": box[0], "y": box[1], "id": 1, "radiusX": 4, "radiusY": 4, "force": 1}]
    page.cdp("Input.dispatchTouchEvent", {"type": "touchStart", "touchPoints": point})
    page.cdp("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})


def test_update_offered_on_a_menu(page, site):
    """Build A runs; build B arrives in the background. A half-arrived B is never used; a whole
    one is offered on a menu only, not during a stop; after the restart B runs with the best
    time A saved, and A's files are gone."""
    served = tempfile.mkdtemp(prefix="pitcrew-web-served-")
    builds = tempfile.mkdtemp(prefix="pitcrew-web-builds-")
    try:
        a = make_build(site, os.path.join(builds, "a"), "build A")
        b = make_build(site, os.path.join(builds, "b"), "build B")
        make_build(site, os.path.join(builds, "b-cut"), "build B", cut_package)
        shutil.copytree(os.path.join(builds, "a"), served, dirs_exist_ok=True)
        with serve(served) as address:
            page.address = address
            page.open("updateCheckMs=500")
            page.wait_for_game()
            wait_for_worker(page)
            check(page.js("return window.pitcrew.build;") == a, "build A does not run")
            player = StopPlayer(page)
            player.start_from_menu()

            # B's package arrives cut: its worker never gets past installing.
            shutil.copytree(os.path.join(builds, "b-cut"), served, dirs_exist_ok=True)
            page.next_frames(240)
            state = worker_state(page)
            whole = [c for c in state["caches"] if not c.endswith(".partial")]
            check(not state["waiting"] and whole == ["pitcrew-" + a], "a half-arrived build: %r" % state)

            shutil.copytree(os.path.join(builds, "b"), served, dirs_exist_ok=True)
            page.wait_for("build B to be ready", lambda: worker_state(page)["waiting"], timeout=60)
            page.next_frames(60)
            check(not page.js("return window.pitcrew.updateOffered();"), "an update offered during a stop")
            final = player.play(from_menu=False)
            best = final["settings"]["bestTime0"]
            check(not page.js("return window.pitcrew.updateOffered();"), "an update offered on the results")

            page.open()  # back on the main menu, a later visit
            page.wait_for_game()
            check(page.js("return window.pitcrew.build;") == a, "B ran before the player chose it")
            page.wait_for("the offer on the menu", lambda: page.js("return window.pitcrew.updateOffered();"),
                          timeout=20)
            tap_element(page, "#update")
            page.wait_for("build B", lambda: page.js("return window.pitcrew && window.pitcrew.build;") == b,
                          timeout=30)
            s = page.wait_for_game()
            check(s["settings"].get("bestTime0") == best, "after the update the best time is %r, was %r"
                  % (s["settings"].get("bestTime0"), best))
            page.wait_for("A's files removed", lambda: worker_state(page)["caches"] == ["pitcrew-" + b],
                          timeout=20)
    finally:
        shutil.rmtree(served)
        shutil.rmtree(builds)
