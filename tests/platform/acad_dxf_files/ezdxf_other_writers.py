"""Drawings as other writers give them (fixtures/other_writers, made by
fixtures/make_other_writers.py), opened and saved by vantor and read back by
ezdxf: for each row of the table every entity of every layout and block equal
to ezdxf's reading of the input, a clean recover, and what the row adds
(dimension styles, layouts, notes), every object a dictionary lists owned by it,
the groups of multi-line texts within 250 characters, the saved drawing read by
ezdxf without repairs and by GDAL's ogrinfo without an error (for some rows drawn as
the writer meant it); for some rows the saved drawing saved again the same byte for
byte. Texts with further columns of their own erased and moved out and back with
them, and the moves undone. Then the files that are not read or read
with a note: what vantor says of each.

  ezdxf_other_writers.py --vantor EXE --out DIR"""
import os
import re
import subprocess
import sys

import ezdxf
from ezdxf import recover
from ezdxf.render.arrows import ARROWS as EZDXF_ARROWS

from ezdxf_drawing_parts import entity_row
from ezdxf_round_trip import arguments, same_rows

FIXTURES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "fixtures", "other_writers")
ARROWS = ("dimblk", "dimblk1", "dimblk2")


def entities(doc):
    """Every entity by the layout or block that holds it (the block's name for layouts
    too: files before R13 name no layouts), with the vertices of polylines and the
    attributes of block references."""
    rows = []
    for block in doc.blocks:
        name = block.name.upper().replace("$", "*")
        if name in made_arrows(doc):
            continue
        for e in block:
            rows.append((name, entity_row(e)))
            if e.dxftype() == "POLYLINE":
                rows += [(name, "vertex", vertex_row(e, v)) for v in e.vertices]
            if e.dxftype() == "INSERT":
                rows += [(name, "attribute", entity_row(a)) for a in e.attribs]
    if doc.dxfversion == "AC1009":
        rows = [without_attribute_type(row) for row in rows]
    return sorted(rows, key=repr)


def made_arrows(doc):
    """The names of the arrow blocks ezdxf makes itself as it reads a drawing of R13 or R14."""
    if doc.loaded_dxfversion not in ("AC1012", "AC1014"):
        return set()
    return {EZDXF_ARROWS.block_name(name).upper() for name in EZDXF_ARROWS.__acad__}


def without_attribute_type(row):
    """ezdxf reads the one 71 of an R12 attribute (its generation flags) as the
    multi-line attribute type of R2018 too: that is left out."""
    entity = row[-1]
    if entity[0] not in ("ATTRIB", "ATTDEF"):
        return row
    attribs = tuple((k, v) for k, v in entity[1] if k != "attribute_type")
    return row[:-1] + ((entity[0], attribs) + entity[2:],)


def vertex_row(polyline, vertex):
    """A vertex as it compares: the vertices of a 3D polyline are 3D vertices (flag 32)
    whether the file gives them that flag or leaves it to the polyline's."""
    row = entity_row(vertex)
    if not polyline.is_3d_polyline:
        return row
    attribs = dict(row[1])
    attribs["flags"] = attribs.get("flags", 0) | 32
    return (row[0], tuple(sorted(attribs.items()))) + row[2:]


def tables(doc):
    """Layers (colour, linetype), linetypes (pattern) and text styles (font) by name."""
    rows = [("layer", l.dxf.name.upper(), l.dxf.color, l.dxf.linetype.upper()) for l in doc.layers]
    rows += [("linetype", t.dxf.name.upper(), tuple(t.pattern_tags.tags) if t.pattern_tags else ())
             for t in doc.linetypes]
    rows += [("style", s.dxf.name.upper(), s.dxf.font) for s in doc.styles]
    return sorted(rows, key=repr)


def dimstyle_arrows(doc):
    return sorted((s.dxf.name.upper(),) + tuple(s.dxf.get(a, "") for a in ARROWS) for s in doc.dimstyles)


