"""MOVE over every entity kind a drawing of ezdxf holds (fixtures/other_writers/
move_every_kind.dxf): vantor opens it, moves every model-space entity by a
vector (near the origin and out to national-grid coordinates) and saves it;
ezdxf reads both: each entity's defining points moved by the vector, its
extended data's world position (1011) moved too, and its point (1010),
displacement (1012), direction (1013), distance (1041) and scale factor
(1042) as they were. A solid of ACIS data cannot be moved and is named.

Then every kind that stands in a plane of its own, in the plane seen from
below (normal -Z, what mirroring makes) and in a slanted one
(fixtures/other_writers/move_in_planes.dxf, ocs_move.dxf, ocs_survey.dxf), and
entities whose normal is (0, 0, 0), read as (0, 0, 1) (zero_normal.dxf): each
moves by the vector in the world, its plane and angles as they were.

  ezdxf_move_every_kind.py --vantor EXE --out DIR"""
import os
import subprocess
import sys

import ezdxf
from ezdxf.math import Vec3

from ezdxf_round_trip import arguments

OTHER_WRITERS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "fixtures", "other_writers")
FIXTURE = os.path.join(OTHER_WRITERS, "move_every_kind.dxf")
# Each with the drawing as its writer meant it, where ezdxf does not read it so.
IN_PLANES = [("move_in_planes.dxf", None), ("ocs_move.dxf", None), ("ocs_survey.dxf", None),
             ("zero_normal.dxf", "zero_normal_meant.dxf")]
VECTORS = [(12.5, -7.25, 0.0), (32500000.0, 5600000.0, 0.0)]
NOT_MOVED = {"3DSOLID"}


def block_points(doc, name):
    """The first defining points of a dimension's picture."""
    return [p for e in doc.blocks.get(name) for p in points(doc, e)[:1]]


def points(doc, e):
    """An entity's defining points in the world."""
    kind, dxf = e.dxftype(), e.dxf
    if kind == "LINE":
        return [dxf.start, dxf.end]
    if kind == "POINT":
        return [dxf.location]
    if kind in ("CIRCLE", "ARC", "ELLIPSE"):
        return [dxf.center]
    if kind in ("TEXT", "MTEXT", "IMAGE", "WIPEOUT", "PDFUNDERLAY", "TOLERANCE"):
        return [dxf.insert]
    if kind == "LWPOLYLINE":
        return [Vec3(x, y, dxf.elevation) for x, y in e.get_points("xy")]
    if kind == "POLYLINE":
        return [v.dxf.location for v in e.vertices if not v.is_face_record]
    if kind in ("SOLID", "TRACE", "3DFACE"):
        return [dxf.vtx0, dxf.vtx1, dxf.vtx2, dxf.vtx3]
    if kind == "HATCH":
        return [Vec3(v[0], v[1], 0) for v in e.paths[0].vertices]
    if kind == "INSERT":
        return [dxf.insert] + [a.dxf.insert for a in e.attribs]
    if kind == "SPLINE":
        return list(e.control_points) + list(e.fit_points)
    if kind in ("RAY", "XLINE"):
        return [dxf.start]
    if kind == "DIMENSION":
        own = [dxf.get(n) for n in ("defpoint", "defpoint2", "defpoint3", "defpoint4", "text_midpoint")]
        return [p for p in own if p is not None] + block_points(doc, dxf.geometry)
    if kind == "LEADER":
        return list(e.vertices)
    if kind == "MULTILEADER":
        ctx = e.context
        found = [ctx.base_point, ctx.plane_origin, ctx.mtext.insert]
        for leader in ctx.leaders:
            found.append(leader.last_leader_point)
            found += [v for line in leader.lines for v in line.vertices]
        return found
    if kind == "MESH":
        return list(e.vertices)
    if kind == "MLINE":
        return [dxf.start_location] + [v.location for v in e.vertices]
    if kind == "HELIX":
        return [dxf.axis_base_point, dxf.start_point] + list(e.control_points)
    return []


def xdata(e):
    return [(code, tuple(value) if isinstance(value, tuple) or hasattr(value, "x") else value)
            for code, value in e.get_xdata("KELUA")]


def near(a, b):
    return all(abs(x - y) <= 1e-6 * max(1.0, abs(x)) for x, y in zip(a, b))


def check(original, moved, vector):
    failed = []
    v = Vec3(vector)
    kinds = set()
    for e in original.modelspace():
        kind, got = e.dxftype(), moved.entitydb.get(e.dxf.handle)
        kinds.add(kind)
        if got is None:
            failed.append(f"{kind} {e.dxf.handle} missing")
            continue
        shift = Vec3() if kind in NOT_MOVED else v
        want = [Vec3(p) + shift for p in points(original, e)]
        have = [Vec3(p) for p in points(moved, got)]
        if kind not in NOT_MOVED and not want:
            failed.append(f"{kind} has no defining point in this table")
        if len(want) != len(have) or not all(near(a, b) for a, b in zip(want, have)):
            failed.append(f"{kind} {e.dxf.handle}: {want} -> {have}")
        expected = [(c, tuple(Vec3(p) + shift) if c == 1011 else p) for c, p in xdata(e)]
        if any(c != d or not near(p if isinstance(p, tuple) else (p,), q if isinstance(q, tuple) else (q,))
               for (c, p), (d, q) in zip(expected, xdata(got))) or len(expected) != len(xdata(got)):
            failed.append(f"{kind} {e.dxf.handle} extended data: {expected} -> {xdata(got)}")
    return failed, kinds


