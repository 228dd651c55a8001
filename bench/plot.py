# Draws the benchmarks' results as SVG plots: every ratio with its interval
# against its target, the start-up's steps, and the reader's time against the
# file's size beside the floor and stb_image. Drawn from the JSON alone, the
# same results always give the same bytes.
#
# Usage: plot.py RESULTS-FOLDER PLOTS-FOLDER
import os
import sys

try:
    import matplotlib
except ImportError:
    sys.exit("plot.py: needs Debian's python3-matplotlib, run by /usr/bin/python3")

matplotlib.use("svg")
import matplotlib.pyplot as pyplot  # noqa: E402 (the back end comes first)
from matplotlib.lines import Line2D  # noqa: E402

from results import (  # noqa: E402
    JUDGED_SIDE, UNITS_PER_SECOND, bitmap_rows, frame_rows, load_folder, median, median_interval,
    start_up,
)

# Fixed fonts, sizes and ids, and no date: the same results, the same file.
STYLE = {
    "svg.hashsalt": "texture-mapping",
    "svg.fonttype": "path",
    "font.family": "DejaVu Sans",
    "font.size": 9,
    "axes.titlesize": 10,
    "axes.titleweight": "bold",
    "axes.titlelocation": "left",
    "axes.spines.top": False,
    "axes.spines.right": False,
    "figure.dpi": 100,
}
METADATA = {"Date": None, "Creator": None}

HOLDS = "#1b7837"
MISSED = "#c2312f"
UNSETTLED = "#e08214"
SHOWN = "#555555"
TARGET = "#2166ac"


def colour(ratio):
    if ratio.target is None:
        return SHOWN
    if not ratio.settled():
        return UNSETTLED
    return HOLDS if ratio.holds() else MISSED


def ratio_panel(axes, title, ratios, judged=""):
    """One row per ratio, top to bottom: the median as a dot, its interval
    as a bar, and the target as a dashed line across the rows it is for,
    named in the title with judged, which says which rows those are."""
    rows = range(len(ratios))
    for row, ratio in zip(rows, ratios):
        axes.plot([ratio.low, ratio.high], [row, row], color=colour(ratio), linewidth=2.5,
                  solid_capstyle="butt")
        axes.plot([ratio.value], [row], "o", color=colour(ratio), markersize=5)
        axes.annotate(f"{ratio.value:.3f}", (ratio.value, row), xytext=(0, 5),
                      textcoords="offset points", ha="center", fontsize=8)
    # Neighbouring rows judged against one target share one line.
    targets = []
    first = 0
    while first < len(ratios):
        target = ratios[first].target
        last = first
        while last + 1 < len(ratios) and ratios[last + 1].target == target:
            last += 1
        if target:
            axes.plot([target.bound] * 2, [first - 0.45, last + 0.45], color=TARGET,
                      linewidth=1.5, linestyle=(0, (3, 2)))
            if target not in targets:
                targets.append(target)
        first = last + 1
    axes.set_yticks(list(rows), [ratio.label for ratio in ratios])
    axes.set_ylim(len(ratios) - 0.5, -0.7)
    axes.margins(x=0.06)
    named = ", ".join(f"target {target.text()}" for target in targets)
    axes.set_title(f"{title} ({named}{judged})" if targets else title)
    axes.grid(axis="x", color="#dddddd", linewidth=0.6)
    axes.set_axisbelow(True)


def draw_ratios(results, path):
    frames = frame_rows(results.frame)
    start = start_up(results.startup)
    bitmaps = bitmap_rows(results.bitmap)
    at_side = f" at {JUDGED_SIDE}²"
    panels = [
        ("Frame: display ÷ the minimal loop", [row.against_minimal for row in frames], ""),
        ("Start-up, to the first frame on screen",
         [start.program_against_bare, start.program_against_peer,
          start.triangle_against_bare, start.menu_against_triangle], ""),
        ("loadBitmap's speed ÷ the read floor's",
         [row.speed_against_floor for row in bitmaps], at_side),
        ("loadBitmap's speed ÷ stb_image's",
         [row.speed_against_stb_image for row in bitmaps], at_side),
    ]
    heights = [len(ratios) + 1.2 for _, ratios, _ in panels]
    figure, axes = pyplot.subplots(len(panels), 1, figsize=(7.5, 0.32 * sum(heights) + 0.6),
                                   gridspec_kw={"height_ratios": heights})
    for panel_axes, (title, ratios, judged) in zip(axes, panels):
        ratio_panel(panel_axes, title, ratios, judged)
    figure.legend(
        handles=[
            Line2D([], [], color=HOLDS, marker="o", label="holds"),
            Line2D([], [], color=MISSED, marker="o", label="missed"),
            Line2D([], [], color=UNSETTLED, marker="o", label="the interval spans the target"),
            Line2D([], [], color=SHOWN, marker="o", label="no target"),
            Line2D([], [], color=TARGET, linestyle=(0, (3, 2)), label="the target"),
        ],
        loc="lower center", bbox_to_anchor=(0.5, 0.025), ncol=5, frameon=False, fontsize=8,
    )
    figure.text(0.5, 0.005, "The median ratio (dot) and its 95% interval (bar), resampled "
                "from the repetitions.", ha="center", fontsize=7, color=SHOWN)
    figure.tight_layout(rect=(0, 0.06, 1, 1))
    save(figure, path)


