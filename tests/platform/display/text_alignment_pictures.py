"""Single-line texts of every alignment, written by ezdxf at national-grid
coordinates, turned by 0 and -90 degrees, opened by vantor and drawn by
DISPLAYIMAGE: each baseline the picture draws lies within 0.05 units of the
baseline ezdxf places.

  text_alignment_pictures.py --vantor EXE --out DIR"""
import math
import os
import re
import subprocess
import sys

import ezdxf
from ezdxf import disassemble
from ezdxf.enums import TextEntityAlignment
from ezdxf.tools import fonts

# The arguments every drawing test script takes.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "acad_dxf_files"))
from ezdxf_round_trip import arguments

ORIGIN = (32500000.0, 5600000.0)
HEIGHT = 4.0
STEP = 40.0
WINDOW = (ORIGIN[0] - 40, ORIGIN[1] - 40, ORIGIN[0] + 300, ORIGIN[1] + 300)
WIDTH, MARGIN = 1600, 1600 * 0.04
TOLERANCE = 0.05


def ezdxf_baseline(text):
    """A point of the baseline and its direction, from ezdxf's box of the
    text: the baseline lies the descenders above the box's bottom edge."""
    box = list(next(iter(disassemble.to_primitives([text]))).vertices())
    bottom_left, bottom_right, top_left = box[0], box[1], box[3]
    share = fonts.DESCENDER_FACTOR / (1 + fonts.DESCENDER_FACTOR)
    return bottom_left + (top_left - bottom_left) * share, (bottom_right - bottom_left).normalize()


def drawn_baselines(svg):
    """Each text's baseline point as the picture draws it, in drawing units."""
    height = float(re.search(r'<svg[^>]* height="(\d+)"', svg).group(1))
    scale = (WIDTH - 2 * MARGIN) / max(WINDOW[2] - WINDOW[0], WINDOW[3] - WINDOW[1])
    found = {}
    pattern = r'<g transform="translate\(([-\d.]+),([-\d.]+)\) rotate\(([-\d.]+)\)"[^>]*><text x="0" y="([-\d.]+)"[^>]*>([^<]*)</text>'
    for px, py, degrees, dy, content in re.findall(pattern, svg):
        turn = math.radians(-float(degrees))
        # The line's offset along the text's own up direction, in drawing units.
        up = -float(dy) / scale
        x = WINDOW[0] + (float(px) - MARGIN) / scale - up * math.sin(turn)
        y = WINDOW[1] + (height - MARGIN - float(py)) / scale + up * math.cos(turn)
        found[content] = (x, y)
    return found


def main():
    args = arguments()
    doc = ezdxf.new("R2000")
    msp = doc.modelspace()
    expected = {}
    alignments = list(TextEntityAlignment)
    for turn, degrees in enumerate([0, -90]):
        for n, alignment in enumerate(alignments):
            name = f"T{turn}{n:02d}"
            at = (ORIGIN[0] + STEP * (n % 7), ORIGIN[1] + STEP * (n // 7) + 20 + 130 * turn)
            text = msp.add_text(name + "MW", dxfattribs={"height": HEIGHT, "rotation": degrees})
            if alignment in (TextEntityAlignment.ALIGNED, TextEntityAlignment.FIT):
                turned = math.radians(degrees)
                end = (at[0] + 20 * math.cos(turned), at[1] + 20 * math.sin(turned))
                text.set_placement(at, end, align=alignment)
            else:
                text.set_placement(at, align=alignment)
            expected[name + "MW"] = (alignment, degrees, ezdxf_baseline(text))
    drawing = os.path.join(args.out, "text_alignments.dxf")
    picture = os.path.join(args.out, "text_alignments.svg")
    script = os.path.join(args.out, "text_alignments.scr")
    doc.saveas(drawing)
    with open(script, "w") as f:
        f.write(f"DISPLAYIMAGE {picture} {WINDOW[0]},{WINDOW[1]} {WINDOW[2]},{WINDOW[3]}\n")
    if os.path.exists(picture):
        os.remove(picture)
    run = subprocess.run([args.vantor, "--open", drawing, script], capture_output=True, text=True, timeout=300)
    if run.returncode != 0:
        print("FAIL vantor", run.returncode, run.stdout[-2000:], run.stderr[-2000:])
        sys.exit(1)
    drawn = drawn_baselines(open(picture, encoding="utf-8").read())
    failed = 0
    for content, (alignment, degrees, (point, direction)) in expected.items():
        if content not in drawn:
            print("FAIL", alignment.name, degrees, "not drawn")
            failed += 1
            continue
        x, y = drawn[content]
        # Distance of the drawn baseline point from ezdxf's baseline.
        off = abs((x - point.x) * direction.y - (y - point.y) * direction.x)
        state = "ok" if off <= TOLERANCE else "FAIL"
        failed += state == "FAIL"
        print(f"{state} {alignment.name:14} {degrees:4d} baseline off by {off:.4f}")
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