def sheets(doc):
    """The blocks of further paper spaces that an R12 drawing gives (*Paper_Space0, ...)
    as the layouts that show them, with their entities."""
    if doc.dxfversion == "AC1009":
        names = [b.name.upper() for b in doc.blocks if re.fullmatch(r"\*PAPER_SPACE\d+", b.name.upper())]
    else:
        names = [layout.block_record_name.upper() for layout in doc.layouts if layout.name != "Model"]
        names = [n for n in names if n != "*PAPER_SPACE"]
    return sorted((n, len(doc.blocks.get(n))) for n in names)


def header_units(doc):
    return [(name, doc.header.get(name)) for name in ("$INSUNITS", "$LUNITS")]


def layouts(doc):
    """The layouts with their entities; an R12 drawing has model space only."""
    return sorted((layout.name, len(layout)) for layout in doc.layouts)


def objects(doc):
    """The objects by kind, with the plot settings by name and the name of the dictionary
    that lists each, if one does; the extension dictionaries of entities with them."""
    listed = {}
    for d in doc.objects.query("DICTIONARY"):
        for key, entry in d.items():
            listed[entry.dxf.handle if hasattr(entry, "dxf") else entry] = key
    rows = [(o.dxftype(), o.dxf.get("page_setup_name", "") if o.dxftype() == "PLOTSETTINGS" else "",
             listed.get(o.dxf.handle, "")) for o in doc.objects if o.dxftype() in ("PLOTSETTINGS", "DICTIONARY", "XRECORD")]
    rows += [(e.dxftype(), "extension dictionary", tuple(e.get_extension_dict().keys()))
             for e in doc.modelspace() if e.has_extension_dict]
    return sorted(rows)


def angles(doc):
    """The angles of arcs, texts and block references exactly as filed: an angle is
    turned to radians and back, and must come back as written (30, not
    29.999999999999996)."""
    names = ("start_angle", "end_angle", "rotation")
    return sorted((e.dxftype(), name, repr(e.dxf.get(name))) for e in doc.modelspace()
                  for name in names if e.dxf.is_supported(name) and e.dxf.hasattr(name))


def filed_spaces(doc):
    """The space flag (67) of each attribute and its SEQEND as the file gives it: ezdxf
    reads an attribute into the space of its block reference whatever the file says."""
    with open(doc.filename, encoding="cp1252") as f:
        lines = [line.strip() for line in f]
    rows, kind, space = [], None, 0
    for code, value in zip(lines[::2], lines[1::2]):
        if code == "0":
            if kind in ("ATTRIB", "SEQEND"):
                rows.append((kind, space))
            kind, space = value, 0
        elif code == "67":
            space = int(value)
    return sorted(rows)


def zero_normal_notes(fixture):
    """The note on each normal (0, 0, 0) of the fixture, naming its line."""
    with open(os.path.join(FIXTURES, fixture), encoding="cp1252") as f:
        lines = [line.strip() for line in f]
    kinds = [(i, lines[i + 1]) for i in range(0, len(lines) - 1, 2) if lines[i] == "0"]
    notes = []
    for i in range(0, len(lines) - 5, 2):
        if lines[i] == "210" and lines[i + 1:i + 6:2] == ["0.0", "0.0", "0.0"]:
            kind = [k for at, k in kinds if at < i][-1]
            notes.append(f"line {i + 1}: {kind} normal (210) 0.0, 0.0, 0.0 gives no direction: read as 0, 0, 1")
    return notes


def boundary_without_data_note(fixture):
    """The note on the boundary that gives its type (92 7) and nothing after it, naming
    the line of the style (75) where its data should have been."""
    with open(os.path.join(FIXTURES, fixture), encoding="cp1252") as f:
        lines = [line.strip() for line in f]
    at = next(i for i in range(0, len(lines) - 2, 2) if lines[i:i + 3] == ["92", "7", "75"])
    return f"line {at + 3}: HATCH boundary 2 of 2 left out: the file gives no path data for it"