def world_points(e):
    """An entity's defining points in the world, those of its plane turned there."""
    kind, dxf, ocs = e.dxftype(), e.dxf, e.ocs()
    if kind in ("CIRCLE", "ARC"):
        own = [dxf.center]
    elif kind == "TEXT":
        own = [dxf.insert] + ([dxf.align_point] if dxf.hasattr("align_point") else [])
    elif kind in ("SOLID", "TRACE"):
        own = [dxf.vtx0, dxf.vtx1, dxf.vtx2, dxf.vtx3]
    elif kind == "LWPOLYLINE":
        own = [Vec3(x, y, dxf.elevation) for x, y in e.get_points("xy")]
    elif kind == "POLYLINE":
        own = [Vec3(v.dxf.location.x, v.dxf.location.y, dxf.elevation.z) for v in e.vertices]
    elif kind == "HATCH":
        own = [Vec3(v[0], v[1], dxf.elevation.z) for v in e.paths[0].vertices]
    elif kind == "INSERT":
        return [ocs.to_wcs(dxf.insert)] + [a.ocs().to_wcs(a.dxf.insert) for a in e.attribs]
    else:
        return points(e.doc, e)
    return [ocs.to_wcs(p) for p in own]


def plane_of(e):
    """What a move leaves as it was: the plane and the angles in it."""
    names = ("extrusion", "rotation", "start_angle", "end_angle", "radius")
    return [(n, tuple(e.dxf.get(n)) if n == "extrusion" else e.dxf.get(n))
            for n in names if e.dxf.hasattr(n)]


def same_plane(a, b):
    """The same plane and angles: an angle worked out again from the moved points
    may differ in its last digits (1e-6 degrees on an arc of 3 m is 5e-8 mm)."""
    return [n for n, _ in a] == [n for n, _ in b] and all(
        near(p if isinstance(p, tuple) else (p,), q if isinstance(q, tuple) else (q,))
        for (_, p), (_, q) in zip(a, b))


def moved_in_planes(out, fixture, meant):
    """MOVE of every entity of the fixture by each vector, checked in the world."""
    source = os.path.join(OTHER_WRITERS, fixture)
    original = ezdxf.readfile(os.path.join(OTHER_WRITERS, meant or fixture))
    handles = " ".join("#" + e.dxf.handle for e in original.modelspace())
    failed = False
    for n, vector in enumerate(VECTORS):
        saved = os.path.join(out, fixture.replace(".dxf", f"_moved_{n}.dxf"))
        run = subprocess.run([VANTOR, "--open", source, "--save", saved],
                             input=f"MOVE\n{handles}\n0,0\n{vector[0]!r},{vector[1]!r}\n",
                             capture_output=True, text=True)
        if run.returncode != 0 or "could not be moved" in run.stdout + run.stderr:
            print("FAIL", fixture, "vantor:", run.returncode, run.stdout, run.stderr)
            failed = True
            continue
        moved = ezdxf.readfile(saved)
        problems, kinds = [], set()
        for e in original.modelspace():
            got = moved.entitydb.get(e.dxf.handle)
            kinds.add((e.dxftype(), tuple(round(c, 3) for c in e.dxf.get("extrusion", (0, 0, 1)))))
            want = [p + Vec3(vector) for p in world_points(e)]
            have = world_points(got) if got is not None else []
            if len(want) != len(have) or not all(near(a, b) for a, b in zip(want, have)):
                problems.append(f"{e.dxftype()} {e.dxf.handle} in plane {e.dxf.get('extrusion')}: {want} -> {have}")
            elif not same_plane(plane_of(e), plane_of(got)):
                problems.append(f"{e.dxftype()} {e.dxf.handle}: {plane_of(e)} -> {plane_of(got)}")
        for p in problems:
            print("FAIL", fixture, vector, p)
        failed = failed or bool(problems)
        if not problems:
            print("ok", fixture, vector, len(kinds), "kinds and planes moved in the world")
    return failed


def main():
    global VANTOR
    args = arguments()
    VANTOR = args.vantor
    original = ezdxf.readfile(FIXTURE)
    handles = " ".join("#" + e.dxf.handle for e in original.modelspace())
    failed = False
    for n, vector in enumerate(VECTORS):
        saved = os.path.join(args.out, f"moved_{n}.dxf")
        script = f"MOVE\n{handles}\n0,0\n{vector[0]!r},{vector[1]!r}\n"
        run = subprocess.run([args.vantor, "--open", FIXTURE, "--save", saved], input=script,
                             capture_output=True, text=True)
        said = run.stdout + run.stderr
        if run.returncode != 0 or "1 could not be moved (3DSOLID)" not in said:
            print("FAIL vantor:", run.returncode, said)
            failed = True
            continue
        moved = ezdxf.readfile(saved)
        auditor = moved.audit()
        problems, kinds = check(original, moved, vector)
        if auditor.has_errors:
            problems.append(f"audit: {[(e.code, e.message) for e in auditor.errors]}")
        for p in problems:
            print("FAIL", vector, p)
        failed = failed or bool(problems)
        if not problems:
            print("ok", vector, len(kinds), "kinds moved:", " ".join(sorted(kinds)))
    for fixture, meant in IN_PLANES:
        failed = moved_in_planes(args.out, fixture, meant) or failed
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
