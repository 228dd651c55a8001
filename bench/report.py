# Turns the three benchmarks' JSON results into the Markdown table of
# docs/performance.md: medians, their spread, and each ratio against its target.
#
# Usage: report.py COMMAND FRAME.json STARTUP.json BITMAP.json [--into FILE]
#   --into FILE  also put the table between FILE's two table markers
import json
import random
import statistics
import sys

START_MARK = "<!-- table written by scripts/bench -->"
END_MARK = "<!-- end of table -->"
UNITS = {"ns": "ns", "us": "µs", "ms": "ms", "s": "s"}


def load(path):
    """The run's context, and {run name: its repetitions} from one results file."""
    with open(path) as file:
        data = json.load(file)
    runs = {}
    for entry in data["benchmarks"]:
        if entry.get("run_type") != "iteration" or entry.get("error_occurred"):
            continue
        run = runs.setdefault(entry["run_name"], {"unit": entry["time_unit"], "times": []})
        run["times"].append(entry["real_time"])
        run["counters"] = entry
    return data["context"], runs


def run_of(runs, name):
    if name not in runs:
        sys.exit(f"report.py: no result for {name} (did that benchmark fail?)")
    return runs[name]


def spread(times):
    """The coefficient of variation across repetitions."""
    return statistics.stdev(times) / statistics.mean(times) if len(times) > 1 else 0.0


def time(run):
    times = run["times"]
    median = statistics.median(times)
    digits = f"{median:.0f}" if median >= 100 else f"{median:.3g}"
    return f"{digits} {UNITS[run['unit']]} ±{100 * spread(times):.0f}%"


def ratio(numerator, denominator):
    """The ratio of the two medians and a 95% interval for it, found by
    resampling each run's repetitions: a fixed seed keeps the table stable."""
    value = statistics.median(numerator["times"]) / statistics.median(denominator["times"])
    generator = random.Random(1)
    samples = sorted(
        statistics.median(generator.choices(numerator["times"], k=len(numerator["times"])))
        / statistics.median(generator.choices(denominator["times"], k=len(denominator["times"])))
        for _ in range(2000)
    )
    return value, samples[50], samples[1949]


def judged(value, low, high, target, at_most):
    """A ratio and its interval, with whether the median meets the target,
    and a warning when the interval reaches across it."""
    if at_most:
        holds, surely_holds, surely_misses = value <= target, high <= target, low > target
    else:
        holds, surely_holds, surely_misses = value >= target, low >= target, high < target
    word = "holds" if holds else "**missed**"
    if not (surely_holds or surely_misses):
        word += " (the noise spans the target)"
    return f"{value:.3f} ({low:.3f}–{high:.3f}) {word}"


def shown(value, low, high):
    return f"{value:.2f} ({low:.2f}–{high:.2f})"


def cpu_model():
    try:
        with open("/proc/cpuinfo") as file:
            for line in file:
                if line.startswith("model name"):
                    return line.split(":", 1)[1].strip()
    except OSError:
        pass
    return "unknown processor"


def frame_table(runs):
    lines = [
        "### Frame: `display` in a headless OpenGL ES 1.1 pbuffer (Mesa llvmpipe, one thread)",
        "",
        "| surface | lighting | clear + swap | minimal loop | `display` "
        "| `display` ÷ minimal loop (target ≤ 1.05) | `display` ÷ clear + swap |",
        "|---|---|---:|---:|---:|---|---:|",
    ]
    for width, height in ((240, 320), (640, 480)):
        for lit in (1, 0):
            arguments = f"width:{width}/height:{height}/lit:{lit}/real_time"
            floor = run_of(runs, f"clearAndSwapFrame/{arguments}")
            minimal = run_of(runs, f"minimalLoopFrame/{arguments}")
            ours = run_of(runs, f"displayFrame/{arguments}")
            lines.append(
                f"| {width}×{height} | {'on' if lit else 'off'} | {time(floor)} | {time(minimal)} "
                f"| {time(ours)} | {judged(*ratio(ours, minimal), 1.05, True)} "
                f"| {shown(*ratio(ours, floor))} |"
            )
    return lines


