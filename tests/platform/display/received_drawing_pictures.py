"""Drawings as survey offices send them, written by ezdxf near the origin and
at national-grid coordinates, opened by vantor and drawn by DISPLAYIMAGE in
portrait and landscape windows: every line, filled band and text the
picture draws lies within 1 pixel of what ezdxf makes of the entities'
geometry (blocks with their attributes expanded, dimensions by their
pictures, curves flattened, wide polylines as ezdxf's traces, texts on
ezdxf's baselines, multi-line texts broken at their widths by ezdxf's word
wrap with every character 0.6 of the height wide, their lines as far apart
as ezdxf's leading), and the picture draws nothing more; so too once MOVE
has moved every dimension. Each picture takes its window's proportions.

  received_drawing_pictures.py --vantor EXE --out DIR"""
import io
import math
import os
import re
import subprocess
import sys

import ezdxf
from ezdxf import disassemble, path
from ezdxf.enums import TextEntityAlignment
from ezdxf.math import Vec3
from ezdxf.protocols import virtual_entities
from ezdxf.render.trace import TraceBuilder
from ezdxf.tools import fonts, text as text_tools

# The arguments every drawing test script takes.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "acad_dxf_files"))
from ezdxf_round_trip import arguments

SIDE, MARGIN = 1600, 1600 * 0.04
TOLERANCE = 1.0  # pixels
MOVED_BY = (4.0, -3.0)  # the dimensions, in a second picture
# Where each group of the drawing lies, from the drawing's origin.
ATTRIBUTES = (0, 0, 60, 80)
DIMENSIONS = (100, 0, 260, 60)
TEXTS = (0, 120, 120, 200)  # a table's picture among them
BANDS = (140, 120, 260, 180)