def seconds(run, value):
    return value / UNITS_PER_SECOND[run.unit]


def timed_bars(axes, labels, runs):
    """A bar per run, top to bottom: its median in milliseconds, with the
    median's 95% interval."""
    rows = range(len(runs))
    for row, run in zip(rows, runs):
        value = 1000 * seconds(run, median(run))
        low, high = (1000 * seconds(run, bound) for bound in median_interval(run))
        axes.barh(row, value, height=0.6, color="#92c5de")
        axes.plot([low, high], [row, row], color="#222222", linewidth=1.2)
        axes.annotate(f"{value:.1f} ms", (high, row), xytext=(4, 0), textcoords="offset points",
                      va="center", fontsize=8)
    axes.set_yticks(list(rows), labels)
    axes.set_ylim(len(runs) - 0.5, -0.5)
    axes.set_xlabel("process start to the first frame swapped on Xvfb (ms)")
    axes.grid(axis="x", color="#dddddd", linewidth=0.6)
    axes.set_axisbelow(True)


def draw_startup(results, path):
    start = start_up(results.startup)
    figure, axes = pyplot.subplots(figsize=(7.5, 2.4))
    timed_bars(
        axes,
        ["bare freeglut window", "+ a lit, textured triangle", "+ the program's menu: the peer",
         "texture-mapping"],
        [start.bare, start.triangle, start.peer, start.program],
    )
    axes.set_title("Start-up: each row adds one step to the row above")
    axes.margins(x=0.12)
    figure.tight_layout()
    save(figure, path)


def file_size(run):
    size = run.counters["file"]
    return f"{size / 1024:.0f} KiB" if size < 1024 * 1024 else f"{size / (1024 * 1024):.0f} MiB"


def draw_bitmap(results, path):
    """Time against size, and speed against size beside it, where the
    readers' differences show at a glance."""
    rows = bitmap_rows(results.bitmap)
    figure, (times, speeds) = pyplot.subplots(1, 2, figsize=(7.5, 3.6))
    readers = [
        ("stb_image", lambda row: row.stb_image, "#2166ac", "s"),
        ("loadBitmap", lambda row: row.ours, "#b2182b", "o"),
        ("read floor: fread of the whole file", lambda row: row.floor, "#555555", "^"),
    ]
    sizes = [row.floor.counters["file"] / (1024 * 1024) for row in rows]
    for label, run_of_row, line_colour, marker in readers:
        runs = [run_of_row(row) for row in rows]
        middles = [1000 * seconds(run, median(run)) for run in runs]
        bounds = [[1000 * seconds(run, bound) for bound in median_interval(run)] for run in runs]
        times.errorbar(sizes, middles,
                       yerr=[[middle - low for middle, (low, _) in zip(middles, bounds)],
                             [high - middle for middle, (_, high) in zip(middles, bounds)]],
                       color=line_colour, marker=marker, markersize=5, linewidth=1.4, capsize=3,
                       label=label)
        # A speed's interval is the time's, turned round.
        mib = [run.counters["file"] / (1024 * 1024) for run in runs]
        speed = [size / (middle / 1000) for size, middle in zip(mib, middles)]
        speeds.errorbar(sizes, speed,
                        yerr=[[value - size / (high / 1000)
                               for value, size, (_, high) in zip(speed, mib, bounds)],
                              [size / (low / 1000) - value
                               for value, size, (low, _) in zip(speed, mib, bounds)]],
                        color=line_colour, marker=marker, markersize=5, linewidth=1.4, capsize=3)
    for axes in (times, speeds):
        axes.set_xscale("log")
        axes.set_xticks(sizes, [f"{file_size(row.floor)}\n({row.side}²)" for row in rows])
        axes.minorticks_off()
        axes.set_xlabel("file size (24-bit, bottom-up)")
        axes.grid(color="#dddddd", linewidth=0.6)
        axes.set_axisbelow(True)
    times.set_yscale("log")
    times.set_ylabel("time to read the file (ms)")
    times.set_title("Bitmap: time to read a 24-bit file")
    speeds.set_ylim(bottom=0)
    speeds.set_ylabel("speed (MiB of file per second)")
    speeds.set_title("The same as speed")
    figure.legend(loc="lower center", bbox_to_anchor=(0.5, 0.03), ncol=3, frameon=False,
                  fontsize=8)
    figure.text(0.5, 0.005, "Medians of the repetitions, with their 95% intervals "
                "(resampled).", ha="center", fontsize=7, color=SHOWN)
    figure.tight_layout(rect=(0, 0.1, 1, 1))
    save(figure, path)


def save(figure, path):
    figure.savefig(path, format="svg", metadata=METADATA)
    pyplot.close(figure)


PLOTS = (("ratios.svg", draw_ratios), ("startup.svg", draw_startup),
         ("bitmap-read.svg", draw_bitmap))


def main(arguments):
    if len(arguments) != 2:
        sys.exit("usage: plot.py RESULTS-FOLDER PLOTS-FOLDER")
    results_folder, plots_folder = arguments
    matplotlib.rcParams.update(STYLE)
    results = load_folder(results_folder)
    os.makedirs(plots_folder, exist_ok=True)
    for name, draw in PLOTS:
        draw(results, os.path.join(plots_folder, name))


if __name__ == "__main__":
    main(sys.argv[1:])
