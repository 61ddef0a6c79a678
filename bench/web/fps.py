"""Frames per second of the web game in headless chromium (SwiftShader WebGL), in a career game
in the normal view and in the home scene in the normal, VR and AR views, at 640x360 and
1280x720, the time to the first frame, and the download size of the page (gzipped wasm + JS + data). Medians of REPEATS one-second windows.

Usage: bench/web/fps.py SITE_DIR SERVER_PROGRAM [REPEATS]   (scripts/web --build-only builds SITE_DIR)"""

import gzip
import os
import statistics
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "web"))
import browser_test  # noqa: E402

FRAMES_IN_A_SECOND = "new Promise(done => { let n = 0; const t0 = performance.now(); " \
    "const step = now => { ++n; if (now - t0 >= 1000) done(n * 1000 / (now - t0)); else requestAnimationFrame(step); }; " \
    "requestAnimationFrame(step); })"


def gzipped(site, names):
    total = 0
    for name in names:
        with open(os.path.join(site, name), "rb") as f:
            total += len(gzip.compress(f.read(), 9))
    return total


def main():
    if len(sys.argv) < 3:
        print(__doc__, file=sys.stderr)
        return 2
    browser_test.SITE, browser_test.SERVER = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    repeats = int(sys.argv[3]) if len(sys.argv) > 3 else 5
    size = gzipped(browser_test.SITE, ["zentara.wasm", "zentara.js", "zentara.data"])
    print(f"download: {size / 1e6:.2f} MB gzipped (wasm + js + data)")
    visits = browser_test.PlayerVisits("test_1_first_screen_draws")
    browser_test.PlayerVisits.setUpClass()
    try:
        visits.test_1_first_screen_draws()
        visits.test_2_typed_name_appears()
        visits.test_3_first_start_registers_and_a_game_is_reached_by_taps()
        page = visits.page
        # The normal view in the career game the visits reached, then every view in the home scene
        # (VR's menus are pressed by the gaze, which taps do not reach): the same 3D scene behind.
        for where, view in (("game", "Normal"), ("home", "Normal"), ("home", "VR"), ("home", "AR")):
            if where == "home":
                visits.visit_with_view(view)
            for width, height in ((640, 360), (1280, 720)):
                page.send("Emulation.setDeviceMetricsOverride", width=width, height=height, deviceScaleFactor=1, mobile=False)
                page.wait_for("the new size", lambda s: s["screen"] == [width, height])
                rates = [page.evaluate(FRAMES_IN_A_SECOND) for _ in range(repeats)]
                print(f"{view:6} {where} {width}x{height}: {statistics.median(rates):5.1f} fps (median of {repeats})")
    finally:
        browser_test.PlayerVisits.tearDownClass()
    return 0


if __name__ == "__main__":
    sys.exit(main())