def fills(doc):
    """Each hatch's solid flag, pattern name and number of boundaries."""
    return sorted((e.dxf.solid_fill, e.dxf.get("pattern_name", ""), len(e.paths))
                  for e in doc.modelspace().query("HATCH"))


def sweeps(doc):
    """The sweep of each arc as ezdxf measures it, in degrees."""
    return sorted((tuple(e.dxf.center), round(e.construction_tool().angle_span, 9))
                  for e in doc.modelspace().query("ARC"))


def strange_owners(doc):
    """The objects a dictionary of any kind lists whose owner is not that dictionary."""
    rows = []
    for d in doc.objects:
        if d.dxftype() in ("DICTIONARY", "ACDBDICTIONARYWDFLT"):
            for key, entry in d.items():
                entry = doc.entitydb.get(entry) if isinstance(entry, str) else entry
                if entry is not None and entry.dxf.get("owner") != d.dxf.handle:
                    rows.append((d.dxftype(), key, entry.dxftype(), entry.dxf.get("owner")))
    return rows


def layer_linetypes(doc):
    return sorted((l.dxf.name.upper(), l.dxf.linetype.upper()) for l in doc.layers)


# (fixture, what else must be equal, the notes vantor must print (one or a list) or
# None, the drawing ezdxf reads as the writer meant it when it does not read the
# fixture so)
ROWS = [
    ("layer_before_marker.dxf", [], None, None),
    # ezdxf itself does not take a hatch's layer after its boundaries.
    ("layer_after_data.dxf", [], None, "layer_before_marker.dxf"),
    ("comment_first_line.dxf", [], None, None),
    ("mtext_columns_R2018.dxf", [], "MTEXT \"Embedded Object\" left out", None),
    ("mtext_columns_R2007.dxf", [], None, None),
    ("dimstyle_and_sheet_R12.dxf", [dimstyle_arrows, sheets], None, None),
    ("mtext_defined_height_R2010.dxf", [], None, None),
    ("newer_version.dxf", [], "$ACADVER \"AC1040\" is newer than the versions known here: read as AC1032", None),
    # R12 and older writers. A dimension style's 5 is its arrow block's name.
    ("r12_dimblk_empty.dxf", [dimstyle_arrows], None, None),
    ("r12_dimblk_ARROW.dxf", [dimstyle_arrows], None, None),
    ("r12_dimblk_DOT.dxf", [dimstyle_arrows], None, None),
    ("r12_dimblk_AB.dxf", [dimstyle_arrows], None, None),
    # Points whose coordinates stand apart; ezdxf itself takes them in order only.
    ("coord_order.dxf", [], None, "coord_order_meant.dxf"),
    # Generation flags, field lengths and locked positions of texts and attributes.
    ("attdef_mirror_flags.dxf", [], None, None),
    ("attribute_fields_R2018.dxf", [], None, None),
    # Table records marked only as such.
    ("r12_layer_partial_marker.dxf", [tables], None, None),
    # ezdxf itself reads records of R13 and later only with their own marker.
    ("common_marker_records.dxf", [tables], None, "common_marker_records_meant.dxf"),
    ("r12_3dpoly_vertex_without_flag.dxf", [], None, None),
    # ezdxf reads a file with a byte-order mark only without it.
    ("bom_utf8_AC1021.dxf", [], None, "bom_utf8_AC1021_meant.dxf"),
    ("no_eof.dxf", [], "line 45: the file ends after section ENTITIES without its final EOF: read as complete", None),
    ("cr_only_lines.dxf", [], None, None),
    ("header_closed_early.dxf", [header_units],
     "line 13: ENDSEC inside the HEADER passed over: the variables after it are read as the header's", None),
    ("model_space_twice.dxf", [], "BLOCK_RECORD \"*Model_Space\" given twice", None),
    ("polyface_marked_3d.dxf", [], None, None),
    ("texts_with_nul.dxf", [], None, None),
    ("r12_layouts_dangling.dxf", [layouts],
     'LAYOUT #26 "Layout2" links block record #23, which the file does not hold: left out', None),
    # Every fault above in one R12 drawing without handles, near the origin and at
    # national-grid coordinates.
    ("r12_writer.dxf", [dimstyle_arrows, tables], None, "r12_writer_meant.dxf"),
    # R12 blocks that insert blocks the file defines after them.
    ("fwd_r12.dxf", [], None, None),
    ("blocks_defined_later_r12.dxf", [], None, None),
    # Entities in the plane seen from below (what mirroring makes) and in a slanted
    # one, near the origin and at national-grid coordinates.
    ("ocs_move.dxf", [], None, None),
    ("ocs_survey.dxf", [], None, None),
    ("move_in_planes.dxf", [], None, None),
    # A multi-line text turned by its direction (11), and texts of each drawing direction (72).
    ("mtext_dir.dxf", [], None, None),
    ("mtext_flow.dxf", [], None, None),
    ("hatch_solid_SOLID_us.dxf", [], None, None),
    ("ps_owner_bad.dxf", [layouts],
     "line 1771: LINE #2F links owner #1F0, which the file does not hold: placed in *Paper_Space", None),
    ("sortents_null.dxf", [], "line 2871: SORTENTSTABLE entry for no entity (331 0) left out", None),
    # Handles left empty or given twice: a fresh one, every entity kept.
    ("handle_empty.dxf", [], "line 1773: LINE has an empty handle: given a fresh one", "handles_meant.dxf"),
    ("handle_repeated.dxf", [], "line 1839: CIRCLE repeats handle 2F of an object before it: given a fresh one",
     "handles_meant.dxf"),
    ("r12_handle_repeated.dxf", [], "line 1097: LINE repeats handle 18 of an object before it: given a fresh one",
     "r12_handles_meant.dxf"),
    # A normal (0, 0, 0) is read as (0, 0, 1): every number stays as filed (the arc's
    # start angle 30).
    ("zero_normal.dxf", [angles], zero_normal_notes("zero_normal.dxf"), "zero_normal_meant.dxf"),
    # The linetype generation bit (128) of 2D polylines open, closed, curve and spline fit.
    ("polyline_linetype_flag_R12.dxf", [], None, None),
    ("polyline_linetype_flag_R2000.dxf", [], None, None),
    ("polyline_linetype_flag_R2018.dxf", [], None, None),
    # Hatches that declare a boundary without its path: the other boundary and the pattern stay.
    ("hatch_without_path.dxf", [], ["line 1805: HATCH boundary 1 of 1 left out: the file gives no path data for it",
                                    "line 1887: HATCH boundary 2 of 2 left out: the file gives no path data for it"],
     None),
    # Objects without an owner: under the dictionary that lists them, or without one.
    ("objects_without_owner.dxf", [objects], None, None),
    ("r12_dictionaries_without_owner.dxf", [layouts],
     'LAYOUT #26 "Layout2" links block record #23, which the file does not hold: left out', None),
    # Attributes of block references in the active layout and in a further one.
    ("paper_space_attributes.dxf", [layouts, filed_spaces], None, None),
    # Solid fills named "SOLID,_O", "SOLID,_I" or not at all stay solid.
    ("hatch_solid_flag.dxf", [fills], None, "hatch_solid_flag_meant.dxf"),
    # Objects of a dictionary with a default filed without an owner get it.
    ("placeholder_without_owner.dxf", [], None, None),
    # A boundary that gives its type and no data is left out with a note naming its line.
    ("hatch_boundary_without_data_AC1015.dxf", [fills], boundary_without_data_note("hatch_boundary_without_data_AC1015.dxf"),
     "hatch_boundary_without_data_AC1015_meant.dxf"),
    ("hatch_boundary_without_data_AC1021.dxf", [fills], boundary_without_data_note("hatch_boundary_without_data_AC1021.dxf"),
     "hatch_boundary_without_data_AC1021_meant.dxf"),
    # Arcs of a whole turn keep it.
    ("arc_whole_circle.dxf", [sweeps, angles], None, None),
    # Points in a slanted plane, linetypes of layers the file holds no record of and a
    # multi-line text over several groups come out of a second save as of the first.
    ("saved_twice.dxf", [layer_linetypes], None, None),
    # An R14 writer's entities filed in ENTITIES under an anonymous block's record, with
    # their vertices, face records and attributes: all go into the block.
    ("owned_by_other_block.dxf", [], None, "owned_by_other_block_meant.dxf"),
    # Links to layouts and owners the file does not hold are taken as none; a linetype
    # CONTINUOUS named and not defined is the built-in Continuous.
    ("layout_links_dangling.dxf", [],
     ["BLOCK_RECORD #31 links layout #26, which the file does not hold: taken as none",
      "BLOCK_RECORD #1F links layout #22, which the file does not hold: taken as none"], None),
    ("owners_dangling.dxf", [objects, layer_linetypes],
     ["LAYER #11 links owner #70, which the file does not hold: owned by its table",
      "DICTIONARY #30 links owner #71, which the file does not hold: taken as filed without one",
      "XRECORD #31 links owner #72, which the file does not hold: taken as filed without one"], None),
    ("linetype_named_only.dxf", [layer_linetypes], "LINE has an empty handle: given a fresh one", None),
]

