# The one reading of the benchmarks' JSON results, shared by the table
# (report.py) and the plots (plot.py): medians, their intervals, and each ratio
# with the target it is judged against.
import json
import os
import random
import statistics
import sys
from dataclasses import dataclass

# The files scripts/bench writes, one per benchmark program.
RESULT_FILES = ("frame.json", "startup.json", "bitmap.json")
FRAME_SURFACES = ((240, 320), (640, 480))
BITMAP_SIDES = (256, 1024, 4096)
# The bitmap's targets are for the largest file, where reading dominates.
JUDGED_SIDE = 4096
# Google Benchmark's time units.
UNITS_PER_SECOND = {"ns": 1e9, "us": 1e6, "ms": 1e3, "s": 1.0}
# What loadBitmap may hold on the heap beyond the pixels it returns.
HEAP_ALLOWANCE = 1024 * 1024


@dataclass
class Run:
    """One benchmark's repetitions: their times, in unit, and the counters
    of the last one (the same in all)."""

    unit: str
    times: list
    counters: dict


@dataclass(frozen=True)
class Target:
    """A bound on a ratio, kept as written, so that 1.10 reads as 1.10."""

    written: str
    at_most: bool

    @property
    def bound(self):
        return float(self.written)

    def text(self):
        return f"{'≤' if self.at_most else '≥'} {self.written}"


FRAME_TARGET = Target("1.05", at_most=True)
STARTUP_TARGET = Target("1.10", at_most=True)
FLOOR_TARGET = Target("0.8", at_most=False)
STB_IMAGE_TARGET = Target("1", at_most=False)


@dataclass
class Ratio:
    """The ratio of two medians, its 95% interval, and the target it is
    judged against, if any."""

    label: str
    value: float
    low: float
    high: float
    target: Target = None

    def holds(self):
        if self.target.at_most:
            return self.value <= self.target.bound
        return self.value >= self.target.bound

    def settled(self):
        """Whether the whole interval lies on one side of the target, so
        that the noise could not overturn the verdict."""
        bound = self.target.bound
        if self.target.at_most:
            return self.high <= bound or self.low > bound
        return self.low >= bound or self.high < bound


@dataclass
class Results:
    """The run's context (of the frame benchmark, the first to run) and
    {run name: Run} for each benchmark program."""

    context: dict
    frame: dict
    startup: dict
    bitmap: dict


def load(path):
    """The run's context, and {run name: Run} from one results file."""
    with open(path) as file:
        data = json.load(file)
    runs = {}
    for entry in data["benchmarks"]:
        if entry.get("run_type") != "iteration" or entry.get("error_occurred"):
            continue
        run = runs.setdefault(entry["run_name"], Run(entry["time_unit"], [], {}))
        run.times.append(entry["real_time"])
        run.counters = entry
    return data["context"], runs


def load_folder(folder):
    context, frame = load(os.path.join(folder, "frame.json"))
    _, startup = load(os.path.join(folder, "startup.json"))
    _, bitmap = load(os.path.join(folder, "bitmap.json"))
    return Results(context, frame, startup, bitmap)


def run_of(runs, name):
    if name not in runs:
        sys.exit(f"no result for {name} (did that benchmark fail?)")
    return runs[name]


def median(run):
    return statistics.median(run.times)


def spread(run):
    """The coefficient of variation across repetitions."""
    times = run.times
    return statistics.stdev(times) / statistics.mean(times) if len(times) > 1 else 0.0


# Intervals come from resampling the repetitions with replacement; a fixed
# seed keeps the table and the plots the same from the same results.
RESAMPLES = 2000


def interval(samples):
    """The middle 95% of the sorted resampled values."""
    cut = RESAMPLES * 25 // 1000
    return samples[cut], samples[RESAMPLES - 1 - cut]


def median_interval(run):
    """A 95% interval for the run's median."""
    generator = random.Random(1)
    samples = sorted(
        statistics.median(generator.choices(run.times, k=len(run.times)))
        for _ in range(RESAMPLES)
    )
    return interval(samples)


def ratio(label, numerator, denominator, target=None):
    """numerator's median over denominator's, with a 95% interval."""
    value = median(numerator) / median(denominator)
    generator = random.Random(1)
    samples = sorted(
        statistics.median(generator.choices(numerator.times, k=len(numerator.times)))
        / statistics.median(generator.choices(denominator.times, k=len(denominator.times)))
        for _ in range(RESAMPLES)
    )
    return Ratio(label, value, *interval(samples), target)


@dataclass
class FrameRow:
    width: int
    height: int
    lit: bool
    floor: Run
    minimal: Run
    display: Run
    against_minimal: Ratio
    against_floor: Ratio


def frame_rows(runs):
    rows = []
    for width, height in FRAME_SURFACES:
        for lit in (True, False):
            arguments = f"width:{width}/height:{height}/lit:{int(lit)}/real_time"
            floor = run_of(runs, f"clearAndSwapFrame/{arguments}")
            minimal = run_of(runs, f"minimalLoopFrame/{arguments}")
            display = run_of(runs, f"displayFrame/{arguments}")
            label = f"{width}×{height}, lighting {'on' if lit else 'off'}"
            rows.append(
                FrameRow(width, height, lit, floor, minimal, display,
                         ratio(label, display, minimal, FRAME_TARGET),
                         ratio(label, display, floor))
            )
    return rows


@dataclass
class StartUp:
    """The start-up's four programs, each adding one step to the one before:
    the bare window, a lit, textured triangle in it, the program's menu (the
    peer, which does the program's work), and the program itself."""

    bare: Run
    triangle: Run
    peer: Run
    program: Run
    triangle_against_bare: Ratio
    peer_against_bare: Ratio
    program_against_bare: Ratio
    menu_against_triangle: Ratio
    program_against_peer: Ratio


def start_up(runs):
    bare = run_of(runs, "startUp/bare_window/manual_time")
    triangle = run_of(runs, "startUp/bare_window_lit_texture/manual_time")
    peer = run_of(runs, "startUp/bare_window_lit_texture_menu/manual_time")
    program = run_of(runs, "startUp/texture_mapping/manual_time")
    return StartUp(
        bare, triangle, peer, program,
        ratio("lit, textured triangle ÷ bare window", triangle, bare),
        ratio("the peer ÷ bare window", peer, bare),
        ratio("texture-mapping ÷ bare window", program, bare, STARTUP_TARGET),
        ratio("the menu: peer ÷ peer without menu", peer, triangle),
        ratio("texture-mapping ÷ peer (like for like)", program, peer, STARTUP_TARGET),
    )


@dataclass
class BitmapRow:
    side: int
    floor: Run
    ours: Run
    stb_image: Run
    # Speed is the inverse of time, so the other reader's time goes on top.
    speed_against_floor: Ratio
    speed_against_stb_image: Ratio
    heap_over_pixels: float


def bitmap_rows(runs):
    rows = []
    for side in BITMAP_SIDES:
        floor = run_of(runs, f"bitmapRead/fread_floor/side:{side}")
        ours = run_of(runs, f"bitmapRead/loadBitmap/side:{side}")
        stb_image = run_of(runs, f"bitmapRead/stb_image/side:{side}")
        judged = side == JUDGED_SIDE
        label = f"{side}²"
        rows.append(
            BitmapRow(side, floor, ours, stb_image,
                      ratio(label, floor, ours, FLOOR_TARGET if judged else None),
                      ratio(label, stb_image, ours, STB_IMAGE_TARGET if judged else None),
                      ours.counters["peak"] - ours.counters["pixels"])
        )
    return rows
