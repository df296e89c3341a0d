"""The header's extents are those of the two lines the writer test draws."""


def check(doc, audit):
    low, high = doc.header["$EXTMIN"], doc.header["$EXTMAX"]
    if tuple(low) != (-5.0, -4.0, 0.0) or tuple(high) != (10.0, 7.5, 3.0):
        audit.fail("extents %s to %s" % (low, high))