def survey_drawing(at):
    """Manholes with their numbers and lids as attributes, dimensions, notes of
    fixed width, kerbs as wide polylines, near the point at; and the name of
    a table's picture block and where the table goes."""
    x0, y0 = at
    doc = ezdxf.new("R2010", setup=True)
    msp = doc.modelspace()

    def p(x, y):
        return (x0 + x, y0 + y)

    shaft = doc.blocks.new("SCHACHT")
    shaft.add_circle((0, 0), 1)
    shaft.add_attdef("NR", (1.2, 0.2), "DEFAULT", dxfattribs={"height": 0.8})
    shaft.add_attdef("DECKEL", (1.2, -1.0), "", dxfattribs={"height": 0.6})
    shaft.add_attdef("GEHEIM", (1.2, -2.0), "unsichtbar", dxfattribs={"height": 0.6, "flags": 1})
    turned = shaft.add_attdef("RICHTUNG", (-1.5, 1.5), "", dxfattribs={"height": 0.5, "rotation": 30})
    turned.dxf.rotation = 30
    aligned = shaft.add_attdef("BREITE", (0, 0), "", dxfattribs={"height": 0.5})
    aligned.set_placement((-2, -3), (2, -2.5), align=TextEntityAlignment.ALIGNED)
    middle = shaft.add_attdef("MITTE", (0, 0), "", dxfattribs={"height": 0.5})
    middle.set_placement((0, -4), align=TextEntityAlignment.MIDDLE_CENTER)
    # A constant attribute shows its value in every reference, which carries none for it.
    shaft.add_attdef("TYP", (-1.5, -1.5), "KS", dxfattribs={"height": 0.4, "flags": 2})

    def manhole(where, number, lid, **attribs):
        ref = msp.add_blockref("SCHACHT", where, dxfattribs=attribs)
        ref.add_auto_attribs({"NR": number, "DECKEL": lid, "RICHTUNG": "N" + number, "BREITE": "B" + number,
                              "MITTE": "M" + number})
        return ref

    manhole(p(8, 70), "S1", "101.20")
    manhole(p(30, 70), "S2", "101.21", rotation=30)
    manhole(p(48, 70), "S3", "101.22", xscale=-1)
    manhole(p(8, 45), "S4", "101.23", xscale=2, yscale=2, zscale=2)
    # A reference with no attributes: its block's definitions show nothing.
    msp.add_blockref("SCHACHT", p(30, 45))
    # An array: the block and its attributes in each column.
    manhole(p(25, 28), "S5", "101.24").grid(size=(1, 2), spacing=(0, 12))
    # Nested: a block holding a manhole with its attributes, placed turned and mirrored.
    group = doc.blocks.new("GRUPPE")
    group.add_line((-3, 0), (3, 0))
    inner = group.add_blockref("SCHACHT", (3, 0))
    inner.add_auto_attribs({"NR": "S9", "DECKEL": "99.90", "RICHTUNG": "", "BREITE": "", "MITTE": ""})
    msp.add_blockref("GRUPPE", p(45, 40), dxfattribs={"rotation": 90})
    msp.add_blockref("GRUPPE", p(20, 15), dxfattribs={"xscale": -1})
    msp.add_text("HINWEIS", dxfattribs={"height": 1.0}).set_placement(p(40, 10))
    msp.add_attdef("FREI", p(5, 5), "unused", dxfattribs={"height": 1.0})

    # Dimensions at top level and inside a block.
    style = "EZDXF"
    msp.add_linear_dim(base=p(110, 20), p1=p(105, 5), p2=p(165, 5), dimstyle=style).render()
    msp.add_aligned_dim(p1=p(175, 5), p2=p(205, 35), distance=5, dimstyle=style).render()
    msp.add_radius_dim(center=p(225, 20), radius=12, angle=45, dimstyle=style).render()
    msp.add_circle(p(225, 20), 12)
    msp.add_angular_dim_2l(base=p(130, 50), line1=(p(110, 35), p(150, 35)), line2=(p(110, 35), p(140, 55)),
                           dimstyle=style).render()
    measured = doc.blocks.new("BEMASSUNG")
    measured.add_line((0, 0), (20, 0))
    measured.add_linear_dim(base=(0, 5), p1=(0, 0), p2=(20, 0), dimstyle=style).render()
    msp.add_blockref("BEMASSUNG", p(200, 45), dxfattribs={"rotation": 10})
    # A dimension whose picture was drawn at the origin and is placed by its insertion point.
    placed = msp.add_linear_dim(base=(0, 3), p1=(0, 0), p2=(18, 0), dimstyle=style)
    placed.render()
    placed.dimension.dxf.insert = p(238, 50)

    # Notes of a fixed width.
    note = ("Die Haltung wird im Zuge der Erneuerung in offener Bauweise verlegt und an den Bestand "
            "angeschlossen")
    msp.add_mtext(note, dxfattribs={"insert": p(2, 195), "char_height": 2.5, "width": 30})
    msp.add_mtext(note, dxfattribs={"insert": p(60, 195), "char_height": 1.5, "width": 50, "rotation": -10,
                                    "attachment_point": 5})
    msp.add_mtext("Erste Zeile\\Pzweite Zeile ohne Breite\\Pweiter gesetzt",
                  dxfattribs={"insert": p(2, 140), "char_height": 2, "line_spacing_factor": 1.5})
    msp.add_mtext("Unten rechts ausgerichteter Text", dxfattribs={"insert": p(110, 130), "char_height": 2,
                                                                   "width": 20, "attachment_point": 9})

    # Kerbs and edges as polylines with widths.
    msp.add_lwpolyline([p(142, 175), p(170, 175)], dxfattribs={"const_width": 2})
    msp.add_lwpolyline([p(142, 165), p(160, 165), p(170, 150), p(190, 150)], dxfattribs={"const_width": 1})
    msp.add_lwpolyline([(x0 + 200, y0 + 170, 0, 3), (x0 + 240, y0 + 170, 3, 0), (x0 + 255, y0 + 125, 0, 0)],
                       format="xyse")
    msp.add_lwpolyline([p(150, 125), p(180, 125), p(180, 140), p(150, 140)], close=True,
                       dxfattribs={"const_width": 1.5})
    msp.add_lwpolyline([(x0 + 200, y0 + 140, 0.5, 0.5, 0.5), (x0 + 220, y0 + 140, 0.5, 0.5, 0),
                        (x0 + 240, y0 + 140, 0.5, 0.5, 0)], format="xyseb")
    msp.add_polyline2d([p(185, 130), p(195, 135), p(205, 125)], dxfattribs={"default_start_width": 0.8,
                                                                            "default_end_width": 0.8})

    # A table of manholes: its picture block, placed by the table written below.
    table = doc.blocks.new_anonymous_block("T")
    for k in range(3):
        table.add_line((0, -4 * k), (30, -4 * k))
    table.add_line((0, 0), (0, -8))
    table.add_line((30, 0), (30, -8))
    table.add_mtext("Schacht", dxfattribs={"insert": (1, -1), "char_height": 1.5})
    table.add_mtext("Deckel 101.20", dxfattribs={"insert": (1, -5), "char_height": 1.5})
    return doc, table.name, p(80, 150)


