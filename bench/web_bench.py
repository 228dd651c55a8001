# The page's benchmarks in Chromium (headless, SwiftShader's WebGL, as the
# web stage runs it). Beside the program's page, two floors: the
# clear-and-swap page, built as the program's is, for the time from the
# navigation to the first frame; and the minimal loop, the same lit,
# textured strips in plain WebGL, for a frame's cost, whose picture must be
# the program's. Loads and runs alternate between the pages, so that
# whatever else loads the machine falls on all alike. Chromium's sampling
# profiler says where the program's calls spend a frame. Then the first
# frame over a throttled link, with nothing cached, from two servers:
# Python's plain http.server and scripts/web's. Last, the download's size.
# Prints Markdown tables; with --into FILE, also puts them between FILE's
# markers.
#
# Usage: web_bench.py PAGE CLEAR_AND_SWAP MINIMAL_LOOP WORK REPETITIONS [--into FILE]
import collections
import datetime
import os
import re
import statistics
import subprocess
import sys
import tempfile

from web_browser import HOLD_FRAMES, Browser, difference

SERVE_PAGE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tools", "web",
                          "serve_page.py")
START_MARK = "<!-- tables written by scripts/web-bench -->"
END_MARK = "<!-- end of tables -->"

# Waits until everything drawn so far is drawn, on either page's context
# (the runtime's and the minimal loop's are both the canvas's "webgl" one):
# reading a pixel back waits for the GPU, where Chromium's finish() only
# flushes.
DRAWN = ("((gl) => gl.readPixels(0, 0, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, new Uint8Array(4)))"
         "(document.getElementById('canvas').getContext('webgl'))")

# The end of the loop's first pass, its drawing finished: the page's rAF
# wrapped so that the first callback's end is noted.
FIRST_FRAME = """
(() => {
  const request = window.requestAnimationFrame.bind(window);
  window.firstFrameAt = null;
  window.requestAnimationFrame = (callback) => request((time) => {
    callback(time);
    if (window.firstFrameAt === null) {
      %s;
      window.firstFrameAt = performance.now();
    }
  });
})();
""" % DRAWN

FRAMES_PER_RUN = 200
# The minimal loop's pose, 30 degrees about x and 45 about y, is the
# program's after this many idle passes.
POSE_PASSES = 15
# As the page tests hold the program's frames to the frame renderer's.
MEAN_TOLERANCE = 0.5
FAR_PIXELS_TOLERANCE = 0.01

# A slow mobile link: 1.6 Mbit/s down, 750 kbit/s up, 150 ms round trips.
THROTTLED = {"offline": False, "latency": 150, "downloadThroughput": 1.6e6 / 8,
             "uploadThroughput": 750e3 / 8}
THROTTLED_TEXT = "1.6 Mbit/s down, 750 kbit/s up, 150 ms round trips"


def first_frame(browser, address):
    # From a blank page, so that the time from the navigation holds no
    # unloading of the page before.
    browser.open("about:blank")
    browser.open(address, [FIRST_FRAME])
    return browser.wait_for(lambda: browser.script("return window.firstFrameAt"), timeout=60)


def frame_cost(browser, address):
    browser.open(address, [HOLD_FRAMES])
    browser.wait_for_loop()
    browser.script("window.heldFrames.step(20); %s;" % DRAWN)
    # The calls' own time on the page's thread, then the time until the
    # frames are drawn; each the mean a frame, in ms.
    return browser.script(
        "const start = performance.now();"
        "window.heldFrames.step(arguments[0]);"
        "const called = performance.now(); %s;"
        "return [(called - start) / arguments[0],"
        "        (performance.now() - start) / arguments[0]];" % DRAWN, FRAMES_PER_RUN)


def calls_profile(browser, address, frames=3000, shown=5):
    """Where the page's own calls spend a frame: Chromium's sampling
    profiler over held frames, the functions with the most samples, each
    with its share of them."""
    browser.open(address, [HOLD_FRAMES])
    browser.wait_for_loop()
    browser.script("window.heldFrames.step(50)")
    browser.cdp("Profiler.enable")
    browser.cdp("Profiler.setSamplingInterval", {"interval": 50})
    browser.cdp("Profiler.start")
    browser.script("window.heldFrames.step(arguments[0])", frames)
    profile = browser.cdp("Profiler.stop")["profile"]
    browser.cdp("Profiler.disable")
    samples = collections.Counter()
    for node in profile["nodes"]:
        name = node["callFrame"]["functionName"] or "(anonymous)"
        # The thread waiting, between the script's tasks, is no call's.
        if name != "(idle)":
            samples[name] += node.get("hitCount", 0)
    total = sum(samples.values())
    return [(name, count / total) for name, count in samples.most_common(shown)]


