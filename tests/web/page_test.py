# The page in a real Chromium: its frames against the frame renderer's at
# the same pose, its menu by mouse and by finger, its ends and their exit
# codes, and what it says when it cannot start.
#
# Usage: page_test.py PAGE_FOLDER RENDER_FRAMES WORK_FOLDER [unittest options]
import os
import struct
import subprocess
import sys
import tempfile
import unittest

from PIL import Image
from selenium.webdriver.common.keys import Keys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser import HOLD_FRAMES, NO_WEBGL, Browser, PageServer, difference  # noqa: E402

PAGE_FOLDER = RENDER_FRAMES = WORK = None
browser = server = None
references = {}

# SwiftShader and Mesa's llvmpipe place the edges of the faces and of the
# image's marks a little differently, and round texture filtering each its
# own way; the rest of the frame agrees to within a level. Measured on the
# lit pose: a mean of 0.07 per channel, 0.16 % of pixels more than 8 apart,
# all on edges. A face drawn from the wrong vertices, a light left on or a
# pose one pass off is tens of levels and percent away.
MEAN_TOLERANCE = 0.5
FAR_PIXELS_TOLERANCE = 0.01

ENDED = "The program ended with exit code %d."


def setUpModule():
    global browser, server
    frames = os.path.join(WORK, "frames")
    os.makedirs(frames, exist_ok=True)
    subprocess.run([RENDER_FRAMES, "spin", frames, "1", "1"], check=True)
    subprocess.run([RENDER_FRAMES, "lighting", frames], check=True)
    for name in ("frame-000", "lit", "unlit"):
        references[name] = os.path.join(frames, name + ".png")
    server = PageServer(PAGE_FOLDER, os.path.join(WORK, "sites"))
    browser = Browser(tempfile.mkdtemp(dir=WORK, prefix="chromium-"))


def tearDownModule():
    browser.quit()
    server.stop()


def bitmap(width, height):
    """A 24-bit bottom-up BMP of mid grey, width x height."""
    stride = (width * 3 + 3) // 4 * 4
    pixels = bytes([128]) * (stride * height)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    header = struct.pack("<2sIHHI", b"BM", 14 + len(info) + len(pixels), 0, 0, 14 + len(info))
    return header + info + pixels


class RunningPage(unittest.TestCase):
    """The page as it starts, with its frames held."""

    def setUp(self):
        browser.open(server.site("page"), [HOLD_FRAMES])
        browser.wait_for_loop()

    def menu_entries(self):
        return [entry.text for entry in browser.elements(".glut-menu-entry")]

    def entry(self, label):
        for element in browser.elements(".glut-menu-entry"):
            if element.text == label:
                return element
        self.fail('no entry "%s" in the menu' % label)

    def expect_frame(self, passes, reference):
        mean, far = difference(browser.frame(passes), Image.open(references[reference]))
        # The figures docs/platforms.md quotes.
        print("  %s after %d passes: mean difference %.3f, %.2f %% of pixels more than 8 apart"
              % (reference, passes, mean, 100 * far), file=sys.stderr)
        self.assertLess(mean, MEAN_TOLERANCE, "mean difference from %s" % reference)
        self.assertLess(far, FAR_PIXELS_TOLERANCE, "pixels far from %s" % reference)

    def expect_end(self, code):
        browser.wait_for(lambda: browser.status() == ENDED % code)
        self.assertFalse(browser.element("#canvas").is_displayed())

    # How a person chooses an entry: the menu opened at the pointer, the
    # entry chosen, and the menu gone after.
    WAYS = {
        "press, drag and release": lambda self, label: self.drag_to(label),
        "click, then click the entry": lambda self, label: self.click_then_click(label),
        "tap, then tap the entry": lambda self, label: self.tap_then_tap(label),
    }

    def drag_to(self, label):
        start = browser.canvas_point(-60, -60)
        # The menu opens at the press, so where its entries lie is known
        # only once it is open: the drag is a press, a look, and the rest.
        actions, pointer = browser.pointer_actions()
        pointer.move_to_location(int(start[0]), int(start[1]))
        pointer.pointer_down()
        actions.perform()
        end = browser.centre_of(self.entry(label))
        actions, pointer = browser.pointer_actions()
        pointer.move_to_location(int((start[0] + end[0]) / 2), int((start[1] + end[1]) / 2))
        pointer.move_to_location(int(end[0]), int(end[1]))
        pointer.pointer_up()
        actions.perform()

    def click_then_click(self, label):
        browser.click_at(*browser.canvas_point(-60, -60))
        browser.click_at(*browser.centre_of(self.entry(label)))

    def tap_then_tap(self, label):
        browser.tap(*browser.canvas_point(-60, -60))
        browser.tap(*browser.centre_of(self.entry(label)))

    def test_frames_match_the_frame_renderers(self):
        # (toggles of lighting before the first frame, idle passes, the
        # frame renderer's picture of that pose)
        cases = [
            (0, 0, "frame-000"),
            (0, 15, "lit"),
            (1, 15, "unlit"),
            (2, 15, "lit"),
        ]
        for toggles, passes, reference in cases:
            with self.subTest(toggles=toggles, passes=passes):
                self.setUp()
                for _ in range(toggles):
                    self.drag_to("Toggle Lighting")
                self.expect_frame(passes, reference)

    def test_a_still_click_or_a_tap_shows_both_entries(self):
        opens = {
            "click with the pointer left still": lambda at: browser.click_at(*at),
            "a finger's tap": lambda at: browser.tap(*at),
        }
        for name, open_menu in opens.items():
            with self.subTest(name):
                self.setUp()
                open_menu(browser.canvas_point(-60, -60))
                self.assertEqual(self.menu_entries(), ["Toggle Lighting", "Quit"])
                for element in browser.elements(".glut-menu-entry"):
                    self.assertTrue(element.is_displayed())

    def test_each_way_of_choosing_toggles_lighting(self):
        for name, choose in self.WAYS.items():
            with self.subTest(name):
                self.setUp()
                choose(self, "Toggle Lighting")
                self.assertEqual(self.menu_entries(), [])
                self.expect_frame(15, "unlit")

    def test_each_way_of_choosing_quits_with_zero(self):
        for name, choose in self.WAYS.items():
            with self.subTest(name):
                self.setUp()
                choose(self, "Quit")
                self.expect_end(0)

    def test_dismissing_the_menu_calls_nothing(self):
        dismissals = {
            "a press off the menu": lambda: browser.click_at(*browser.canvas_point(120, 120)),
            "Esc": lambda: browser.press_key(Keys.ESCAPE),
            "a finger's tap off the menu": lambda: browser.tap(*browser.canvas_point(120, 120)),
        }
        for name, dismiss in dismissals.items():
            with self.subTest(name):
                self.setUp()
                browser.click_at(*browser.canvas_point(-60, -60))
                dismiss()
                self.assertEqual(self.menu_entries(), [])
                self.assertEqual(browser.status(), "")
                self.expect_frame(15, "lit")

    def test_the_menu_holds_the_cube_still(self):
        browser.click_at(*browser.canvas_point(-60, -60))
        browser.script("window.heldFrames.step(30)")
        browser.press_key(Keys.ESCAPE)
        self.expect_frame(15, "lit")

    def test_up_quits_with_zero_other_keys_do_nothing_and_a_reload_starts_again(self):
        for key in (Keys.ARROW_LEFT, Keys.ARROW_DOWN, Keys.F1, "a", Keys.ENTER):
            browser.press_key(key)
        self.assertEqual(browser.status(), "")
        browser.press_key(Keys.ARROW_UP)
        self.expect_end(0)
        # A reload starts the program again.
        browser.driver.refresh()
        browser.wait_for_loop()
        self.assertEqual(browser.status(), "")
        self.assertTrue(browser.element("#canvas").is_displayed())


