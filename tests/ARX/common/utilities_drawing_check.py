"""What an outside reader must find in the drawing of the CAD utility set:
the line's extended data and the xrecord set twice, holding the second value."""


def check(doc, audit):
    line = doc.modelspace().query("LINE")[0]
    if line.get_xdata("ISY_SCHACHT") != [(1000, "Zeile 1"), (1000, "Zeile 2")]:
        audit.fail("extended data %s" % line.get_xdata("ISY_SCHACHT"))
    xrecord = doc.rootdict.get("BRIX_LEGEND").get("LEGEND")
    if list(xrecord.tags) != [(1000, "second"), (1071, 2)]:
        audit.fail("xrecord %s" % list(xrecord.tags))