def check_same_picture(browser, program, minimal):
    """Stops the benchmark unless the minimal loop draws the program's
    frame at its pose: else the floor would not be the same work."""
    frames = []
    for address in (program, minimal):
        browser.open(address, [HOLD_FRAMES])
        browser.wait_for_loop()
        frames.append(browser.frame(POSE_PASSES))
    mean, far = difference(frames[1], frames[0])
    if mean >= MEAN_TOLERANCE or far >= FAR_PIXELS_TOLERANCE:
        sys.exit("the minimal loop's picture is not the program's: mean difference %.3f, "
                 "%.2f %% of pixels more than 8 apart" % (mean, 100 * far))
    return mean, far


class Served:
    """A server of a folder, started as a process: Python's http.server
    (HTTP/1.0, no compression, as any folder can be served) or scripts/web's."""

    def __init__(self, folder, kind):
        command = {"plain": [sys.executable, "-m", "http.server", "--bind", "127.0.0.1",
                             "--directory", folder, "0"],
                   "scripts/web": [sys.executable, SERVE_PAGE, folder, "0"]}[kind]
        self.process = subprocess.Popen(command, stdout=subprocess.PIPE,
                                        stderr=subprocess.DEVNULL, text=True)
        # Each names its address, the port the system chose, in its first line.
        self.address = re.search(r"http://[^ )]+/", self.process.stdout.readline()).group(0) \
            + "index.html"

    def stop(self):
        self.process.terminate()
        self.process.wait()
        self.process.stdout.close()


def throttled_first_frame(browser, address):
    """The first frame of a first visit, nothing cached, over the slow link,
    and the bytes that came over it."""
    browser.cdp("Network.enable")
    browser.cdp("Network.clearBrowserCache")
    browser.cdp("Network.setCacheDisabled", {"cacheDisabled": True})
    browser.cdp("Network.emulateNetworkConditions", THROTTLED)
    try:
        time = first_frame(browser, address)
        received = browser.script(
            "return performance.getEntriesByType('resource').concat("
            "performance.getEntriesByType('navigation'))"
            ".reduce((sum, entry) => sum + entry.transferSize, 0)")
    finally:
        browser.cdp("Network.emulateNetworkConditions",
                    {"offline": False, "latency": 0, "downloadThroughput": -1,
                     "uploadThroughput": -1})
        browser.cdp("Network.setCacheDisabled", {"cacheDisabled": False})
    return time, received


def quartiles(values):
    q = statistics.quantiles(values, n=4) if len(values) > 1 else values * 3
    return statistics.median(values), q[0], q[2]


def figure(value):
    return "%.0f" % value if value >= 100 else "%.3g" % value


def shown(values, unit):
    median, low, high = quartiles(values)
    return "%s %s (%s–%s)" % (figure(median), unit, figure(low), figure(high))


def size(folder, name):
    """A file's bytes, and those scripts/web sends for it: its gzip copy's,
    where the build kept one."""
    path = os.path.join(folder, name)
    raw = os.path.getsize(path)
    return raw, os.path.getsize(path + ".gz") if os.path.exists(path + ".gz") else raw