# The rows whose saved drawing is saved again, which must give it byte for byte (each
# costs a run of vantor): those that changed on a second save, and drawings of every
# kind of entity in planes of every sense.
SAVED_AGAIN = {"hatch_solid_flag.dxf", "placeholder_without_owner.dxf", "hatch_boundary_without_data_AC1015.dxf",
               "arc_whole_circle.dxf", "saved_twice.dxf", "ocs_survey.dxf", "move_in_planes.dxf",
               "layer_before_marker.dxf", "r12_writer.dxf", "mtext_columns_R2018.dxf", "owned_by_other_block.dxf",
               "layout_links_dangling.dxf", "owners_dangling.dxf", "linetype_named_only.dxf"}

# (fixture, what vantor must say); none of them is read.
REFUSED = [
    ("binary.dxf", "line 1: the file is a binary DXF file, which is not read: save the drawing as ASCII DXF"),
    ("drawing.dwg", "line 1: the file is a DWG drawing (AC1032), which is not read: save the drawing as ASCII DXF"),
    # Blocks that insert each other, the second defined after the first.
    ("blocks_loop_later_r12.dxf", 'the block references loop: "AUSSEN" inserts "INNEN", which inserts "AUSSEN"'),
]


def round_trip(out, fixture, extra, note, meant):
    failed = False
    source = os.path.join(FIXTURES, fixture)
    saved = os.path.join(out, fixture.replace(".dxf", "_saved.dxf"))
    run = subprocess.run([VANTOR, "--open", source, "--save", saved], input="",
                         capture_output=True, text=True)
    if run.returncode != 0:
        print("FAIL", fixture, "vantor:", run.stdout, run.stderr)
        return True
    said = run.stdout + run.stderr
    for expected in [note] if isinstance(note, str) else note or []:
        if expected not in said:
            print("FAIL", fixture, "no note", repr(expected), "in", said)
            failed = True
    if not note and "not read" in said:
        print("FAIL", fixture, "groups not read:", said)
        failed = True
    original = ezdxf_reading(os.path.join(FIXTURES, meant or fixture))
    try:
        back, auditor = recover.readfile(saved)
    except ezdxf.DXFError as e:
        print("FAIL", fixture, "recover refuses the saved drawing:", e)
        return True
    if auditor.has_errors or auditor.has_fixes:
        print("FAIL", fixture, "recover:", [(e.code, e.message) for e in auditor.errors + auditor.fixes])
        failed = True
    for rows in [entities] + extra:
        failed = not same_rows(f"{fixture} {rows.__name__}", rows(original), rows(back)) or failed
    failed = other_readers(saved, fixture, os.path.join(FIXTURES, meant or fixture)) or failed
    if strange_owners(back):
        print("FAIL", fixture, "objects not owned by the dictionary that lists them:", strange_owners(back))
        failed = True
    if fixture in SAVED_AGAIN:
        failed = saved_again_differs(saved, fixture) or failed
    return long_groups(saved, fixture) or failed


