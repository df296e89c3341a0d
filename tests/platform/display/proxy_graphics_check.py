# What ezdxf's proxy-graphic decoder finds in the civil entities of
# Display.ProxyGraphicsAreWrittenForOutsideReaders.
from ezdxf.proxygraphic import ProxyGraphic


def check(doc, args):
    def shown(dxftype):
        entities = doc.modelspace().query(dxftype)
        if len(entities) != 1 or not entities[0].proxy_graphic:
            args.fail("%s without proxy graphics" % dxftype)
        return list(ProxyGraphic(entities[0].proxy_graphic, doc).virtual_entities())

    lines = shown("AECC_ALIGNMENT")
    if [e.dxftype() for e in lines] != ["POLYLINE"]:
        args.fail("alignment shows %s" % [e.dxftype() for e in lines])
    points = list(lines[0].points())
    start, end = points[0], points[-1]
    if abs(start.x) > 1e-9 or abs(start.y) > 1e-9:
        args.fail("alignment starts at %s" % start)
    # 10 m of line, then 15 m of a left arc of radius 20 about (10, 20).
    if abs(((end.x - 10) ** 2 + (end.y - 20) ** 2) ** 0.5 - 20) > 1e-6:
        args.fail("alignment ends at %s" % end)

    faces = shown("AECC_TIN_SURFACE")
    if [e.dxftype() for e in faces] != ["POLYLINE"] or not faces[0].is_poly_face_mesh:
        args.fail("surface shows %s" % [e.dxftype() for e in faces])
    mesh = faces[0]
    triangles = list(mesh.faces())
    if len(triangles) != 4:
        args.fail("surface shows %d faces, not 4" % len(triangles))
    if mesh.dxf.layer != "DGM-Dreiecke":
        args.fail("surface faces on layer %s" % mesh.dxf.layer)
    corners = {tuple(round(c, 6) for c in v.dxf.location) for face in triangles for v in face[:3]}
    if (20.0, 10.0, 102.5) not in corners:
        args.fail("corner (20, 10, 102.5) missing from %s" % sorted(corners))

    point = shown("AECC_COGO_POINT")
    kinds = sorted(e.dxftype() for e in point)
    if kinds != ["POLYLINE", "POLYLINE", "TEXT"]:
        args.fail("point shows %s" % kinds)
    ends = sorted(tuple(round(c, 6) for c in v) for e in point if e.dxftype() == "POLYLINE" for v in e.points())
    if ends != [(4.5, 5.0, 101.0), (5.0, 4.5, 101.0), (5.0, 5.5, 101.0), (5.5, 5.0, 101.0)]:
        args.fail("point cross ends at %s" % ends)
    labels = [e for e in point if e.dxftype() == "TEXT"]
    if labels[0].dxf.text != "1" or point[0].dxf.layer != "C-Punkte":
        args.fail("point labelled %r on layer %s" % (labels[0].dxf.text, point[0].dxf.layer))

    line = shown("AECC_FEATURE_LINE")
    if [e.dxftype() for e in line] != ["POLYLINE"]:
        args.fail("feature line shows %s" % [e.dxftype() for e in line])
    vertices = list(line[0].points())
    first, last = vertices[0], vertices[-1]
    if (round(first.x, 6), round(first.y, 6), round(first.z, 6)) != (30, 0, 100):
        args.fail("feature line starts at %s" % first)
    if (round(last.x, 6), round(last.y, 6), round(last.z, 6)) != (40, 10, 102):
        args.fail("feature line ends at %s" % last)
    # The half circle of bulge 1 from (40, 0) to (40, 10) bulges out to x = 45.
    if abs(max(v.x for v in vertices) - 45) > 0.05:
        args.fail("feature line arc reaches x = %s" % max(v.x for v in vertices))

    across = shown("AECC_SAMPLE_LINE")
    if [e.dxftype() for e in across] != ["POLYLINE"]:
        args.fail("sample line shows %s" % [e.dxftype() for e in across])
    ends = list(across[0].points())
    # Across the alignment's first 10 m of line along x at station 5: 7 m left, 3 m right.
    if abs(ends[0].x - 5) > 1e-6 or abs(ends[-1].x - 5) > 1e-6 or abs(abs(ends[0].y - ends[-1].y) - 10) > 1e-6:
        args.fail("sample line runs %s to %s" % (ends[0], ends[-1]))
