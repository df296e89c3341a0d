"""Block references that loop or nest deep, in drawings written by ezdxf:
opened by vantor and drawn by DISPLAYIMAGE. A loop is refused when the
drawing is read, naming its blocks; a deep chain is drawn; a tree that
doubles at every level is refused by the picture with the reason, in
bounded time; a dimension naming the model space as its picture draws none.
Never a signal.

  block_nesting_pictures.py --vantor EXE --out DIR"""
import os
import subprocess
import sys

import ezdxf

# The arguments every drawing test script takes.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "acad_dxf_files"))
from ezdxf_round_trip import arguments

# Near the origin and at national-grid coordinates.
ORIGINS = [(0.0, 0.0), (32500000.0, 5600000.0)]


def chain(doc, names, at):
    """Each block inserts the next; the last draws a line; model space the first."""
    for name in names:
        doc.blocks.new(name)
    for name, inner in zip(names, names[1:]):
        doc.blocks.get(name).add_blockref(inner, (0.5, 0))
    doc.blocks.get(names[-1]).add_line((0, 0), (1, 1))
    doc.modelspace().add_blockref(names[0], at)


def self_inserting(doc, at):
    doc.blocks.new("SCHLEIFE").add_circle((0, 0), 1)
    doc.blocks.get("SCHLEIFE").add_blockref("SCHLEIFE", (2, 0))
    doc.modelspace().add_blockref("SCHLEIFE", at)


def mutual(doc, at):
    chain(doc, ["HIN", "HER"], at)
    doc.blocks.get("HER").add_blockref("HIN", (0, 2))


def deep_chain(doc, at):
    chain(doc, [f"K{i}" for i in range(20000)], at)


def doubling_tree(doc, at):
    names = [f"T{i}" for i in range(40)]
    chain(doc, names, at)
    for name, inner in zip(names, names[1:]):
        doc.blocks.get(name).add_blockref(inner, (0, 0.5))


def dimension_of_the_model_space(doc, at):
    """A line and a dimension that names the model space as its picture: no picture, not a loop."""
    msp = doc.modelspace()
    msp.add_line(at, (at[0] + 1, at[1] + 1))
    dim = msp.add_linear_dim(base=(at[0], at[1] + 3), p1=at, p2=(at[0] + 10, at[1]))
    dim.render()
    dim.dimension.dxf.geometry = "*Model_Space"


# Each case: how the drawing is made, and what vantor must say: the open refused
# (with these words) or the picture drawn or refused (with these words).
CASES = [
    (self_inserting, "open", ['"SCHLEIFE" inserts "SCHLEIFE"']),
    (mutual, "open", ['"HIN" inserts "HER", which inserts "HIN"']),
    (deep_chain, "drawn", []),
    (doubling_tree, "picture", ['"T0"', "draw more than 2000000 entities"]),
    (dimension_of_the_model_space, "drawn", []),
]


def main():
    args = arguments()
    failed = False
    for make, outcome, words in CASES:
        for number, at in enumerate(ORIGINS):
            name = f"{make.__name__}_{number}"
            drawing = os.path.join(args.out, name + ".dxf")
            picture = os.path.join(args.out, name + ".svg")
            script = os.path.join(args.out, name + ".scr")
            doc = ezdxf.new("R2000")
            make(doc, at)
            doc.saveas(drawing)
            with open(script, "w") as f:
                f.write(f"DISPLAYIMAGE {picture}\n")
            if os.path.exists(picture):
                os.remove(picture)
            try:
                run = subprocess.run([args.vantor, "--open", drawing, script], capture_output=True, text=True,
                                     timeout=300)
            except subprocess.TimeoutExpired:
                print("FAIL", name, "not done within 300 s")
                failed = True
                continue
            said = run.stdout + run.stderr
            problems = []
            if run.returncode < 0:
                problems.append(f"signal {-run.returncode}")
            elif outcome == "drawn":
                if run.returncode != 0 or "<polyline" not in open(picture).read():
                    problems.append("no picture of the line")
            elif run.returncode != 1 or os.path.exists(picture):
                problems.append(f"not refused (status {run.returncode})")
            if outcome == "open" and "block references loop" not in said:
                problems.append("not refused when read")
            if outcome == "picture" and "Cannot draw" not in said:
                problems.append("not refused by the picture")
            problems += [f"no {w!r}" for w in words if w not in said]
            if problems:
                print("FAIL", name, problems, said[-2000:])
                failed = True
            else:
                print("ok", name, outcome)
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