# The rows whose saved drawing GDAL must draw as the drawing the writer meant (blocks
# inserted drawn with their entities).
DRAWN_ALIKE = {"owned_by_other_block.dxf"}
GEOMETRY = re.compile(r"^  [A-Z]+( ZM| Z| M)? (\(|EMPTY)")


def other_readers(saved, fixture, original):
    """Whether ezdxf (strict, as a program that does not repair files) or GDAL's reader
    refuses the saved drawing, or GDAL draws it otherwise than the drawing meant."""
    failed = False
    try:
        ezdxf.readfile(saved)
    except (ezdxf.DXFError, UnicodeDecodeError) as e:
        print("FAIL", fixture, "ezdxf (strict):", e)
        failed = True
    drawn, said = gdal_drawing(saved)
    if said:
        print("FAIL", fixture, "ogrinfo:", said)
        return True
    meant = gdal_drawing(original)[0] if fixture in DRAWN_ALIKE else drawn
    if drawn != meant:
        print("FAIL", fixture, "GDAL draws otherwise:", [g[:80] for g in sorted(set(drawn) ^ set(meant))])
        failed = True
    return failed


def gdal_drawing(path):
    """The geometries GDAL's ogrinfo reads of the drawing, in order, and what it
    reported of a fault (empty when none)."""
    try:
        run = subprocess.run(["ogrinfo", "-ro", "-al", path], capture_output=True, text=True)
    except FileNotFoundError:
        return [], "ogrinfo not found (gdal-bin: tools/install-deps.sh installs it)"
    fault = run.returncode != 0 or "ERROR" in run.stderr
    return [line for line in run.stdout.splitlines() if GEOMETRY.match(line)], (run.stderr if fault else "")