def saved_with_table(doc, name, at, drawing):
    """Saves the drawing with a table (ACAD_TABLE, which ezdxf reads but does
    not make) whose picture is the block of that name, at the point given."""
    stream = io.StringIO()
    doc.write(stream)
    text = stream.getvalue()
    record = "\n".join(["  0", "ACAD_TABLE", "  5", doc.entitydb.next_handle(), "330",
                         doc.modelspace().block_record_handle, "100", "AcDbEntity", "  8", "0", "100",
                         "AcDbBlockReference", "  2", name, " 10", repr(at[0]), " 20", repr(at[1]), " 30", "0.0",
                         "100", "AcDbTable", "280", "0", " 91", "2", " 92", "1"]) + "\n"
    entities = text.index("\nENTITIES\n")
    end = text.index("  0\nENDSEC\n", entities)
    with open(drawing, "w", encoding="utf-8") as f:
        f.write(text[:end] + record + text[end:])


# What ezdxf makes of the drawing ---------------------------------------------

ALONG = {"LEFT": 0, "CENTER": 0.5, "RIGHT": 1, "ALIGNED": 0.5, "MIDDLE": 0.5, "FIT": 0.5}


def text_anchor(entity):
    """A single-line text's baseline point at its alignment and its
    direction, from ezdxf's box of it."""
    box = list(next(iter(disassemble.to_primitives([entity]))).vertices())
    if len(box) < 4:
        return None
    bottom_left, bottom_right, top_left = box[0], box[1], box[3]
    share = fonts.DESCENDER_FACTOR / (1 + fonts.DESCENDER_FACTOR)
    alignment = entity.get_placement()[0].name
    along = ALONG.get(alignment.split("_")[-1], 0)
    base = bottom_left + (top_left - bottom_left) * share
    return base + (bottom_right - bottom_left) * along, (bottom_right - bottom_left).normalize()


def mtext_lines(entity):
    """Each line of a multi-line text with its baseline point at the
    attachment's side, broken by ezdxf's word wrap."""
    h = entity.dxf.char_height
    measure = fonts.MonospaceFont(h, width_factor=0.6).text_width
    width = entity.dxf.get("width", 0) or None
    lines = text_tools.text_wrap(text_tools.plain_mtext(entity.text), width, measure)
    spacing = text_tools.leading(h, entity.dxf.get("line_spacing_factor", 1))
    block = h + spacing * (len(lines) - 1)
    row = (entity.dxf.attachment_point - 1) // 3
    first = -h if row == 0 else block / 2 - h if row == 1 else block - h
    turn = math.radians(entity.get_rotation())
    up = Vec3(-math.sin(turn), math.cos(turn))
    insert = Vec3(entity.dxf.insert)
    return [(line, insert + up * (first - spacing * k), Vec3(math.cos(turn), math.sin(turn)))
            for k, line in enumerate(lines)]


def decompose(entities):
    """The drawing's entities with block references and dimensions expanded:
    each reference's attributes and its block's constant attribute
    definitions (as texts of their value) with its block's entities."""
    for e in entities:
        if e.dxftype() == "INSERT":
            for instance in (e.multi_insert() if e.mcount > 1 else [e]):
                # ezdxf's instances shift an attribute's insertion point, not its alignment point.
                shift = Vec3(instance.dxf.insert) - Vec3(e.dxf.insert)
                yield from (a.copy().translate(*shift) for a in e.attribs)
                for definition in instance.block().query("ATTDEF"):
                    if definition.is_const and not definition.is_invisible:
                        value = definition.copy()
                        value.dxf.tag = value.dxf.text
                        yield value.transform(instance.matrix44())
                yield from decompose(instance.virtual_entities())
        elif e.dxftype() in ("DIMENSION", "ACAD_TABLE"):
            yield from decompose(virtual_entities(e))
        else:
            yield e


