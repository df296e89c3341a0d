# What SpreadsheetFile.ReportSheet wrote, as an outside reader sees it.


def check(workbook, fail):
    sheet = workbook.worksheets[0]
    if len(workbook.worksheets) != 1:
        fail("one sheet expected, got %d" % len(workbook.worksheets))

    def expect(ref, value, number_format=None):
        cell = sheet[ref]
        number = isinstance(value, float)
        same_kind = isinstance(cell.value, (int, float)) if number else type(cell.value) is type(value)
        if cell.value != value or not same_kind:
            fail("%s holds %r, not %r" % (ref, cell.value, value))
        if number_format is not None and cell.number_format != number_format:
            fail("%s has the format %r, not %r" % (ref, cell.number_format, number_format))

    expect("A1", "*" * 55)
    expect("A4", "* Datei  : C:\\Daten\\Bericht 100%.xlsx")
    # Local formats: decimal comma locale, then point locale.
    expect("B10", 12.345, "0.000")
    expect("B11", -0.5, "0,000")
    # A text with a number format keeps both.
    expect("C10", "---", "0.000")
    # Texts that read as numbers become numbers; others stay texts.
    for ref, value in [("E1", 1060.5), ("E2", "0+060.50"), ("E3", "12,5"), ("E4", 1000.0),
                       ("E5", "2.5%"), ("E6", 7.0)]:
        expect(ref, value)
    if sheet["E7"].value is not None:
        fail("E7 was cleared, holds %r" % sheet["E7"].value)
    expect("F2", "Straße")
    # A rectangle set at once.
    for ref in ("G1", "G2", "H1", "H2"):
        expect(ref, "&")
    # Out of order, and texts replaced many times.
    expect("D15", "row 15")
    expect("D20", "row 20")
    expect("C2", "before E2")
    expect("F3", 4.25)
    expect("F4", "y" * 300)
    expect("F5", "kept")