def saved_again_differs(saved, fixture):
    """Whether the saved drawing, opened and saved again, comes out changed."""
    again = saved.replace("_saved.dxf", "_saved_again.dxf")
    run = subprocess.run([VANTOR, "--open", saved, "--save", again], input="", capture_output=True, text=True)
    with open(saved, "rb") as a, open(again, "rb") if run.returncode == 0 else open(os.devnull, "rb") as b:
        first, second = a.read().split(b"\n"), b.read().split(b"\n")
    if first == second:
        return False
    at = next((i for i, (x, y) in enumerate(zip(first, second)) if x != y), min(len(first), len(second)))
    print("FAIL", fixture, "saved again differs from line", at + 1, first[at:at + 1], second[at:at + 1],
          run.stdout, run.stderr)
    return True


def long_groups(saved, fixture):
    """Whether a text group of a multi-line text in the saved drawing holds more than
    the 250 characters the format allows a piece of it."""
    with open(saved, encoding="cp1252") as f:
        lines = [line.rstrip("\n") for line in f]
    long, kind = [], None
    for i in range(0, len(lines) - 1, 2):
        kind = lines[i + 1] if lines[i].strip() == "0" else kind
        if kind == "MTEXT" and lines[i].strip() in ("1", "3") and len(lines[i + 1]) > 250:
            long.append(i + 2)
    if long:
        print("FAIL", fixture, "groups longer than 250 characters at lines", long[:5])
    return bool(long)


