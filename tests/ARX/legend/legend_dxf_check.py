# The legend's group and extended data, as ezdxf reads them.


def check(doc, args):
    group = doc.groups.get("Legende000")
    if group is None:
        args.fail("group Legende000 missing")
    # ezdxf does not keep a group's order; our own reader test does.
    kinds = sorted(e.dxftype() for e in group)
    if kinds != ["INSERT", "INSERT", "LWPOLYLINE", "MTEXT", "MTEXT", "MTEXT"]:
        args.fail("group holds %s" % kinds)
    for entity in group:
        tags = entity.get_xdata("BRIX_LEGEND")
        if [tuple(t) for t in tags] != [(1000, "Legende000")]:
            args.fail("xdata of %s: %s" % (entity.dxftype(), tags))
    frame = next(e for e in group if e.dxftype() == "LWPOLYLINE")
    if not frame.closed or len(frame) != 4:
        args.fail("frame not a closed rectangle")
