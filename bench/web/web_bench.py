#!/usr/bin/python3
"""Figures of the web build in headless Chromium at a phone's size (844x390 at pixel ratio 3),
as a phone player gets them: page load to the first frame of the splash (from 127.0.0.1, on
a slow phone link and with the CPU slowed 4x), the download (every file of the site as the
server sends it: the build's brotli and gzip copies), the browser's frame intervals over a
whole stop played through touches, and the wasm heap's peak.

Usage: web_bench.py SITE_DIR [--runs N]   (prints a Markdown table)"""

import argparse
import datetime
import json
import os
import statistics
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "web"))

from browser import PHONE, Page, serve, start_chromium  # noqa: E402
from stop_player import StopPlayer  # noqa: E402

DOWNLOAD_GOAL = 2.5e6  # bytes, gzipped
FIRST_FRAME_GOAL_MS = 8000  # on the slow link
# A slow phone link: 1.6 Mbit/s down, 750 kbit/s up, 150 ms round trips (CDP takes bytes/s).
SLOW_LINK = {"offline": False, "latency": 150, "downloadThroughput": 1.6e6 / 8,
             "uploadThroughput": 750e3 / 8}
# Frame intervals are recorded in the page from requestAnimationFrame, so the recording
# itself costs one timestamp a frame.
RECORD_FRAMES = """
window.pitcrewBench = {stamps: []};
(function tick(t) { window.pitcrewBench.stamps.push(t); requestAnimationFrame(tick); })(performance.now());
"""


def percentile(values, p):
    ordered = sorted(values)
    k = (len(ordered) - 1) * p / 100
    lo, hi = int(k), min(int(k) + 1, len(ordered) - 1)
    return ordered[lo] + (ordered[hi] - ordered[lo]) * (k - lo)


def spread(values, unit, digits=1):
    if len(values) == 1:
        return "%.*f %s (1 run)" % (digits, values[0], unit)
    return "median %.*f %s, min %.*f, max %.*f (%d runs)" % (
        digits, statistics.median(values), unit, digits, min(values), digits, max(values), len(values))


def site_sizes(site):
    """Every file the page loads on a first visit (build.js names them; it and the service
    worker come too): {name: (bytes, gzip bytes, brotli bytes)}, as the server sends them."""
    with open(os.path.join(site, "build.js")) as f:
        text = f.read()
    names = list(json.loads(text[text.index("{"):text.rindex("}") + 1])["files"]) + ["build.js", "sw.js"]
    sizes = {}
    for name in names:
        path = os.path.join(site, name)
        raw = os.path.getsize(path)
        packed = [os.path.getsize(path + s) if os.path.exists(path + s) else raw for s in (".gz", ".br")]
        sizes[name] = (raw, packed[0], packed[1])
    return sizes


def first_frame_throttled(address, network=None, cpu=1):
    """Page load to the first frame, with the link and the CPU slowed as a phone's."""
    driver = start_chromium()
    try:
        page = Page(driver, address)
        if network:
            page.cdp("Network.enable")
            page.cdp("Network.emulateNetworkConditions", network)
        if cpu > 1:
            page.cdp("Emulation.setCPUThrottlingRate", {"rate": cpu})
        at, _ = load_to_splash(page)
        return at
    finally:
        driver.quit()


def load_to_splash(page):
    page.open()
    page.wait_for_game()
    page.wait_for("the first frame", lambda: page.js("return window.pitcrew.firstFrameAt;"))
    scene = page.state()["scene"]
    return page.js("return window.pitcrew.firstFrameAt;"), scene


def idle_intervals(page, seconds=4):
    """Frame intervals on the main menu with nobody touching and nothing read: what drawing
    alone costs at this pixel ratio."""
    page.open()
    page.wait_for("the main menu", lambda: (page.state() or {}).get("scene") == "QRN_MainMenuOrvek")
    page.js(RECORD_FRAMES)
    before = page.js("return window.pitcrew.frames();")
    page.driver.execute_async_script(
        "setTimeout(arguments[arguments.length - 1], %d);" % int(seconds * 1000))
    after = page.js("return window.pitcrew.frames();")
    stamps = page.js("return window.pitcrewBench.stamps;")
    drawn = (after["drawn"] - before["drawn"], after["turns"] - before["turns"])
    return [b - a for a, b in zip(stamps, stamps[1:])], drawn


