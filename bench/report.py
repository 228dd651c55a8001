# Turns the three benchmarks' JSON results into the Markdown table of
# docs/performance.md: medians, their spread, and each ratio against its target.
#
# Usage: report.py COMMAND RESULTS-FOLDER [--into FILE]
#   --into FILE  also put the table between FILE's two table markers
import sys

from results import (
    FLOOR_TARGET, FRAME_TARGET, HEAP_ALLOWANCE, JUDGED_SIDE, STARTUP_TARGET, STB_IMAGE_TARGET,
    bitmap_rows, frame_rows, load_folder, median, spread, start_up,
)

START_MARK = "<!-- table written by scripts/bench -->"
END_MARK = "<!-- end of table -->"
UNITS = {"ns": "ns", "us": "µs", "ms": "ms", "s": "s"}


def time(run):
    value = median(run)
    digits = f"{value:.0f}" if value >= 100 else f"{value:.3g}"
    return f"{digits} {UNITS[run.unit]} ±{100 * spread(run):.0f}%"


def judged(ratio):
    """A ratio and its interval, with whether the median meets the target,
    and a warning when the interval reaches across it."""
    word = "holds" if ratio.holds() else "**missed**"
    if not ratio.settled():
        word += " (the noise spans the target)"
    return f"{ratio.value:.3f} ({ratio.low:.3f}–{ratio.high:.3f}) {word}"


def shown(ratio):
    return f"{ratio.value:.2f} ({ratio.low:.2f}–{ratio.high:.2f})"


def cell(ratio):
    return judged(ratio) if ratio.target else shown(ratio)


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
        f"| `display` ÷ minimal loop (target {FRAME_TARGET.text()}) | `display` ÷ clear + swap |",
        "|---|---|---:|---:|---:|---|---:|",
    ]
    for row in frame_rows(runs):
        lines.append(
            f"| {row.width}×{row.height} | {'on' if row.lit else 'off'} | {time(row.floor)} "
            f"| {time(row.minimal)} | {time(row.display)} | {cell(row.against_minimal)} "
            f"| {cell(row.against_floor)} |"
        )
    return lines


def startup_table(runs):
    # Each program adds one step to the one above it, so the last column is
    # that step's own cost, and the program's is over the peer doing its work.
    start = start_up(runs)
    target = STARTUP_TARGET.text()
    return [
        "### Start-up: process start to the first frame swapped on Xvfb",
        "",
        f"| program | first frame | ÷ bare window (target {target} for `texture-mapping`) "
        f"| ÷ the row above: what the row adds (target {target} for `texture-mapping`) |",
        "|---|---:|---|---|",
        f"| bare freeglut window | {time(start.bare)} | | |",
        f"| + a lit, textured triangle | {time(start.triangle)} "
        f"| {cell(start.triangle_against_bare)} | {cell(start.triangle_against_bare)} |",
        f"| + the program's menu: the peer | {time(start.peer)} "
        f"| {cell(start.peer_against_bare)} | {cell(start.menu_against_triangle)} |",
        f"| `texture-mapping` | {time(start.program)} | {cell(start.program_against_bare)} "
        f"| {cell(start.program_against_peer)} |",
    ]


def bitmap_table(runs):
    allowance = f"≤ {HEAP_ALLOWANCE // (1024 * 1024)} MiB"
    lines = [
        "### Bitmap: reading a 24-bit file",
        "",
        "| side | read floor | `loadBitmap` | stb_image "
        f"| `loadBitmap` speed ÷ floor (target {FLOOR_TARGET.text()} at {JUDGED_SIDE}²) "
        f"| `loadBitmap` speed ÷ stb_image (target {STB_IMAGE_TARGET.text()} at {JUDGED_SIDE}²) "
        f"| `loadBitmap` peak heap − pixel size (target {allowance}) |",
        "|---:|---:|---:|---:|---|---|---:|",
    ]
    for row in bitmap_rows(runs):
        over = row.heap_over_pixels
        lines.append(
            f"| {row.side}² | {time(row.floor)} | {time(row.ours)} | {time(row.stb_image)} "
            f"| {cell(row.speed_against_floor)} | {cell(row.speed_against_stb_image)} "
            f"| {over / 1024:.1f} KiB {'holds' if over <= HEAP_ALLOWANCE else '**missed**'} |"
        )
    return lines


def table(command, folder):
    results = load_folder(folder)
    context = results.context
    repetitions = len(next(iter(results.frame.values())).times)
    load_average = context.get("load_avg", [0.0])[0]
    lines = [
        f"Measured by `{command}` on {context['date'][:10]}: {context['num_cpus']} cores "
        f"({cpu_model()}), load average {load_average:.1f} as the frames began, "
        f"{repetitions} repetitions of each benchmark in random order. A time is the median "
        "of the repetitions, ± their coefficient of variation. A ratio is of two medians, "
        "with its 95% interval (resampled) in brackets.",
        "",
    ]
    lines += frame_table(results.frame) + [""] + startup_table(results.startup)
    lines += [""] + bitmap_table(results.bitmap)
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
    if len(arguments) != 2:
        sys.exit("usage: report.py COMMAND RESULTS-FOLDER [--into FILE]")
    text = table(*arguments)
    sys.stdout.write(text)
    if into:
        write_into(into, text)


if __name__ == "__main__":
    main(sys.argv[1:])
