"""What an outside reader must find in the sample drawing beyond its entity
kinds: layers with names outside ASCII, the closed polyline with its extended
data, the text with its special characters and the group."""


def check(doc, audit):
    msp = doc.modelspace()
    for name in ("0", "ROAD_EDGE", "Böschung €"):
        if not doc.layers.has_entry(name):
            audit.fail("layer %s missing" % name)
    polyline = msp.query("LWPOLYLINE")[0]
    if not polyline.closed or len(polyline) != 3 or polyline.dxf.layer != "Böschung €":
        audit.fail("polyline differs")
    if polyline.get_xdata("C3D_LANE") != [(1071, -1)]:
        audit.fail("extended data %s" % polyline.get_xdata("C3D_LANE"))
    text = msp.query("TEXT")[0]
    if not text.dxf.text.startswith('Km 0+100 ^') or "Straße" not in text.dxf.text:
        audit.fail("text %r" % text.dxf.text)
    if doc.groups.get("LEGEND1") is None:
        audit.fail("group LEGEND1 missing")