class FailingStart(unittest.TestCase):
    """Pages that cannot start as they should, and what each says."""

    def boxes_then_end(self, bitmap_bytes, boxes, code):
        browser.open(server.site("failing", bitmap_bytes))
        for text in boxes:
            box = browser.wait_for(lambda: browser.script(
                "const box = document.getElementById('error-box');"
                "return box.open ? box : null;"))
            self.assertEqual(box.find_element("css selector", ".caption").text, "Error")
            self.assertEqual(box.find_element("css selector", "#error-text").text, text)
            # The program waits on the box: nothing more happens until OK.
            self.assertEqual(browser.status(), "")
            box.find_element("css selector", "button").click()
            browser.wait_for(lambda: not browser.script(
                "return document.getElementById('error-box').open") or browser.script(
                "return document.getElementById('error-text').textContent") != text)
        browser.wait_for(lambda: browser.status() == ENDED % code)

    def test_bad_bitmaps_show_their_boxes_in_order_then_end_with_one(self):
        too_wide = 2 * browser_max_texture_size()
        # (the file beside the page, the boxes in order)
        cases = [
            ("missing", None, ["Can't Find Bitmap", "Error loading textures"]),
            ("not a bitmap", b"GIF89a" + bytes(64), ["Incorrect texture type",
                                                     "Error loading textures"]),
            ("wider than GL takes", bitmap(too_wide, 1), ["Error loading textures"]),
        ]
        for name, bitmap_bytes, boxes in cases:
            with self.subTest(name):
                self.boxes_then_end(bitmap_bytes, boxes, 1)

    def test_a_replaced_bitmap_is_the_one_read(self):
        # A 64 x 64 grey image: the lit frame is then nothing like the
        # program's own image's.
        browser.open(server.site("replaced", bitmap(64, 64)), [HOLD_FRAMES])
        browser.wait_for_loop()
        mean, _ = difference(browser.frame(15), Image.open(references["lit"]))
        self.assertGreater(mean, 10)

    def test_pages_that_cannot_run_say_why(self):
        page_file = "file://" + os.path.join(os.path.abspath(PAGE_FOLDER), "index.html")
        # (where the page is opened, scripts run before it, what it says)
        cases = [
            ("opened from disk", page_file, [], "scripts/web"),
            ("no WebGL", server.site("page"), [NO_WEBGL], "no WebGL"),
        ]
        for name, address, before, words in cases:
            with self.subTest(name):
                browser.open(address, before)
                browser.wait_for(lambda: browser.status() != "")
                self.assertIn(words, browser.status())
                self.assertNotIn("Can't Find Bitmap", browser.status())
                self.assertFalse(browser.element("#canvas").is_displayed())


def browser_max_texture_size():
    browser.open("about:blank")
    return browser.script("return document.createElement('canvas').getContext('webgl')"
                          ".getParameter(WebGLRenderingContext.MAX_TEXTURE_SIZE);")


if __name__ == "__main__":
    PAGE_FOLDER, RENDER_FRAMES, WORK = sys.argv[1:4]
    unittest.main(argv=[sys.argv[0]] + sys.argv[4:], verbosity=2)