def startup_table(runs):
    bare = run_of(runs, "startUp/bare_window/manual_time")
    lit = run_of(runs, "startUp/bare_window_lit_texture/manual_time")
    ours = run_of(runs, "startUp/texture_mapping/manual_time")
    return [
        "### Start-up: process start to the first frame swapped on Xvfb",
        "",
        "| bare freeglut window | the same with a lit, textured triangle | `texture-mapping` "
        "| `texture-mapping` ÷ bare (target ≤ 1.10) | triangle ÷ bare |",
        "|---:|---:|---:|---|---:|",
        f"| {time(bare)} | {time(lit)} | {time(ours)} | {judged(*ratio(ours, bare), 1.10, True)} "
        f"| {shown(*ratio(lit, bare))} |",
    ]


def bitmap_table(runs):
    lines = [
        "### Bitmap: reading a 24-bit file",
        "",
        "| side | read floor | `loadBitmap` | stb_image "
        "| `loadBitmap` speed ÷ floor (target ≥ 0.8 at 4096²) "
        "| `loadBitmap` speed ÷ stb_image (target ≥ 1 at 4096²) "
        "| `loadBitmap` peak heap − pixel size (target ≤ 1 MiB) |",
        "|---:|---:|---:|---:|---|---|---:|",
    ]
    for side in (256, 1024, 4096):
        floor = run_of(runs, f"bitmapRead/fread_floor/side:{side}")
        ours = run_of(runs, f"bitmapRead/loadBitmap/side:{side}")
        peer = run_of(runs, f"bitmapRead/stb_image/side:{side}")
        # Speed is the inverse of time, so the other reader's time goes on top.
        against_floor = ratio(floor, ours)
        against_peer = ratio(peer, ours)
        if side == 4096:
            against_floor = judged(*against_floor, 0.8, False)
            against_peer = judged(*against_peer, 1.0, False)
        else:
            against_floor = shown(*against_floor)
            against_peer = shown(*against_peer)
        over = ours["counters"]["peak"] - ours["counters"]["pixels"]
        lines.append(
            f"| {side}² | {time(floor)} | {time(ours)} | {time(peer)} | {against_floor} "
            f"| {against_peer} | {over / 1024:.1f} KiB {'holds' if over <= 1024 * 1024 else '**missed**'} |"
        )
    return lines


def table(command, frame_path, startup_path, bitmap_path):
    context, frame = load(frame_path)
    _, startup = load(startup_path)
    _, bitmap = load(bitmap_path)
    repetitions = len(next(iter(frame.values()))["times"])
    load_average = context.get("load_avg", [0.0])[0]
    lines = [
        f"Measured by `{command}` on {context['date'][:10]}: {context['num_cpus']} cores "
        f"({cpu_model()}), load average {load_average:.1f} as the frames began, "
        f"{repetitions} repetitions of each benchmark in random order. A time is the median "
        "of the repetitions, ± their coefficient of variation. A ratio is of two medians, "
        "with its 95% interval (resampled) in brackets.",
        "",
    ]
    lines += frame_table(frame) + [""] + startup_table(startup) + [""] + bitmap_table(bitmap)
    return "\n".join(lines) + "\n"


def write_into(path, text):
    with open(path) as file:
        document = file.read()
    start = document.find(START_MARK)
    end = document.find(END_MARK)
    if start < 0 or end < start:
        sys.exit(f"report.py: {path} lacks the table markers")
    document = document[: start + len(START_MARK)] + "\n" + text + document[end:]
    with open(path, "w") as file:
        file.write(document)


def main(arguments):
    into = None
    if "--into" in arguments:
        at = arguments.index("--into")
        into = arguments[at + 1]
        del arguments[at : at + 2]
    if len(arguments) != 4:
        sys.exit("usage: report.py COMMAND FRAME.json STARTUP.json BITMAP.json [--into FILE]")
    text = table(*arguments)
    sys.stdout.write(text)
    if into:
        write_into(into, text)


if __name__ == "__main__":
    main(sys.argv[1:])
