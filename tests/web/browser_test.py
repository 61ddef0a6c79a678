"""The web game in a real browser: Debian's chromium headless over the DevTools protocol, the
page served by the real game server on 127.0.0.1 (its SQLite database read back), one player's
first start and later visits in order: the first screen, a typed name, registration, a career
game by taps, a touch drag, its sounds, the save across a reload, the head turned by the device orientation
in the gyro and VR views, VR's two halves, a career game in VR reached by the gaze and played by
turning the head onto the robots, AR over the fake camera, the share panel with the
clipboard when the browser has no share sheet of its own, and a screenshot downloaded.

Usage: browser_test.py SITE_DIR SERVER_PROGRAM   (prints "N passed, N failed")"""

import math
import os
import sqlite3
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import devtools  # noqa: E402

SITE, SERVER = None, None
WIDTH, HEIGHT = 1280, 720
GAME_SCENES = ("2_Game", "3_Terrace")


def start_server(database):
    port = devtools.free_port()
    process = subprocess.Popen([SERVER, "--listen", f"127.0.0.1:{port}", "--web", SITE, "--db", f"sqlite:{database}",
                                "--log", "none", "--no-roster"], stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    for line in process.stdout:
        if "listening on" in line:
            return process, port
    raise RuntimeError("the game server did not start")


def angle_between(a, b):
    """The largest change of the three Euler angles, in degrees, across the 0/360 seam."""
    return max(abs((x - y + 180) % 360 - 180) for x, y in zip(a, b))


class PlayerVisits(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.mkdtemp(prefix="zentara-web-test-")
        cls.database = os.path.join(cls.folder, "server.sqlite")
        cls.server, cls.port = start_server(cls.database)
        cls.browser = devtools.Browser(WIDTH, HEIGHT)
        cls.page = cls.browser.page()
        cls.page.send("Emulation.setDeviceMetricsOverride", width=WIDTH, height=HEIGHT, deviceScaleFactor=1, mobile=False)
        cls.page.send("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)
        cls.page.send("Browser.grantPermissions",
                      permissions=["videoCapture", "notifications", "sensors", "clipboardReadWrite", "clipboardSanitizedWrite"],
                      origin=f"http://127.0.0.1:{cls.port}")
        cls.downloads = os.path.join(cls.folder, "downloads")
        os.makedirs(cls.downloads)
        cls.page.send("Browser.setDownloadBehavior", behavior="allow", downloadPath=cls.downloads)
        cls.page.enable_orientation_sensor()
        cls.url = f"http://127.0.0.1:{cls.port}/"
        cls.page.navigate(cls.url)

    @classmethod
    def tearDownClass(cls):
        cls.browser.close()
        cls.server.terminate()
        cls.server.wait(timeout=30)

    # --- helpers -----------------------------------------------------------------------------

    def status(self, what, predicate, timeout=180):
        return self.page.wait_for(what, predicate, timeout)

    def control(self, status, name):
        for entry in status["buttons"] + status["fields"]:
            if entry["name"] == name and entry["usable"]:
                return entry
        return None

    def tap_control(self, name):
        """Taps the control once it is usable, closing the offers and ads that pop up over it."""
        def reachable(status):
            if self.control(status, name) is not None:
                return True
            self.close_popup(status, name)
            return False
        status = self.status(f"a usable {name}", reachable)
        return self.tap_at(status, self.control(status, name))

    def tap_until(self, name, what, predicate, frames=90):
        """Taps the control until the screen it leads to shows: a tap that lands while an offer
        slides in, or while the screen still settles, is lost, and the control is still there
        to be tapped again (the page is given many frames first, so a slow tap is not doubled)."""
        for _ in range(5):
            self.tap_control(name)
            for _ in range(frames // 10):
                self.page.wait_frames(10)
                status = self.page.status()
                if predicate(status):
                    return status
                self.close_popup(status, name)
            if self.control(self.page.status(), name) is None:
                break
        return self.reach(what, predicate, name)

    def close_popup(self, status, keep=None):
        """Closes an offer or an ad over the screen once its close button can be used."""
        for popup in ("Close", "NoThanks"):
            if popup != keep and self.control(status, popup) is not None:
                self.tap_at(status, self.control(status, popup))
                self.page.wait_frames(20)
                return

    def reach(self, what, predicate, keep=None):
        """Waits for the predicate, closing what pops up on the way (an ad before a game)."""
        def arrived(status):
            if predicate(status):
                return True
            self.close_popup(status, keep)
            return False
        return self.status(what, arrived)

    def tap_at(self, status, entry):
        left, top, width, height = self.page.canvas_box()
        screen_w, screen_h = status["screen"]
        x = left + entry["x"] * width / screen_w
        y = top + (screen_h - entry["y"]) * height / screen_h
        self.page.tap(x, y)
        return entry

    def visit_with_view(self, view):
        """A later visit: the page again, the view chosen, the home menu reached."""
        self.page.reload()
        self.status("the view selection screen", lambda s: s["scene"] == "0_ViewSelection" and s["firstFrameMs"])
        home = lambda s: s["scene"] == "1_MainMenu"  # noqa: E731
        if view != "AR":
            return self.tap_until(view, "the home menu", home)
        # The first time the browser asks for the camera (the fake UI grants it); then AR again.
        asked = lambda s: home(s) or self.page.evaluate("Module.zentaraPage.cameraAnswers || 0") > 0  # noqa: E731
        if not home(self.tap_until(view, "the camera prompt answered", asked)):
            self.tap_until(view, "the home menu", home)
        return self.status("the home menu", home)

    def tap_optional(self, name, frames=30):
        for _ in range(frames):
            if self.control(self.page.status(), name):
                self.tap_control(name)
                return True
            self.page.wait_frames(2)
        return False

    def turn_head(self, beta, gamma, alpha):
        self.page.set_orientation(alpha, beta, gamma)

    # --- the visits, in order ----------------------------------------------------------------

    def test_1_first_screen_draws(self):
        status = self.status("the first frame", lambda s: s["firstFrameMs"] is not None and s["scene"] == "0_ViewSelection")
        self.page.wait_frames(5)
        pixels = self.page.canvas_pixels([[x / 8, y / 6] for x in range(1, 8) for y in range(1, 6)])
        colours = {tuple(p[:3]) for p in pixels}
        self.assertGreater(len(colours), 5, f"the canvas looks blank: {colours}")
        self.assertTrue(all(p[3] == 255 for p in pixels))
        self.assertEqual(status["screen"], [WIDTH, HEIGHT])
        print(f"web: first frame {status['firstFrameMs']:.0f} ms after the page began", file=sys.stderr)

    def test_2_typed_name_appears(self):
        self.tap_control("NameField")
        self.status("the name field focused and the phone keyboard's field with it",
                    lambda s: s["keyboard"] and any(f["name"] == "NameField" and f["focused"] for f in s["fields"]))
        # Typed keys, then text the phone's keyboard puts in at once (a composed word, a paste),
        # which reaches the hidden field as input with no key events for its characters.
        self.page.type_text("Web")
        self.page.send("Input.insertText", text="Pilot")
        self.status("the typed name in the field",
                    lambda s: any(f["name"] == "NameField" and f["text"] == "WebPilot" for f in s["fields"]))

    def test_3_first_start_registers_and_a_game_is_reached_by_taps(self):
        self.tap_control("Done")
        deadline = time.monotonic() + 120
        rows = []
        while time.monotonic() < deadline and not rows:
            with sqlite3.connect(f"file:{self.database}?mode=ro", uri=True) as db:
                rows = db.execute("SELECT name FROM sqlite_master WHERE type='table'").fetchall()
                tables = [r[0] for r in rows]
                rows = []
                for table in tables:
                    columns = [c[1] for c in db.execute(f"PRAGMA table_info({table})")]
                    if "username" in columns:
                        rows += db.execute(f"SELECT username FROM {table} WHERE username = 'WebPilot'").fetchall()
            time.sleep(0.1)
        self.assertEqual(rows, [("WebPilot",)], "no row for the new player in the server's database")
        self.tap_until("Normal", "the home menu", lambda s: s["scene"] == "1_MainMenu")
        self.tap_until("Career", "the career panel", lambda s: self.control(s, "PlayCareer") is not None)
        self.tap_until("PlayCareer", "a career game", lambda s: s["scene"] in GAME_SCENES)

    def test_4_touch_drag_turns_the_view(self):
        before = self.status("a camera in the game", lambda s: s["scene"] in GAME_SCENES and "cameraEuler" in s)["cameraEuler"]
        left, top, width, height = self.page.canvas_box()
        self.page.drag(left + width * 0.3, top + height * 0.5, left + width * 0.7, top + height * 0.5)
        after = self.status("the view turned by the drag",
                            lambda s: "cameraEuler" in s and angle_between(s["cameraEuler"], before) > 5)
        self.assertGreater(angle_between(after["cameraEuler"], before), 5)

    def test_4b_the_game_plays_its_sounds(self):
        # The first tap allowed the sound; the game's voices go to the page's Web Audio context.
        self.page.wait_for("a sound of the game", lambda s: self.page.evaluate("Module.zentaraPage.voicesStarted") > 0)
        self.assertEqual(self.page.evaluate("Module.zentaraPage.audioState()"), "running")

    def test_5_the_save_survives_a_reload(self):
        self.status("every write synced to IndexedDB", lambda s: s["writes"] > 0 and s["synced"] >= s["writes"])
        self.page.reload()
        status = self.status("the view selection screen again",
                             lambda s: s["scene"] == "0_ViewSelection" and s["firstFrameMs"] and s["buttons"])
        self.page.wait_frames(10)
        status = self.page.status()
        # A player who registered skips the profile panel: the name was kept.
        self.assertIsNone(self.control(status, "NameField"), "the profile panel came back: the save was lost")
        self.assertIsNotNone(self.control(status, "Normal"))

    def test_6_orientation_turns_the_head_in_gyro(self):
        self.turn_head(90, 0, 0)
        home = self.visit_with_view("Gyro")
        self.turn_head(90, 0, 1)  # the browser reports a sensor when its reading changes
        self.status("the gyroscope seen", lambda s: s["gyro"])
        self.page.wait_frames(3)
        before = self.page.status()["headEuler"]
        self.turn_head(90, 0, 40)
        after = self.status("the head turned", lambda s: angle_between(s["headEuler"], before) > 20)
        self.assertAlmostEqual(angle_between(after["headEuler"], before), 39, delta=5)
        self.assertEqual(home["scene"], "1_MainMenu")

    def test_7_vr_turns_the_head_and_draws_two_halves(self):
        self.turn_head(90, 0, 0)
        self.visit_with_view("VR")
        self.turn_head(90, 0, 1)
        self.status("the gyroscope seen", lambda s: s["gyro"])
        self.page.wait_frames(3)
        before = self.page.status()["headEuler"]
        self.turn_head(90, 0, 30)
        self.status("the head turned in VR", lambda s: angle_between(s["headEuler"], before) > 15)
        self.page.wait_frames(5)
        status = self.page.status()
        self.assertGreaterEqual(status["cameras"], 2)
        # Each half draws a whole view of its own: both hold a picture, and they are alike.
        left = self.page.canvas_pixels([[x / 20, y / 8] for x in range(2, 9) for y in range(2, 7)])
        right = self.page.canvas_pixels([[0.5 + x / 20, y / 8] for x in range(2, 9) for y in range(2, 7)])
        self.assertGreater(len({tuple(p[:3]) for p in left}), 3)
        self.assertGreater(len({tuple(p[:3]) for p in right}), 3)
        self.page.screenshot(os.path.join(self.folder, "vr.png"))

    def aim_head(self, bearing_of, close_enough, what, timeout=180):
        """Turns the head by the device orientation toward what bearing_of(status) names
        (degrees right of and above the aim, or None while there is nothing to aim at) until
        close_enough(status): the phone turned about the vertical by the bearing's right part
        and tipped back by its upward part, a step per couple of frames."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            status = self.page.status()
            if close_enough(status):
                return status
            bearing = bearing_of(status)
            if bearing is not None:
                right, up = bearing
                # Turning the phone left raises alpha; tipping its top back raises beta.
                self.alpha = (self.alpha - max(-30, min(30, right))) % 360
                self.beta = max(20, min(160, self.beta + max(-30, min(30, up))))
                self.turn_head(self.beta, 0, self.alpha)
            self.page.wait_frames(2)
        self.fail(f"{what}: not reached in {timeout} s; last status {self.page.status()}")

    def test_7b_vr_career_game_played_by_orientation(self):
        # The VR home menu of the last visit, the head at alpha 30. The gaze presses only a
        # button it moved onto once it was live (it sleeps for its first second, and a gaze
        # resting on a button then presses nothing): the head turns onto Career, and while the
        # gaze rests there without filling toward a press, it looks away and comes back.
        self.alpha, self.beta = 30, 90
        home = self.status("the VR home menu's gaze targets",
                           lambda s: s["scene"] == "1_MainMenu" and "Career" in s.get("gazeTargets", {}))
        self.assertEqual(home["cameras"], 2)
        in_game = lambda s: s["scene"] in GAME_SCENES  # noqa: E731
        for _ in range(3):
            aimed = self.aim_head(lambda s: s.get("gazeTargets", {}).get("Career"),
                                  lambda s: in_game(s) or s.get("gazed") == "Career", "the gaze on Career")
            if in_game(aimed) or aimed["dwelling"]:
                break
            self.beta = 50
            self.turn_head(self.beta, 0, self.alpha)
            self.status("the gaze off the menu", lambda s: s.get("gazed") is None)
        self.status("a career game started by the gaze, seen by both eyes",
                    lambda s: in_game(s) and "score" in s and s["cameras"] >= 2)

        # The camera follows the head: the phone turned 25 degrees turns the view as much.
        self.page.wait_frames(3)
        before = self.page.status()["cameraEuler"]
        self.alpha = (self.alpha + 25) % 360
        self.turn_head(self.beta, 0, self.alpha)
        turned = self.status("the game's camera turned by the head", lambda s: angle_between(s["cameraEuler"], before) > 12)
        self.assertAlmostEqual(angle_between(turned["cameraEuler"], before), 25, delta=5)

        # The head kept on the robots: the weapon fires on its own where the view rests, and hits.
        start = turned["score"]
        hit = self.aim_head(lambda s: s.get("enemy"), lambda s: s.get("score", 0) > start,
                            "a hit on a robot the head was turned to")
        self.assertGreater(hit["score"], start)

    def test_8_ar_shows_the_fake_camera_behind_the_scene(self):
        self.visit_with_view("AR")
        frames = self.page.evaluate("Module.zentaraPage.cameraFrames || 0")
        deadline = time.monotonic() + 60
        while time.monotonic() < deadline and frames < 5:
            self.page.wait_frames(5)
            frames = self.page.evaluate("Module.zentaraPage.cameraFrames || 0")
        self.assertGreaterEqual(frames, 5, "no pictures from the fake camera")
        self.page.screenshot(os.path.join(self.folder, "ar.png"))

    def test_91_share_falls_back_to_the_panel_and_copies_through_the_clipboard(self):
        self.visit_with_view("Normal")
        if self.page.evaluate("!!(navigator.share && navigator.canShare)"):
            self.skipTest("this browser has a share sheet of its own, which a headless run cannot close")
        self.tap_until("ShareButton", "the share panel", lambda s: self.control(s, "Copy text") is not None)
        self.tap_control("Copy text")
        self.page.wait_for("the text on the clipboard", lambda s: self.page.evaluate("Module.zentaraPage.copiedText || 0") > 0)
        copied = self.page.evaluate("navigator.clipboard.readText()")
        self.assertIn("GooglePlay: ", copied)
        self.tap_control("Copy image")
        self.page.wait_for("the picture on the clipboard",
                           lambda s: self.page.evaluate("Module.zentaraPage.copiedImages || 0") > 0)
        types = self.page.evaluate("navigator.clipboard.read().then(items => items.flatMap(i => i.types))")
        self.assertIn("image/png", types)
        self.tap_control("Close")
        self.status("the share panel closed", lambda s: self.control(s, "Copy text") is None)

    def test_92_a_screenshot_is_downloaded(self):
        self.page.key("s", "KeyS", 83)
        deadline = time.monotonic() + 60
        names = []
        while time.monotonic() < deadline and not names:
            names = [n for n in os.listdir(self.downloads) if n.endswith(".png")]
            time.sleep(0.1)
        self.assertEqual(names, [f"Screenshot_{WIDTH}x{HEIGHT}_1.png"])
        with open(os.path.join(self.downloads, names[0]), "rb") as picture:
            head = picture.read(24)
        self.assertEqual(head[:8], b"\x89PNG\r\n\x1a\n")
        self.assertEqual((int.from_bytes(head[16:20], "big"), int.from_bytes(head[20:24], "big")), (WIDTH, HEIGHT))


def main():
    global SITE, SERVER
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    SITE, SERVER = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    suite = unittest.defaultTestLoader.loadTestsFromTestCase(PlayerVisits)
    result = unittest.TextTestRunner(verbosity=2, failfast=True).run(suite)
    failed = len(result.failures) + len(result.errors)
    print(f"web: {max(0, result.testsRun - failed)} passed, {failed} failed")
    return 0 if failed == 0 and result.testsRun == suite.countTestCases() else 1


if __name__ == "__main__":
    sys.exit(main())
