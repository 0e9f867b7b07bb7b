"""A real browser around the web build: Debian's Chromium, headless, driven through its
DevTools protocol, with the page served from 127.0.0.1 and touch emulation on. Fingers go
in only as CDP touch events; the game is read only through the page's test hook."""

import contextlib
import functools
import http.server
import json
import os
import sys
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts"))

from selenium import webdriver  # noqa: E402
from selenium.webdriver.chrome.service import Service  # noqa: E402
from web_serve import SiteHandler  # noqa: E402

DESIGN_W, DESIGN_H = 960.0, 640.0
PHONE = {"width": 844, "height": 390, "deviceScaleFactor": 3, "mobile": True}


class QuietHandler(SiteHandler):
    # Every load is a fresh one: a reload must fetch the build being tested.
    cache_control = "no-store"

    def log_message(self, *args):
        pass


@contextlib.contextmanager
def serve(folder):
    """Serves `folder` on 127.0.0.1 at a free port; yields the base address."""
    handler = functools.partial(QuietHandler, directory=folder)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    thread = threading.Thread(target=server.serve_forever, daemon=True)
    thread.start()
    try:
        yield "http://127.0.0.1:%d/" % server.server_address[1]
    finally:
        server.shutdown()
        server.server_close()


def start_chromium(*extra_flags):
    options = webdriver.ChromeOptions()
    options.binary_location = "/usr/bin/chromium"
    for flag in ("--headless=new", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
                 "--ignore-gpu-blocklist", "--autoplay-policy=document-user-activation-required",
                 "--disable-background-timer-throttling", "--window-size=1200,900"):
        options.add_argument(flag)
    for flag in extra_flags:
        options.add_argument(flag)
    # Chromium's sandbox cannot start as root; anyone else keeps it.
    if os.geteuid() == 0:
        options.add_argument("--no-sandbox")
    options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
    return webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)


class Page:
    """One tab showing the game at a phone's size, with fingers."""

    def __init__(self, driver, address):
        self.driver = driver
        self.address = address
        self.fingers = {}  # CDP id -> (x, y) in CSS pixels
        self.set_viewport(PHONE)
        self.cdp("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})

    def cdp(self, method, params=None):
        return self.driver.execute_cdp_cmd(method, params or {})

    def set_viewport(self, metrics):
        self.viewport = dict(metrics)
        self.cdp("Emulation.setDeviceMetricsOverride", self.viewport)

    def open(self, query=""):
        self.fingers.clear()
        self.driver.get(self.address + ("?" + query if query else ""))

    def js(self, script, *args):
        return self.driver.execute_script(script, *args)

    def wait_for(self, what, predicate, timeout=60.0, interval=0.05):
        end = time.monotonic() + timeout
        while True:
            value = predicate()
            if value:
                return value
            if time.monotonic() > end:
                raise AssertionError("timed out waiting for " + what)
            time.sleep(interval)

    def state(self):
        text = self.js("return window.pitcrew && window.pitcrew.state();")
        return json.loads(text) if text else None

    def wait_for_game(self, timeout=90.0):
        def started():
            failure = self.js("return document.body.classList.contains('failed') && "
                              "document.getElementById('failure-detail').textContent + ' / ' + "
                              "document.getElementById('failure-title').textContent;")
            if failure:
                raise AssertionError("the page reports a failure: " + failure)
            return self.state()
        return self.wait_for("the game to start", started, timeout)

    def next_frames(self, n=1):
        """Waits until the browser has shown `n` more frames."""
        self.driver.execute_async_script(
            "const done = arguments[arguments.length - 1]; let left = arguments[0];"
            "function step() { if (--left <= 0) done(); else requestAnimationFrame(step); }"
            "requestAnimationFrame(step);", n)

    # ---- design units (960 x 640, origin bottom left) to the page's CSS pixels, through the
    # same show-all fit the engine uses
    def to_css(self, x, y):
        w, h = self.viewport["width"], self.viewport["height"]
        scale = min(w / DESIGN_W, h / DESIGN_H)
        left = (w - DESIGN_W * scale) / 2
        top = (h - DESIGN_H * scale) / 2
        return left + x * scale, top + (DESIGN_H - y) * scale

    def _touch(self, kind, fingers):
        points = [{"x": p[0], "y": p[1], "id": i + 1, "radiusX": 4, "radiusY": 4, "force": 1}
                  for i, p in fingers.items()]
        self.cdp("Input.dispatchTouchEvent", {"type": kind, "touchPoints": points})

    # Chromium matches points by id: a start or a move lists every finger on the glass (the
    # ones that did not change stay put), an end lists the fingers that lift.
    def down(self, finger, x, y):
        self.fingers[finger] = self.to_css(x, y)
        self._touch("touchStart", self.fingers)

    def move(self, finger, x, y):
        self.fingers[finger] = self.to_css(x, y)
        self._touch("touchMove", self.fingers)

    def move_css(self, finger, x, y):
        self.fingers[finger] = (x, y)
        self._touch("touchMove", self.fingers)

    def up(self, finger):
        self._touch("touchEnd", {finger: self.fingers.pop(finger)})

    def cancel_all(self):
        self.fingers.clear()
        self.cdp("Input.dispatchTouchEvent", {"type": "touchCancel", "touchPoints": []})

    def tap(self, x, y, finger=0):
        self.down(finger, x, y)
        self.next_frames(1)
        self.up(finger)
        self.next_frames(1)

    def console(self):
        return [entry["message"] for entry in self.driver.get_log("browser")]


def centre(box):
    b = box.get("box", box)
    return b["x"] + b["w"] / 2, b["y"] + b["h"] / 2


def menu_item(state, tag):
    for item in state.get("menus", []):
        if item.get("tag") == tag and item.get("visible"):
            return item
    return None
