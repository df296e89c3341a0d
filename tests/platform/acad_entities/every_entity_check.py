"""What an outside reader must find in the drawing with every kind of entity:
the old-style polylines with their vertices, the block reference with its
attribute, the attribute definition, the anonymous block, the hatches and the
named view. Then the other way: vantor opens a drawing that ezdxf wrote and
finds the same kinds of entity."""
import os
import subprocess

import ezdxf


def check(doc, audit):
    msp = doc.modelspace()
    flat, spatial = sorted(msp.query("POLYLINE"), key=lambda p: p.is_3d_polyline)
    if not flat.is_2d_polyline or not flat.is_closed or len(flat.vertices) != 4:
        audit.fail("2D polyline differs")
    if [v.dxf.bulge for v in flat.vertices] != [0.0, 1.0, -0.25, 0.0]:
        audit.fail("2D polyline bulges %s" % [v.dxf.bulge for v in flat.vertices])
    if not spatial.is_3d_polyline or [tuple(v.dxf.location) for v in spatial.vertices][-1] != (5, 5, 2.5):
        audit.fail("3D polyline differs")
    mark = [i for i in msp.query("INSERT") if i.dxf.name == "MARK"]
    if len(mark) != 1 or [(a.dxf.tag, a.dxf.text) for a in mark[0].attribs] != [("NAME", "K-12")]:
        audit.fail("block reference with attribute missing")
    block = doc.blocks.get("MARK")
    if [e.dxftype() for e in block] != ["LINE", "POLYLINE", "ATTDEF"] or block.get_attdef("NAME") is None:
        audit.fail("block MARK holds %s" % [e.dxftype() for e in block])
    anonymous = [i.dxf.name for i in msp.query("INSERT") if i.dxf.name != "MARK"]
    if len(anonymous) != 1 or not doc.blocks.get(anonymous[0]).block.is_anonymous:
        audit.fail("anonymous block missing")
    solid = [h for h in msp.query("HATCH") if h.dxf.solid_fill]
    if len(solid) != 1 or solid[0].paths[0].has_bulge() is False:
        audit.fail("solid hatch with arcs missing")
    view = doc.views.get("KREUZUNG")
    if view is None or tuple(view.dxf.center)[:2] != (25, 10) or view.dxf.width != 30 or view.dxf.view_mode != 18:
        audit.fail("named view differs")
    read_back(audit, os.path.join(os.path.dirname(audit.out), "written_by_ezdxf.dxf"))


def read_back(audit, path):
    doc = ezdxf.new("R2000")
    msp = doc.modelspace()
    msp.add_polyline2d([(0, 0), (10, 0), (10, 5)], format="xy", close=True)
    msp.add_polyline3d([(0, 0, 0), (1, 2, 3)])
    block = doc.blocks.new("TAG")
    block.add_attdef("NAME", (0, 0))
    msp.add_blockref("TAG", (5, 5)).add_attrib("NAME", "X1", (5, 5))
    hatch = msp.add_hatch(color=1)
    hatch.paths.add_polyline_path([(0, 0, 0), (4, 0, 1), (4, 4, 0)], is_closed=True)
    msp.add_mtext("Zeile")
    doc.saveas(path)
    run = subprocess.run([audit.vantor, "--open", path], input="LIST\n", capture_output=True, text=True)
    if run.returncode != 0:
        audit.fail("vantor could not open the ezdxf drawing: %s" % run.stderr)
    classes = sorted(line.split("Class = ")[1].split()[0] for line in run.stdout.splitlines() if "Class = " in line)
    expected = sorted(["AcDb2dPolyline", "AcDb3dPolyline", "AcDbBlockReference", "AcDbHatch", "AcDbMText"])
    if classes != expected:
        audit.fail("vantor lists %s in the ezdxf drawing" % classes)
