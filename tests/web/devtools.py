"""A small DevTools-protocol driver for the web game's tests: starts Debian's chromium headless
(SwiftShader WebGL, the fake camera, autoplay allowed), opens a page, evaluates script in it,
sends touches, keys and sensor overrides, and waits on what the page reports."""

import base64
import json
import math
import os
import shutil
import socket
import subprocess
import tempfile
import time
import urllib.request

import websocket

CHROMIUM_FLAGS = [
    "--headless=new", "--use-gl=angle", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
    "--use-fake-device-for-media-stream", "--use-fake-ui-for-media-stream",
    "--autoplay-policy=no-user-gesture-required",
    "--no-first-run", "--no-default-browser-check", "--disable-background-networking",
    "--disable-component-update", "--disable-sync", "--disable-quic", "--mute-audio",
    "--disable-background-timer-throttling", "--disable-renderer-backgrounding",
    "--disable-backgrounding-occluded-windows",
]


def find_chromium():
    for name in (os.environ.get("ZENTARA_CHROMIUM"), "chromium", "chromium-browser", "google-chrome"):
        if name and shutil.which(name):
            return shutil.which(name)
    raise RuntimeError("no chromium on PATH (apt-get install chromium, or set ZENTARA_CHROMIUM)")


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class Timeout(AssertionError):
    pass


class Browser:
    """One headless chromium with a profile of its own, removed on close."""

    def __init__(self, width=1280, height=720):
        self.profile = tempfile.mkdtemp(prefix="zentara-chromium-")
        self.port = free_port()
        flags = CHROMIUM_FLAGS + [f"--remote-debugging-port={self.port}", f"--user-data-dir={self.profile}",
                                  f"--window-size={width},{height}"]
        # Chromium will not start as root with its sandbox; players never run it as root.
        if hasattr(os, "geteuid") and os.geteuid() == 0:
            flags.append("--no-sandbox")
        self.process = subprocess.Popen([find_chromium()] + flags + ["about:blank"], stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL)
        self.version = self._wait_for_endpoint()

    def _wait_for_endpoint(self):
        for _ in range(600):
            if self.process.poll() is not None:
                raise RuntimeError("chromium exited at start")
            try:
                with urllib.request.urlopen(f"http://127.0.0.1:{self.port}/json/version", timeout=2) as reply:
                    return json.load(reply)
            except OSError:
                time.sleep(0.1)
        raise RuntimeError("chromium's DevTools endpoint did not come up")

    def page(self):
        with urllib.request.urlopen(f"http://127.0.0.1:{self.port}/json/list", timeout=5) as reply:
            targets = [t for t in json.load(reply) if t["type"] == "page"]
        return Page(targets[0]["webSocketDebuggerUrl"])

    def close(self):
        self.process.terminate()
        try:
            self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        shutil.rmtree(self.profile, ignore_errors=True)