def erase_meshes(out):
    """ERASE of a polyface mesh and a polygon mesh (kept as filed) takes their vertices,
    face records and SEQENDs with them, and UNDO brings all back."""
    source = os.path.join(FIXTURES, "move_every_kind.dxf")
    erased, undone = os.path.join(out, "meshes_erased.dxf"), os.path.join(out, "meshes_undone.dxf")
    meshes = [e.dxf.handle for e in ezdxf.readfile(source).modelspace().query("POLYLINE")
              if e.get_mode() in ("AcDbPolyFaceMesh", "AcDbPolygonMesh")]
    script = "ERASE\n" + " ".join(f"#{h}" for h in meshes) + f"\nSAVEAS {erased}\nUNDO\nSAVEAS {undone}\n"
    run = subprocess.run([VANTOR, "--open", source], input=script, capture_output=True, text=True)
    failed = len(meshes) != 2 or run.returncode != 0
    if not failed:
        try:
            left = [e for e in ezdxf.readfile(erased).modelspace() if e.dxftype() in ("POLYLINE", "VERTEX", "SEQEND")]
            with open(erased, encoding="cp1252") as f:
                filed = [line.strip() for line in f].count("VERTEX")
            failed = any(e.dxf.handle in meshes or e.dxftype() != "POLYLINE" for e in left) or \
                filed != sum(len(e.vertices) for e in left)
            failed = not same_rows("meshes erased and undone", entities(ezdxf_reading(source)),
                                   entities(ezdxf.readfile(undone))) or failed
        except ezdxf.DXFError as e:
            print("FAIL meshes erased:", e)
            failed = True
    if failed:
        print("FAIL erase of the meshes", meshes, run.stdout, run.stderr)
        return True
    print("ok erase of a polyface and a polygon mesh with their vertices")
    return False


def whole_arcs_drawn(out):
    """DISPLAYIMAGE draws each arc of a whole turn round its circle, not as a point."""
    source = os.path.join(FIXTURES, "arc_whole_circle.dxf")
    svg = os.path.join(out, "arc_whole_circle.svg")
    failed = False
    for frame in ("-4,-4 13,4", "3444996,5540996 3445013,5541004"):
        run = subprocess.run([VANTOR, "--open", source], input=f"DISPLAYIMAGE {svg} {frame}\n",
                             capture_output=True, text=True)
        with open(svg) if run.returncode == 0 else open(os.devnull) as f:
            drawn = re.findall(r'<polyline[^>]* points="([^"]*)"', f.read())
        spans = []
        for points in drawn:
            xs = [float(p.split(",")[0]) for p in points.split()]
            spans.append(max(xs) - min(xs))
        # Radius 3 and 2 in a frame 17 wide, 1600 pixels: some 560 and 375 across.
        if len(spans) != 2 or min(spans) < 300:
            print("FAIL whole arcs drawn in", frame, "across", spans, run.stdout, run.stderr)
            failed = True
    if not failed:
        print("ok whole arcs drawn round their circles")
    return failed


def ezdxf_reading(path):
    """The drawing as ezdxf reads it; by its recover where it refuses the file (a file
    without its final EOF, handles left empty)."""
    try:
        return ezdxf.readfile(path)
    except (ezdxf.DXFStructureError, ValueError):
        return recover.readfile(path)[0]


def mtext_handles(path):
    """The handles of the file's multi-line texts as filed: ezdxf reads linked column
    texts into the first one."""
    with open(path, encoding="utf-8") as f:
        lines = [line.strip() for line in f]
    return [lines[i + 3] for i in range(len(lines) - 3) if lines[i] == "0" and lines[i + 1] == "MTEXT"]


def erase_columns(out):
    """ERASE of a text with columns takes the texts its columns go on in with it,
    once when they are selected too; UNDO brings them all back."""
    source = os.path.join(FIXTURES, "mtext_columns_R2007.dxf")
    saved = os.path.join(out, "mtext_columns_erased.dxf")
    texts = mtext_handles(source)
    for selected, then, left_over in ((f"#{texts[0]}", "", []), (" ".join(f"#{t}" for t in texts), "", []),
                                      (f"#{texts[0]}", "UNDO\n", texts)):
        run = subprocess.run([VANTOR, "--open", source, "--save", saved], input=f"ERASE\n{selected}\n{then}",
                             capture_output=True, text=True)
        left = mtext_handles(saved) if run.returncode == 0 else None
        if len(texts) < 2 or left != left_over or "could not be erased" in run.stdout:
            print("FAIL erase of", selected, then, "leaves", left, run.stdout, run.stderr)
            return True
    print("ok erase of a text with", len(texts) - 1, "linked column texts")
    return False


