# The page's benchmarks in Chromium (headless, SwiftShader's WebGL, as the
# web stage runs it): the time from the navigation to the first frame drawn,
# and a frame's cost, each for the program's page and for the floor page,
# built the same way, that only clears and swaps; and the download's size.
# Loads and runs alternate between the two pages, so that whatever else
# loads the machine falls on both alike. Prints a Markdown table.
#
# Usage: web_bench.py PAGE_FOLDER FLOOR_FOLDER WORK_FOLDER [REPETITIONS]
import gzip
import os
import statistics
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "web"))
from browser import HOLD_FRAMES, Browser, PageServer  # noqa: E402

# The end of the loop's first pass, its drawing finished: the page's rAF
# wrapped so that the first callback's end is noted.
FIRST_FRAME = """
(() => {
  const request = window.requestAnimationFrame.bind(window);
  window.firstFrameAt = null;
  window.requestAnimationFrame = (callback) => request((time) => {
    callback(time);
    if (window.firstFrameAt === null) {
      Module.ctx.finish();
      window.firstFrameAt = performance.now();
    }
  });
})();
"""

FRAMES_PER_RUN = 200


def first_frame(browser, address):
    # From a blank page, so that the time from the navigation holds no
    # unloading of the page before.
    browser.open("about:blank")
    browser.open(address, [FIRST_FRAME])
    return browser.wait_for(lambda: browser.script("return window.firstFrameAt"))


def frame_cost(browser, address):
    browser.open(address, [HOLD_FRAMES])
    browser.wait_for_loop()
    browser.script("window.heldFrames.step(20); Module.ctx.finish();")
    return browser.script(
        "const start = performance.now();"
        "window.heldFrames.step(arguments[0]); Module.ctx.finish();"
        "return (performance.now() - start) / arguments[0];", FRAMES_PER_RUN)


def quartiles(values):
    q = statistics.quantiles(values, n=4)
    return statistics.median(values), q[0], q[2]


def shown(values, unit):
    median, low, high = quartiles(values)
    return "%.3g %s (%.3g–%.3g)" % (median, unit, low, high)


def size(folder, name):
    with open(os.path.join(folder, name), "rb") as file:
        data = file.read()
    return len(data), len(gzip.compress(data, 9))


def main():
    page, floor, work = sys.argv[1:4]
    repetitions = int(sys.argv[4]) if len(sys.argv) > 4 else 15
    server = PageServer(page, os.path.join(work, "sites"))
    sites = {"program": server.site("program"), "floor": server.site("floor", page_folder=floor)}
    browser = Browser(tempfile.mkdtemp(dir=work, prefix="chromium-"))
    times = {name: {"first": [], "frame": []} for name in sites}
    try:
        for _ in range(repetitions):
            for name, address in sites.items():
                times[name]["first"].append(first_frame(browser, address))
                times[name]["frame"].append(frame_cost(browser, address))
    finally:
        browser.quit()
        server.stop()

    print("| page | first frame | a frame | first frame ÷ floor's | a frame ÷ floor's |")
    print("|---|---:|---:|---:|---:|")
    for name, label in (("floor", "floor: clear and swap"), ("program", "texture-mapping")):
        row = times[name]
        first = statistics.median(row["first"]) / statistics.median(times["floor"]["first"])
        frame = statistics.median(row["frame"]) / statistics.median(times["floor"]["frame"])
        print("| %s | %s | %s | %.2f | %.2f |" % (label, shown(row["first"], "ms"),
                                                  shown([1000 * t for t in row["frame"]], "µs"),
                                                  first, frame))
    print()
    print("| file | bytes | gzipped |")
    print("|---|---:|---:|")
    total = [0, 0]
    for name in ("texture-mapping.js", "texture-mapping.wasm", "index.html", "page.js",
                 "page.css", "vemi.bmp"):
        raw, packed = size(page, name)
        total[0] += raw
        total[1] += packed
        print("| `%s` | %d | %d |" % (name, raw, packed))
    print("| all | %d | %d |" % tuple(total))


if __name__ == "__main__":
    main()