class Page:
    def __init__(self, url):
        self.ws = websocket.create_connection(url, timeout=120, suppress_origin=True)
        self.next_id = 0
        self.console = []
        self.send("Runtime.enable")
        self.send("Page.enable")

    def send(self, method, **params):
        self.next_id += 1
        self.ws.send(json.dumps({"id": self.next_id, "method": method, "params": params}))
        while True:
            message = json.loads(self.ws.recv())
            if message.get("method") == "Runtime.consoleAPICalled":
                self.console.append(" ".join(str(a.get("value", a.get("description", ""))) for a in message["params"]["args"]))
            if message.get("method") == "Runtime.exceptionThrown":
                self.console.append("exception: " + json.dumps(message["params"]["exceptionDetails"])[:500])
            if message.get("id") == self.next_id:
                if "error" in message:
                    raise RuntimeError(f"{method}: {message['error']}")
                return message.get("result", {})

    def evaluate(self, expression):
        result = self.send("Runtime.evaluate", expression=expression, returnByValue=True, awaitPromise=True)
        if "exceptionDetails" in result:
            raise RuntimeError(f"{expression}: {result['exceptionDetails']}")
        return result["result"].get("value")

    def status(self):
        return self.evaluate("typeof Module !== 'undefined' && Module.zentaraStatus ? Module.zentaraStatus() : {loading: true}")

    def wait_for(self, what, predicate, timeout=120):
        """Polls the page's status until predicate(status) holds. The time-out only ends a hung
        run; nothing waits on it to pass."""
        deadline = time.monotonic() + timeout
        status = None
        while time.monotonic() < deadline:
            status = self.status()
            if status and not status.get("loading") and predicate(status):
                return status
            time.sleep(0.05)
        shot = os.path.join(tempfile.gettempdir(), "zentara-web-timeout.png")
        try:
            self.screenshot(shot)
        except Exception:  # noqa: BLE001 - the time-out is the news, the picture only helps
            shot = "none"
        usable = [b["name"] for b in (status or {}).get("buttons", []) if b.get("usable")] if isinstance(status, dict) else []
        raise Timeout(f"waiting for {what} (screenshot {shot}); usable {usable}; last status {json.dumps(status)[:600]}; console {self.console[-10:]}")

    def navigate(self, url):
        self.send("Page.navigate", url=url)

    def reload(self):
        self.send("Page.reload", ignoreCache=True)

    def screenshot(self, path):
        data = self.send("Page.captureScreenshot", format="png")["data"]
        with open(path, "wb") as out:
            out.write(base64.b64decode(data))

    def canvas_pixels(self, points):
        """RGBA of the drawn canvas at (x, y) fractions of its size (the drawing buffer is kept)."""
        return self.evaluate("""(() => {
            const c = document.getElementById('canvas');
            const copy = document.createElement('canvas'); copy.width = c.width; copy.height = c.height;
            const g = copy.getContext('2d'); g.drawImage(c, 0, 0);
            return %s.map(([x, y]) => Array.from(g.getImageData(Math.floor(x * (c.width - 1)), Math.floor(y * (c.height - 1)), 1, 1).data));
        })()""" % json.dumps(points))

    def canvas_box(self):
        return self.evaluate("(() => { const r = document.getElementById('canvas').getBoundingClientRect();"
                             " return [r.left, r.top, r.width, r.height]; })()")

    def tap(self, x, y):
        """A finger down and up at CSS pixel (x, y)."""
        self.send("Input.dispatchTouchEvent", type="touchStart", touchPoints=[{"x": x, "y": y, "id": 1}])
        self.send("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])

    def drag(self, x0, y0, x1, y1, steps=10):
        self.send("Input.dispatchTouchEvent", type="touchStart", touchPoints=[{"x": x0, "y": y0, "id": 1}])
        for i in range(1, steps + 1):
            x = x0 + (x1 - x0) * i / steps
            y = y0 + (y1 - y0) * i / steps
            self.send("Input.dispatchTouchEvent", type="touchMove", touchPoints=[{"x": x, "y": y, "id": 1}])
            self.wait_frames(1)
        self.send("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])

    def wait_frames(self, count):
        """Waits until the page has drawn `count` more frames."""
        self.evaluate("new Promise(done => { let n = %d; const step = () => --n <= 0 ? done(true) : requestAnimationFrame(step); requestAnimationFrame(step); })" % count)

    def type_text(self, text):
        for ch in text:
            self.send("Input.dispatchKeyEvent", type="keyDown", text=ch, key=ch, unmodifiedText=ch)
            self.send("Input.dispatchKeyEvent", type="keyUp", key=ch)

    def key(self, key, code, keycode):
        self.send("Input.dispatchKeyEvent", type="rawKeyDown", key=key, code=code, windowsVirtualKeyCode=keycode)
        self.send("Input.dispatchKeyEvent", type="keyUp", key=key, code=code, windowsVirtualKeyCode=keycode)

    def enable_orientation_sensor(self):
        """Overrides the orientation sensors behind deviceorientation (before the page loads)."""
        for sensor in ("relative-orientation", "absolute-orientation"):
            self.send("Emulation.setSensorOverrideEnabled", enabled=True, type=sensor)

    def set_orientation(self, alpha, beta, gamma):
        """The device turned by alpha, beta, gamma degrees (W3C: Z, then X', then Y'')."""
        def axis(degrees, x, y, z):
            half = math.radians(degrees) / 2
            return (x * math.sin(half), y * math.sin(half), z * math.sin(half), math.cos(half))

        def product(a, b):
            ax, ay, az, aw = a
            bx, by, bz, bw = b
            return (aw * bx + ax * bw + ay * bz - az * by, aw * by - ax * bz + ay * bw + az * bx,
                    aw * bz + ax * by - ay * bx + az * bw, aw * bw - ax * bx - ay * by - az * bz)

        q = product(product(axis(alpha, 0, 0, 1), axis(beta, 1, 0, 0)), axis(gamma, 0, 1, 0))
        for sensor in ("relative-orientation", "absolute-orientation"):
            self.send("Emulation.setSensorOverrideReadings", type=sensor,
                      reading={"quaternion": {"x": q[0], "y": q[1], "z": q[2], "w": q[3]}})