def played_stop(page):
    page.open()
    page.wait_for_game()
    player = StopPlayer(page)
    player.start_from_menu()
    page.wait_for("the stop's start", lambda: (page.state().get("game") or {}).get("bPitStarted"))
    page.js(RECORD_FRAMES)
    final = player.play(from_menu=False)
    stamps = page.js("return window.pitcrewBench.stamps;")
    intervals = [b - a for a, b in zip(stamps, stamps[1:])]
    backing = page.js("const c = document.getElementById('canvas'); return [c.width, c.height];")
    return intervals, final, page.js("return window.pitcrew.heapBytes();"), backing


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("site")
    parser.add_argument("--runs", type=int, default=5, help="page loads measured")
    args = parser.parse_args()

    sizes = site_sizes(args.site)
    raw = sum(s[0] for s in sizes.values())
    packed = sum(s[1] for s in sizes.values())
    brotli = sum(s[2] for s in sizes.values())
    loads, scenes = [], set()
    with serve(args.site) as address:
        slow = [first_frame_throttled(address, network=SLOW_LINK) for _ in range(args.runs)]
        slow_cpu = [first_frame_throttled(address, cpu=4) for _ in range(args.runs)]
        for _ in range(args.runs):
            driver = start_chromium()
            try:
                at, scene = load_to_splash(Page(driver, address))
                loads.append(at)
                scenes.add(scene)
            finally:
                driver.quit()
        driver = start_chromium()
        try:
            intervals, final, heap, backing = played_stop(Page(driver, address))
        finally:
            driver.quit()
        idle, idle_drawn = {}, {}
        for ratio in (3, 1):
            driver = start_chromium()
            try:
                page = Page(driver, address)
                page.set_viewport({**PHONE, "deviceScaleFactor": ratio})
                idle[ratio], idle_drawn[ratio] = idle_intervals(page)
            finally:
                driver.quit()

    median = statistics.median(intervals)
    p99 = percentile(intervals, 99)
    ratio = p99 / median
    mb = 1024 * 1024
    rows = [
        ("Page load to the first frame (%s), served from 127.0.0.1" % "/".join(sorted(scenes)),
         spread(loads, "ms", 0), "-", "-"),
        ("Page load to the first frame on a 1.6 Mbit/s link with 150 ms round trips",
         spread(slow, "ms", 0), "< %d ms" % FIRST_FRAME_GOAL_MS,
         "met" if statistics.median(slow) < FIRST_FRAME_GOAL_MS else "MISSED"),
        ("Page load to the first frame with the CPU slowed 4x", spread(slow_cpu, "ms", 0), "-", "-"),
        ("Download, every file of the site as sent: gzip (brotli)",
         "%.2f MB (%.2f MB; uncompressed %.2f MB; wasm %.2f MB, assets %.2f MB gzipped; "
         "MB = 10^6 bytes)" % (packed / 1e6, brotli / 1e6, raw / 1e6, sizes["pitcrew.wasm"][1] / 1e6,
                               sizes["pitcrew.data"][1] / 1e6),
         "< 2.5 MB gzipped", "met" if packed < DOWNLOAD_GOAL else "MISSED"),
        ("Whole stop (touches), requestAnimationFrame intervals",
         "median %.1f ms, p99 %.1f ms, max %.1f ms; p99 / median %.2f (%d frames, stop %s); "
         "canvas backing store %dx%d" % (
             median, p99, max(intervals), ratio, len(intervals), final["results"]["labels"][0].strip(),
             backing[0], backing[1]),
         "p99 ≤ 1.5 × median", "met" if ratio <= 1.5 else "MISSED"),
        ("Main menu, nobody touching: requestAnimationFrame intervals at pixel ratio 3 / 1",
         " / ".join("median %.1f ms, p99 %.1f ms" % (statistics.median(idle[r]), percentile(idle[r], 99))
                    for r in (3, 1)), "-", "-"),
        ("Main menu, nobody touching: frames drawn of the game loop's turns (4 s, ratio 3 / 1)",
         " / ".join("%d of %d" % idle_drawn[r] for r in (3, 1)), "0", "met" if all(
             idle_drawn[r][0] == 0 for r in (3, 1)) else "MISSED"),
        ("wasm heap peak (memory never shrinks: its size after the stop)",
         "%.1f MiB" % (heap / mb), "-", "-"),
    ]
    print("### Web build (headless Chromium, 844x390 at pixel ratio 3)")
    print()
    print("Machine: %d cores, %s, Chromium from Debian, software WebGL (SwiftShader)." % (
        os.cpu_count(), datetime.datetime.now(datetime.timezone.utc).isoformat(timespec="seconds")))
    print()
    print("| Figure | Measured | Goal | Met |")
    print("|---|---|---|---|")
    for row in rows:
        print("| %s |" % " | ".join(row))
    return 0


if __name__ == "__main__":
    sys.exit(main())
