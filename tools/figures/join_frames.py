# Joins the frame renderer's PNG frames into one looping GIF: the README's
# animation. Every frame is mapped to one palette, taken from all the frames
# at once, so that no colour flickers between frames. There is no dithering:
# its noise would differ in every frame, which makes the file much larger
# and the gradients no better at this size.
#
# Usage: python3 tools/figures/join_frames.py <folder> <milliseconds a frame> <out.gif>
#   <folder> holds frame-000.png, frame-001.png and on, all of one size.
import sys
from pathlib import Path

from PIL import Image


def main():
    if len(sys.argv) != 4 or not sys.argv[2].isdigit():
        sys.exit("usage: join_frames.py <folder> <milliseconds a frame> <out.gif>")
    folder, milliseconds, out = Path(sys.argv[1]), int(sys.argv[2]), sys.argv[3]
    frames = [Image.open(path).convert("RGB") for path in sorted(folder.glob("frame-*.png"))]
    if not frames:
        sys.exit(f"join_frames.py: no frame-*.png in {folder}")

    width, height = frames[0].size
    sheet = Image.new("RGB", (width, height * len(frames)))
    for index, frame in enumerate(frames):
        sheet.paste(frame, (0, index * height))
    palette = sheet.quantize(colors=256, method=Image.Quantize.MEDIANCUT,
                             dither=Image.Dither.NONE)
    mapped = [frame.quantize(palette=palette, dither=Image.Dither.NONE) for frame in frames]
    # loop=0 repeats for ever; each frame is drawn over the one before.
    mapped[0].save(out, save_all=True, append_images=mapped[1:], duration=milliseconds, loop=0,
                   disposal=1, optimize=False)


main()
