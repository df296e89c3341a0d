# What an outside reader must find in the drawing of the scripted slope
# hatching: the two records left, every entity they name, and the notifier.


def check(doc, args):
    root = doc.rootdict
    for n in (2, 4):
        record = root.get("CIV_HATCHPOLY_%d" % n)
        if record is None:
            args.fail("record %d missing" % n)
        handles = record.get("HANDLES")
        if handles is None:
            args.fail("record %d has no HANDLES" % n)
        text = [value for code, value in handles.tags if code == 1][0]
        for handle in text.split(";"):
            if handle not in doc.entitydb:
                args.fail("record %d names %s, which the drawing lacks" % (n, handle))
    for gone in ("CIV_HATCHPOLY_1", "CIV_HATCHPOLY_3"):
        if root.get(gone) is not None:
            args.fail("%s should be gone" % gone)
    store = root.get("BRIX_EXTENSION")
    if store is None or store.get("CIV_HATCHPOLY_NOTIFIER") is None:
        args.fail("the notifier is missing")