def expected(doc):
    """The lines (point lists), fills (outlines) and texts (content, baseline
    point, direction) of the drawing's model space."""
    lines, fills, texts = [], [], []
    for e in decompose(doc.modelspace()):
        kind = e.dxftype()
        if kind in ("TEXT", "ATTRIB", "ATTDEF"):
            if kind == "ATTRIB" and e.is_invisible:
                continue
            content = e.dxf.tag if kind == "ATTDEF" else text_tools.plain_text(e.dxf.text)
            anchor = text_anchor(e)
            if content and anchor:
                texts.append((content,) + anchor)
        elif kind == "MTEXT":
            texts += mtext_lines(e)
        elif kind in ("LWPOLYLINE", "POLYLINE") and e.has_width:
            ocs = e.ocs()
            for polygon in TraceBuilder.from_polyline(e).polygons():
                fills.append([ocs.to_wcs(Vec3(v)) for v in polygon])
        elif kind == "SOLID":
            fills.append([e.dxf.vtx0, e.dxf.vtx1, e.dxf.vtx3, e.dxf.vtx2])
        elif kind in ("LINE", "ARC", "CIRCLE", "LWPOLYLINE", "POLYLINE"):
            lines.append(list(path.make_path(e).flattening(0.0005)))
    return lines, fills, texts


# What the picture draws -------------------------------------------------------

class Picture:
    def __init__(self, svg, frame):
        self.width = int(re.search(r'<svg[^>]* width="(\d+)"', svg).group(1))
        self.height = int(re.search(r'<svg[^>]* height="(\d+)"', svg).group(1))
        self.frame = frame
        self.scale = (SIDE - 2 * MARGIN) / max(frame[2] - frame[0], frame[3] - frame[1])
        pairs = lambda s: [tuple(map(float, q.split(","))) for q in s.replace("M", " ").replace("L", " ")
                           .replace("Z", " ").split()]
        self.lines = [pairs(s) + (pairs(s)[:1] if kind == "gon" else [])
                      for kind, s in re.findall(r'<poly(line|gon)[^>]* points="([^"]*)"', svg)]
        self.fills = [pairs(s) for s in re.findall(r'<path fill-rule="evenodd"[^>]* d="([^"]*)"', svg)]
        self.texts = []
        pattern = r'<g transform="translate\(([-\d.]+),([-\d.]+)\) rotate\(([-\d.]+)\)"[^>]*>(.*?)</g>'
        for px, py, degrees, inner in re.findall(pattern, svg):
            turn = math.radians(float(degrees))
            for dy, content in re.findall(r'<text x="0" y="([-\d.]+)"[^>]*>([^<]*)</text>', inner):
                if content:
                    self.texts.append((content.replace("&amp;", "&"), (float(px) - float(dy) * math.sin(turn),
                                                                      float(py) + float(dy) * math.cos(turn))))

    def pixel(self, p):
        return (MARGIN + (p[0] - self.frame[0]) * self.scale,
                self.height - MARGIN - (p[1] - self.frame[1]) * self.scale)

    def inside(self, points):
        return all(-2 <= x <= self.width + 2 and -2 <= y <= self.height + 2 for x, y in points)


