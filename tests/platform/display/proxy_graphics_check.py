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
