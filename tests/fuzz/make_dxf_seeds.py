#!/usr/bin/python3
"""Writes seeds/dxf/ezdxf_tables.dxf: a drawing of ezdxf whose table and object
records carry values for the DXF target to mutate (viewport, dimension style,
layouts, linetypes with dashes and a text element), with the entities that
refer to them, a text background and a gradient hatch.
(tests/platform/acad_dxf_files/fixtures, also a corpus of the target, holds
the same records damaged.)

  make_dxf_seeds.py  (writes beside itself)"""
import os

import ezdxf


def main():
    doc = ezdxf.new("R2004")
    doc.linetypes.add("GESTRICHELT", pattern="A,1.0,-0.5,0,-0.5", description="-- . --", length=2.0)
    doc.linetypes.add("GAS", pattern='A,.5,-.2,["GAS",STANDARD,S=.1,R=0.0,X=-0.1,Y=-.05],-.25',
                      description="--GAS--", length=0.95)
    style = doc.dimstyles.new("Bemassung")
    style.dxf.dimscale = 2.0
    style.dxf.dimsoxd = 1
    style.dxf.dimaunit = 1
    doc.layouts.new("Plan")
    msp = doc.modelspace()
    msp.add_line((0, 0), (10, 0), dxfattribs={"linetype": "GESTRICHELT"})
    msp.add_line((0, 5), (10, 5), dxfattribs={"linetype": "GAS"})
    msp.add_mtext("Text", dxfattribs={"insert": (0, 10), "char_height": 0.5}).set_bg_color((250, 240, 200), 1.5)
    hatch = msp.add_hatch()
    hatch.set_gradient((255, 0, 0), (0, 0, 255), rotation=30, name="CYLINDER")
    hatch.paths.add_polyline_path([(0, 0), (5, 0), (5, 5)], is_closed=True)
    doc.saveas(os.path.join(os.path.dirname(os.path.abspath(__file__)), "seeds", "dxf", "ezdxf_tables.dxf"))


if __name__ == "__main__":
    main()