def off_segment(q, a, b):
    ax, ay, bx, by = a[0], a[1], b[0], b[1]
    dx, dy = bx - ax, by - ay
    t = 0 if dx == dy == 0 else max(0, min(1, ((q[0] - ax) * dx + (q[1] - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(q[0] - ax - t * dx, q[1] - ay - t * dy)


def off(q, shapes, closed):
    """How far the point lies from the nearest of the shapes' edges."""
    best = math.inf
    for s in shapes:
        edges = list(zip(s, s[1:])) + ([(s[-1], s[0])] if closed and len(s) > 2 else [])
        for a, b in edges or [(s[0], s[0])]:
            best = min(best, off_segment(q, a, b))
    return best


def compare(picture, lines, fills, texts, name):
    """Problems found, each named, and the largest offset (pixels) of what
    was found."""
    problems = []
    largest = 0.0
    for kind, want, have, closed in (("line", lines, picture.lines, False), ("fill", fills, picture.fills, True)):
        want = [[picture.pixel(p) for p in s] for s in want]
        want = [s for s in want if picture.inside(s)]
        have = [s for s in have if picture.inside(s)]
        for s in want:
            worst = max(off(q, have, closed) for q in s)
            if worst > TOLERANCE:
                problems.append(f"{name}: {kind} through {s[0]} drawn {worst:.2f} px off")
            largest = max(largest, worst)
        for s in have:
            worst = max(off(q, want, closed) for q in s)
            if worst > TOLERANCE:
                problems.append(f"{name}: {kind} drawn through {s[0]} is {worst:.2f} px off any expected")
            largest = max(largest, worst)
    drawn = {}
    for content, at in picture.texts:
        drawn.setdefault(content, []).append(at)
    want_count = {}
    for content, point, direction in texts:
        at = picture.pixel(point)
        if not picture.inside([at]):
            continue
        want_count[content] = want_count.get(content, 0) + 1
        found = min((math.hypot(at[0] - x, at[1] - y) for x, y in drawn.get(content, [])), default=math.inf)
        if found > TOLERANCE:
            problems.append(f"{name}: text {content!r} at {at} drawn {found:.2f} px off")
        largest = max(largest, found)
    for content, ats in drawn.items():
        if len([a for a in ats if picture.inside([a])]) > want_count.get(content, 0):
            problems.append(f"{name}: text {content!r} drawn {len(ats)} times, expected {want_count.get(content, 0)}")
    return problems, largest


def main():
    args = arguments()
    failed = False
    for number, at in enumerate([(0.0, 0.0), (32500000.0, 5600000.0)]):
        drawing = os.path.join(args.out, f"survey_{number}.dxf")
        saved_with_table(*survey_drawing(at), drawing)
        lines, fills, texts = expected(ezdxf.readfile(drawing))
        # Then every dimension moved, its picture with it, as ezdxf moves one:
        # by its block's insertion point where it files one, else by its block.
        moved = ezdxf.readfile(drawing)
        dimensions = moved.modelspace().query("DIMENSION")
        for e in dimensions:
            e.translate(MOVED_BY[0], MOVED_BY[1], 0)
        frames = {"portrait": (ATTRIBUTES, 0), "landscape": (BANDS, 0), "dimensions": (DIMENSIONS, 0),
                  "texts": (TEXTS, 0), "moved": (DIMENSIONS, 1)}
        script, pictures = [], {}
        for name, ((a, b, c, d), after) in frames.items():
            frame = (at[0] + a, at[1] + b, at[0] + c, at[1] + d)
            pictures[name] = (os.path.join(args.out, f"survey_{number}_{name}.svg"), frame, after)
            if after and len(script) == 4:
                script.append("MOVE\n" + " ".join("#" + e.dxf.handle for e in dimensions) +
                              f"\n0,0\n{MOVED_BY[0]!r},{MOVED_BY[1]!r}")
            script.append(f"DISPLAYIMAGE {pictures[name][0]} {frame[0]!r},{frame[1]!r} {frame[2]!r},{frame[3]!r}")
        for picture_file, _, _ in pictures.values():
            if os.path.exists(picture_file):
                os.remove(picture_file)
        run = subprocess.run([args.vantor, "--open", drawing], input="\n".join(script) + "\n", capture_output=True,
                             text=True, timeout=300)
        if run.returncode != 0:
            print("FAIL vantor", run.returncode, run.stdout[-2000:], run.stderr[-2000:])
            failed = True
            continue
        problems, largest = [], 0.0
        for name, (picture_file, frame, after) in pictures.items():
            picture = Picture(open(picture_file, encoding="utf-8").read(), frame)
            # The picture takes the window's proportions, its longer side 1600 pixels.
            dx, dy = frame[2] - frame[0], frame[3] - frame[1]
            if max(picture.width, picture.height) != SIDE or \
                    abs((picture.width - 2 * MARGIN) * dy - (picture.height - 2 * MARGIN) * dx) > max(dx, dy):
                problems.append(f"{name}: a picture of {picture.width} x {picture.height} for a window of {dx} x {dy}")
            found, off_by = compare(picture, *(expected(moved) if after else (lines, fills, texts)),
                                    f"{number} {name}")
            problems += found
            largest = max(largest, off_by)
        for p in problems:
            print("FAIL", p)
        failed = failed or bool(problems)
        print("ok" if not problems else "FAIL", f"drawing {number}: {len(lines)} lines, {len(fills)} fills,",
              f"{len(texts)} texts compared, at most {largest:.3f} px off")
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