def main():
    arguments = sys.argv[1:]
    into = None
    if len(arguments) == 7 and arguments[5] == "--into":
        into = arguments[6]
        arguments = arguments[:5]
    page, clear_and_swap, minimal, work, repetitions = arguments
    repetitions = int(repetitions)
    # Each page from scripts/web's server, as a person would open it.
    servers = {name: Served(folder, "scripts/web") for name, folder in
               (("program", page), ("clear", clear_and_swap), ("minimal", minimal))}
    sites = {name: served.address for name, served in servers.items()}
    browser = Browser(tempfile.mkdtemp(dir=work, prefix="chromium-"))
    times = {name: {"first": [], "calls": [], "frame": []} for name in sites}
    throttled = {"plain": [], "scripts/web": []}
    received = {}
    load = os.getloadavg()[0]
    try:
        picture = check_same_picture(browser, sites["program"], sites["minimal"])
        profile = calls_profile(browser, sites["program"])
        for _ in range(repetitions):
            for name, address in sites.items():
                times[name]["first"].append(first_frame(browser, address))
                calls, frame = frame_cost(browser, address)
                times[name]["calls"].append(calls)
                times[name]["frame"].append(frame)
        # Each a few seconds over the slow link: a third of the repetitions.
        for _ in range(max(3, repetitions // 3)):
            for kind in throttled:
                served = Served(page, kind)
                try:
                    time, received[kind] = throttled_first_frame(browser, served.address)
                finally:
                    served.stop()
                throttled[kind].append(time)
    finally:
        browser.quit()
        for served in servers.values():
            served.stop()

    def ratio(name, measure, floor):
        """The ratio of each repetition's run to the floor's beside it, as
        the median of them with its quartiles: the runs alternate, so a
        pair shares whatever else loaded the machine then."""
        ratios = [a / b for a, b in zip(times[name][measure], times[floor][measure])]
        median, low, high = quartiles(ratios)
        return "%.2f (%.2f–%.2f)" % (median, low, high)

    lines = ["Measured by `%s` on %s: %d cores, load average %.1f as the loads began, %s." % (
        " ".join(["scripts/web-bench", "--repetitions", str(repetitions)]
                 + (["--update-doc"] if into else [])),
        datetime.date.today().isoformat(), os.cpu_count(), load, browser_version()), "",
        "| page | first frame | first frame ÷ clear and swap's | a frame's calls "
        "| a frame, drawn | a frame ÷ minimal loop's |",
        "|---|---:|---:|---:|---:|---:|"]
    for name, label in (("clear", "floor: clear and swap, through the emulation"),
                        ("minimal", "floor: the minimal loop, plain WebGL"),
                        ("program", "texture-mapping")):
        row = times[name]
        lines.append("| %s | %s | %s | %s | %s | %s |" % (
            label, shown(row["first"], "ms"), ratio(name, "first", "clear"),
            shown([1000 * t for t in row["calls"]], "µs"),
            shown([1000 * t for t in row["frame"]], "µs"), ratio(name, "frame", "minimal")))
    lines += ["", "The minimal loop's picture against the program's at its pose: a mean "
              "difference of %.3f per channel, %.2f %% of pixels more than 8 apart." % (
                  picture[0], 100 * picture[1]), "",
              "The program's calls, sampled by Chromium's profiler over 3000 frames: "
              + ", ".join("`%s` %.0f %%" % (name, 100 * share) for name, share in profile)
              + ".", "",
              "First visit, nothing cached, over %s:" % THROTTLED_TEXT, "",
              "| server | first frame | bytes received |", "|---|---:|---:|"]
    for kind, label in (("plain", "`python3 -m http.server`: HTTP/1.0, uncompressed"),
                        ("scripts/web", "`scripts/web`: HTTP/1.1, gzip copies")):
        lines.append("| %s | %s | %d |" % (label, shown(throttled[kind], "ms"), received[kind]))
    lines += ["", "| file | bytes | sent by `scripts/web` |", "|---|---:|---:|"]
    total = [0, 0]
    for name in sorted(os.listdir(page)):
        if name.endswith(".gz"):
            continue
        raw, packed = size(page, name)
        total[0] += raw
        total[1] += packed
        lines.append("| `%s` | %d | %d |" % (name, raw, packed))
    lines.append("| all | %d | %d |" % tuple(total))
    table = "\n".join(lines)
    print(table)
    if into:
        with open(into) as file:
            text = file.read()
        start, end = text.index(START_MARK) + len(START_MARK), text.index(END_MARK)
        with open(into, "w") as file:
            file.write(text[:start] + "\n" + table + "\n" + text[end:])


def browser_version():
    try:
        return subprocess.run(["chromium", "--version"], capture_output=True, text=True,
                              timeout=30).stdout.strip() or "Chromium"
    except OSError:
        return "Chromium"


if __name__ == "__main__":
    main()
