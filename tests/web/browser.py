# The machinery of the page's tests: the page's folders served on 127.0.0.1,
# one headless Chromium (Debian's, driven by Debian's Selenium, drawing WebGL
# through SwiftShader), the page's frames held until a test steps them, and
# input as a person gives it: clicks that leave the pointer still, pointer
# actions for a drag, a finger's tap through Chromium's touch events.
import base64
import functools
import http.server
import io
import os
import shutil
import threading

from PIL import Image
from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.support.ui import WebDriverWait

# Chromium on a machine whose network reaches nothing: nothing fetched in
# the background, WebGL through SwiftShader whatever the GPU.
CHROMIUM_FLAGS = [
    "--headless=new", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
    "--disable-background-networking", "--disable-component-update", "--disable-sync",
    "--disable-quic", "--no-first-run", "--disable-default-apps", "--window-size=640,480",
    "--force-device-scale-factor=1",
    # A fresh Debian root has no /dev/shm of any size.
    "--disable-dev-shm-usage",
]

# The page's rAF taken into the test's hands before the page's scripts run,
# as hold-frame does on X: step(n) runs n frames at once, so that the pose
# drawn is the one n loop passes give, however fast the machine is.
HOLD_FRAMES = """
(() => {
  let due = [];
  window.requestAnimationFrame = (callback) => due.push(callback);
  window.heldFrames = {
    waiting: () => due.length,
    step: (count) => {
      for (let i = 0; i < count; ++i) {
        const now = due;
        due = [];
        now.forEach((callback) => callback(performance.now()));
      }
    },
  };
})();
"""

# A browser with no WebGL: the context the page asks for does not come.
NO_WEBGL = """
(() => {
  const getContext = HTMLCanvasElement.prototype.getContext;
  HTMLCanvasElement.prototype.getContext = function(kind, ...rest) {
    return /webgl/.test(kind) ? null : getContext.call(this, kind, ...rest);
  };
})();
"""


class _QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


class PageServer:
    """Serves a folder of sites, each a copy of the page's folder with its
    own vemi.bmp (or none), at http://127.0.0.1:<port>/<site>/."""

    def __init__(self, page_folder, root):
        self.page_folder = page_folder
        self.root = root
        os.makedirs(root, exist_ok=True)
        handler = functools.partial(_QuietHandler, directory=root)
        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        threading.Thread(target=self.server.serve_forever, daemon=True).start()

    def site(self, name, bitmap=b"keep", page_folder=None):
        """A copy of the page (or of another page's folder) named name, with
        the page's own bitmap, the bytes given, or (None) no bitmap at all;
        returns its address."""
        folder = os.path.join(self.root, name)
        shutil.rmtree(folder, ignore_errors=True)
        shutil.copytree(page_folder or self.page_folder, folder)
        target = os.path.join(folder, "vemi.bmp")
        if bitmap is None:
            os.remove(target)
        elif bitmap != b"keep":
            with open(target, "wb") as out:
                out.write(bitmap)
        return "http://127.0.0.1:%d/%s/index.html" % (self.server.server_port, name)

    def stop(self):
        self.server.shutdown()
        self.server.server_close()


class Browser:
    def __init__(self, user_data_dir):
        options = webdriver.ChromeOptions()
        options.binary_location = shutil.which("chromium") or "/usr/bin/chromium"
        for flag in CHROMIUM_FLAGS + ["--user-data-dir=" + user_data_dir]:
            options.add_argument(flag)
        # Chromium refuses to start as root inside its sandbox; a user's
        # browser keeps it.
        if hasattr(os, "geteuid") and os.geteuid() == 0:
            options.add_argument("--no-sandbox")
        driver_path = shutil.which("chromedriver") or "/usr/bin/chromedriver"
        self.driver = webdriver.Chrome(service=Service(driver_path), options=options)
        self.scripts = []

    def quit(self):
        self.driver.quit()

    def open(self, address, before_page=()):
        """Loads the page afresh, with the given scripts run before its own."""
        for script in self.scripts:
            self.driver.execute_cdp_cmd("Page.removeScriptToEvaluateOnNewDocument",
                                        {"identifier": script})
        self.scripts = [
            self.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument",
                                        {"source": source})["identifier"]
            for source in before_page
        ]
        self.driver.get(address)

    def wait_for(self, condition, timeout=20):
        return WebDriverWait(self.driver, timeout, poll_frequency=0.05).until(
            lambda driver: condition())

    def script(self, source, *args):
        return self.driver.execute_script(source, *args)

    def element(self, selector):
        return self.driver.find_element(By.CSS_SELECTOR, selector)

    def elements(self, selector):
        return self.driver.find_elements(By.CSS_SELECTOR, selector)

    def status(self):
        return self.element("#status").text

    def wait_for_loop(self):
        """Waits until the program's loop asks for its first frame."""
        self.wait_for(lambda: self.script("return window.heldFrames.waiting()") > 0)

    def frame(self, passes):
        """Runs frames until the last one drawn shows the pose after passes
        idle passes (a pass draws, then idles), and reads that frame back in
        the same task, before the browser may clear the canvas."""
        data = self.script(
            "window.heldFrames.step(arguments[0]);"
            "return document.getElementById('canvas').toDataURL('image/png');", passes + 1)
        png = base64.b64decode(data.split(",", 1)[1])
        return Image.open(io.BytesIO(png)).convert("RGB")

    def canvas_point(self, dx=0, dy=0):
        """A point of the canvas in the page, dx and dy from its centre."""
        box = self.script("const r = document.getElementById('canvas').getBoundingClientRect();"
                          "return [r.left + r.width / 2, r.top + r.height / 2];")
        return box[0] + dx, box[1] + dy

    def centre_of(self, element):
        box = self.script("const r = arguments[0].getBoundingClientRect();"
                          "return [r.left + r.width / 2, r.top + r.height / 2];", element)
        return box[0], box[1]

    def pointer_actions(self):
        """A chain of pointer actions, performed together."""
        actions = ActionChains(self.driver, duration=0)
        return actions, actions.w3c_actions.pointer_action

    def click_at(self, x, y):
        """Moves the pointer there, then presses and releases it unmoved."""
        actions, pointer = self.pointer_actions()
        pointer.move_to_location(int(x), int(y))
        pointer.pointer_down()
        pointer.pointer_up()
        actions.perform()

    def tap(self, x, y):
        """A finger's tap, as a phone's screen reports it."""
        point = [{"x": x, "y": y, "id": 1}]
        self.driver.execute_cdp_cmd("Input.dispatchTouchEvent",
                                    {"type": "touchStart", "touchPoints": point})
        self.driver.execute_cdp_cmd("Input.dispatchTouchEvent",
                                    {"type": "touchEnd", "touchPoints": []})

    def press_key(self, key):
        ActionChains(self.driver).send_keys(key).perform()


def difference(page, reference):
    """The mean difference per channel, out of 255, and the share of pixels
    with a channel more than 8 apart."""
    if page.size != reference.size:
        return 255.0, 1.0
    a = page.tobytes()
    b = reference.convert("RGB").tobytes()
    total = 0
    far = 0
    for i in range(0, len(a), 3):
        d = (abs(a[i] - b[i]), abs(a[i + 1] - b[i + 1]), abs(a[i + 2] - b[i + 2]))
        total += d[0] + d[1] + d[2]
        if max(d) > 8:
            far += 1
    return total / len(a), far / (len(a) // 3)
