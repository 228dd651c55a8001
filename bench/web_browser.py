# The web benchmarks' browser: one headless Chromium (Debian's, driven by
# Debian's Selenium, drawing WebGL through SwiftShader) with its DevTools
# protocol at hand, for the network's throttling and the profiler; the
# page's frames held until the benchmark steps them; and a picture's
# difference from another.
import base64
import io
import os
import shutil

from PIL import Image
from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.support.ui import WebDriverWait

# Chromium on a machine whose network reaches nothing: nothing fetched in
# the background, WebGL through SwiftShader whatever the GPU, as the web
# stage's tests run it.
CHROMIUM_FLAGS = [
    "--headless=new", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
    "--disable-background-networking", "--disable-component-update", "--disable-sync",
    "--disable-quic", "--no-first-run", "--disable-default-apps", "--window-size=640,480",
    "--force-device-scale-factor=1", "--disable-dev-shm-usage",
]

# The page's rAF taken into the benchmark's hands before the page's scripts
# run: step(n) runs n frames at once, back to back.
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


class Browser:
    def __init__(self, user_data_dir):
        options = webdriver.ChromeOptions()
        options.binary_location = shutil.which("chromium") or "/usr/bin/chromium"
        for flag in CHROMIUM_FLAGS + ["--user-data-dir=" + user_data_dir]:
            options.add_argument(flag)
        # Chromium refuses to start as root inside its sandbox.
        if os.geteuid() == 0:
            options.add_argument("--no-sandbox")
        driver_path = shutil.which("chromedriver") or "/usr/bin/chromedriver"
        self.driver = webdriver.Chrome(service=Service(driver_path), options=options)
        self.scripts = []

    def quit(self):
        self.driver.quit()

    def cdp(self, command, parameters=None):
        """A command of Chromium's DevTools protocol; returns its result."""
        return self.driver.execute_cdp_cmd(command, parameters or {})

    def open(self, address, before_page=()):
        """Loads the page afresh, with the given scripts run before its own."""
        for script in self.scripts:
            self.cdp("Page.removeScriptToEvaluateOnNewDocument", {"identifier": script})
        self.scripts = [self.cdp("Page.addScriptToEvaluateOnNewDocument",
                                 {"source": source})["identifier"] for source in before_page]
        self.driver.get(address)

    def wait_for(self, condition, timeout=20):
        return WebDriverWait(self.driver, timeout, poll_frequency=0.05).until(
            lambda driver: condition())

    def script(self, source, *args):
        return self.driver.execute_script(source, *args)

    def wait_for_loop(self):
        """Waits until the page's loop asks for its first frame."""
        self.wait_for(lambda: self.script("return window.heldFrames.waiting()") > 0)

    def frame(self, passes):
        """Runs passes + 1 frames and reads the last back in the same task,
        before the browser may clear the canvas."""
        data = self.script(
            "window.heldFrames.step(arguments[0]);"
            "return document.getElementById('canvas').toDataURL('image/png');", passes + 1)
        png = base64.b64decode(data.split(",", 1)[1])
        return Image.open(io.BytesIO(png)).convert("RGB")


def difference(picture, reference):
    """The mean difference per channel, out of 255, and the share of pixels
    with a channel more than 8 apart."""
    if picture.size != reference.size:
        return 255.0, 1.0
    a, b = picture.tobytes(), reference.tobytes()
    total = far = 0
    for i in range(0, len(a), 3):
        d = (abs(a[i] - b[i]), abs(a[i + 1] - b[i + 1]), abs(a[i + 2] - b[i + 2]))
        total += sum(d)
        far += max(d) > 8
    return total / len(a), far / (len(a) // 3)
