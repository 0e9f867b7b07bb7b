"""Plays a whole pit stop in the browser the way a quick player would: it reads only the
page's state hook and acts only through CDP touches, one touch event a frame. The first
fuel drag is held by one finger while a second finger loosens the lug nuts, so the stop
also needs two fingers at once."""

import time

from browser import centre, menu_item

GAS, JACK, LUG_NUT, NEW_TIRE, DROP_JACK, WIPER = 0, 1, 2, 3, 4, 6
DONE = 2
PIT_NOW_TAG = 2
RETRY_TAG = 0
PUMP_TRAVEL = 200
PUMP_STROKES = 4
DRAG_STEPS = 8


def point(j):
    return j.get("x", 0.0), j.get("y", 0.0)


def grab_point(task, low=False):
    """A point on the object that is also on the screen: some objects sit half off it. The
    gas can is taken near its lower edge: its filler on the second side lies above the top of
    the screen, and a finger cannot follow it there."""
    b = task.get("box")
    if not b:
        return point(task)
    inset = 6
    x0, x1 = max(b["x"], 0) + inset, min(b["x"] + b["w"], 960) - inset
    y0, y1 = max(b["y"], 0) + inset, min(b["y"] + b["h"], 640) - inset
    return (x0 + x1) / 2, (y0 if low else (y0 + y1) / 2)


def onto(task, grab, target):
    """Where a finger that grabbed `task` at `grab` lets go so the object lands on `target`:
    objects follow the finger's movement, not its position."""
    return target["x"] + grab[0] - task["x"], target["y"] + grab[1] - task["y"]


def first_task(tasks, kind):
    return next((t for t in tasks if t.get("type") == kind), None)


class StopPlayer:
    def __init__(self, page, on_frame=None, shot=None):
        self.page = page
        self.on_frame = on_frame  # called with each state read (the bench samples there)
        self.shot = shot  # a screenshot of the first side with the fuel flowing goes here
        self.two_finger_checked = False

    # One touch event, then one frame for the game to see it.
    def step(self, action, *args):
        action(*args)
        self.page.next_frames(1)

    def drag(self, frm, to, finger=0):
        self.step(self.page.down, finger, *frm)
        for i in range(1, DRAG_STEPS + 1):
            f = i / DRAG_STEPS
            self.step(self.page.move, finger, frm[0] + (to[0] - frm[0]) * f,
                      frm[1] + (to[1] - frm[1]) * f)
        self.step(self.page.up, finger)

    def tap(self, p, finger=0):
        self.step(self.page.down, finger, *p)
        self.step(self.page.up, finger)

    def pump(self, frm):
        x, y = frm
        self.step(self.page.down, 0, x, y)
        for _ in range(PUMP_STROKES):
            for dy in (PUMP_TRAVEL / 2, PUMP_TRAVEL, PUMP_TRAVEL / 2, 0):
                self.step(self.page.move, 0, x, y - dy)
        self.step(self.page.up, 0)

    def read(self):
        s = self.page.state()
        if self.on_frame:
            self.on_frame(s)
        return s

    def start_from_menu(self, timeout=60):
        end = time.monotonic() + timeout
        while time.monotonic() < end:
            s = self.read()
            item = menu_item(s, PIT_NOW_TAG) if s and s["scene"] == "QRN_MainMenuOrvek" else None
            if item:
                self.tap(centre(item))
                return
            self.page.next_frames(2)
        raise AssertionError("the main menu's Pit Now button never showed")

    def two_finger_fuel_and_nuts(self, g):
        """Finger 0 holds the gas can half way to the filler while finger 1 loosens every
        lug nut; then finger 0 finishes the drag."""
        tasks = g["tasks"]
        can = first_task(tasks, GAS)
        gas = grab_point(can, low=True)
        target = onto(can, gas, g["fillerTarget"])
        half = ((gas[0] + target[0]) / 2, (gas[1] + target[1]) / 2)
        self.step(self.page.down, 0, *gas)
        for i in range(1, DRAG_STEPS // 2 + 1):
            f = i / DRAG_STEPS
            self.step(self.page.move, 0, gas[0] + (target[0] - gas[0]) * f,
                      gas[1] + (target[1] - gas[1]) * f)
        held = self.read()["game"]
        can = first_task(held["tasks"], GAS)
        assert can["selected"], "the gas can is not held by the first finger"
        for nut in [t for t in held["tasks"] if t["type"] == LUG_NUT]:
            self.tap(point(nut), finger=1)
        after = self.read()["game"]
        can = first_task(after["tasks"], GAS)
        assert can["selected"], "the second finger's taps let go of the gas can"
        loose = [t for t in after["tasks"] if t["type"] == LUG_NUT and t["state"] == DONE]
        assert len(loose) == 5, "a second finger loosened %d of 5 nuts" % len(loose)
        for i in range(DRAG_STEPS // 2 + 1, DRAG_STEPS + 1):
            f = i / DRAG_STEPS
            self.step(self.page.move, 0, gas[0] + (target[0] - gas[0]) * f,
                      gas[1] + (target[1] - gas[1]) * f)
        self.step(self.page.up, 0)
        self.two_finger_checked = True
        if self.shot:
            self.page.next_frames(45)
            self.page.driver.save_screenshot(self.shot)

    def play(self, timeout=240, from_menu=True):
        """Plays from the main menu (or from the stop already started) to the results;
        returns the last state, with the results overlay's texts."""
        if from_menu:
            self.start_from_menu()
        end = time.monotonic() + timeout
        while time.monotonic() < end:
            s = self.read()
            if not s or s["scene"] != "QRN_SingleInGame" or "game" not in s:
                self.page.next_frames(1)
                continue
            if "results" in s:
                return s
            self.decide(s["game"])
        raise AssertionError("the stop did not end within %d s" % timeout)

    def decide(self, g):
        if not g.get("bPitStarted"):
            self.page.next_frames(1)
            return
        tasks = g["tasks"]
        gas = first_task(tasks, GAS)
        jack = first_task(tasks, JACK)
        tire = first_task(tasks, NEW_TIRE)
        drop = first_task(tasks, DROP_JACK)
        wiper = first_task(tasks, WIPER)
        tighten = g.get("bTightenMode")
        nuts_left = [t for t in tasks if t["type"] == LUG_NUT and t["state"] != DONE]
        if gas and gas["state"] != DONE and g.get("gasFillsDone", 0) < 2 and not g.get("bFillGas"):
            if not self.two_finger_checked and not g.get("bWheelOff") and len(nuts_left) == 5 \
                    and not tighten and g.get("lugGunSprite", {}).get("visible", True):
                self.two_finger_fuel_and_nuts(g)
            else:
                grab = grab_point(gas, low=True)
                self.drag(grab, onto(gas, grab, g["fillerTarget"]))
            return
        if not g.get("bWheelOff"):
            if nuts_left:
                self.tap(centre(g["loosenButton"]) if tighten else point(nuts_left[0]))
                return
            if jack and jack["state"] != DONE:
                self.pump(point(jack))
                return
        else:
            if tire and tire["state"] != DONE:
                self.drag(point(tire), point(g["tireTarget"]))
                return
            if nuts_left:
                self.tap(point(nuts_left[0]) if tighten else centre(g["tightenButton"]))
                return
        if wiper and wiper["state"] != DONE and g["windshieldLayer"].get("visible"):
            self.drag(point(wiper), point(g["wiperTarget"]))
            return
        if drop and drop.get("visible"):
            self.tap(point(drop))
            return
        self.page.next_frames(1)