def mtext_places(path):
    """The insertion point of each multi-line text as filed, by handle."""
    with open(path, encoding="utf-8") as f:
        lines = [line.strip() for line in f]
    places, handle = {}, None
    for i in range(0, len(lines) - 1, 2):
        code, value = lines[i], lines[i + 1]
        if code == "0":
            handle = None
            kind = value
        elif code == "5" and kind == "MTEXT":
            handle = value
            places[handle] = [None, None]
        elif handle and code in ("10", "20"):
            places[handle][int(code) // 10 - 1] = float(value)
    return places


def move_columns(out):
    """MOVE of a text whose further columns are texts of their own (R2007 to
    R2013 writers) moves them along, out and back, with or without them
    selected too, and UNDO puts every column back: each within 1e-9."""
    failed = False
    cases = [(os.path.join(FIXTURES, "mtext_columns_R2007.dxf"), None)]
    for version in ("R2007", "R2010", "R2013"):
        for at in ((100, 100), (32512405, 32512395)):
            doc = ezdxf.new(version)
            doc.modelspace().add_mtext_static_columns(
                ["Schacht S1", "Schacht S2", "Schacht S3"], width=10, gutter_width=1, height=20,
                dxfattribs={"insert": at, "char_height": 1})
            source = os.path.join(out, f"columns_{version}_{at[0]}.dxf")
            doc.saveas(source)
            cases.append((source, version))
    for source, version in cases:
        texts = mtext_handles(source)
        first, all_of_them = f"#{texts[0]}", " ".join(f"#{t}" for t in texts)
        saved = [os.path.join(out, f"{os.path.basename(source)}_{n}.dxf") for n in range(4)]
        script = (f"MOVE\n{first}\n0,0\n1000,2000\nSAVEAS {saved[0]}\n"
                  f"MOVE\n{all_of_them}\n1000,2000\n0,0\nSAVEAS {saved[1]}\n"
                  f"UNDO\nSAVEAS {saved[2]}\nUNDO\n")
        run = subprocess.run([VANTOR, "--open", source, "--save", saved[3]], input=script, capture_output=True,
                             text=True)
        if run.returncode != 0:
            print("FAIL columns moved in", source, run.stdout, run.stderr)
            failed = True
            continue
        original = mtext_places(source)
        moved = {h: [original[h][0] + 1000, original[h][1] + 2000] for h in original}
        for file, want, what in zip(saved, (moved, original, moved, original),
                                    ("moved out", "moved back", "move back undone", "move out undone")):
            have = mtext_places(file)
            if len(original) < 2 or have.keys() != want.keys() or any(
                    abs(have[h][k] - want[h][k]) > 1e-9 for h in want for k in (0, 1)):
                print("FAIL columns", what, version or source, want, have)
                failed = True
    if not failed:
        print("ok columns moved along, out and back, and undone")
    return failed


def main():
    global VANTOR
    args = arguments()
    VANTOR = args.vantor
    failed = False
    for fixture, extra, note, meant in ROWS:
        failed = round_trip(args.out, fixture, extra, note, meant) or failed
    failed = erase_columns(args.out) or failed
    failed = move_columns(args.out) or failed
    failed = erase_meshes(args.out) or failed
    failed = whole_arcs_drawn(args.out) or failed
    for fixture, message in REFUSED:
        saved = os.path.join(args.out, fixture + "_saved.dxf")
        run = subprocess.run([VANTOR, "--open", os.path.join(FIXTURES, fixture), "--save", saved], input="",
                             capture_output=True, text=True)
        said = run.stdout + run.stderr
        if run.returncode == 0 or message not in said or os.path.exists(saved):
            print("FAIL", fixture, "status", run.returncode, "said:", said)
            failed = True
        else:
            print("ok", fixture, "refused")
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
