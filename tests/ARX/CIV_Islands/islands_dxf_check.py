# The layers and draw order the islands' helpers wrote, as ezdxf reads them.


def check(doc, args):
    for name, colour in (("Island", 8), ("Island construction", 252)):
        layer = doc.layers.get(name)
        if layer is None or layer.color != colour:
            args.fail("layer %s missing or not colour %d" % (name, colour))
    msp = doc.modelspace()
    polylines = [e for e in msp if e.dxftype() == "LWPOLYLINE"]
    if sorted(p.dxf.layer for p in polylines) != ["Island", "Island construction"]:
        args.fail("outline polylines on %s" % [p.dxf.layer for p in polylines])
    island = next(p for p in polylines if p.dxf.layer == "Island")
    if not island.closed or abs(list(island.get_points("b"))[1][0] - 0.41421356) > 1e-6:
        args.fail("outline lost its closing or its bulge")
    # An entity without a sort handle is drawn by its own handle.
    order = dict(msp.get_redraw_order())
    ranked = sorted((e.dxf.handle for e in msp), key=lambda h: int(order.get(h, h), 16))
    kinds = [doc.entitydb[h].dxftype() + ":" + doc.entitydb[h].dxf.layer for h in ranked]
    if kinds != ["LINE:Island construction", "LWPOLYLINE:Island construction", "LWPOLYLINE:Island"]:
        args.fail("draw order %s" % kinds)
