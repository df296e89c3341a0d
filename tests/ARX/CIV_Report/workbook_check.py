# The report workbooks as an outside reader sees them; which one is checked
# follows from the file name.
HEADER = {
    "A1": "*" * 55,
    "A3": "* Vantor Straßenplanung",
    "A5": "* Datum  : 14.12.2026",
    "A6": "* Zeit   : 09:05:07",
    "A7": "*" * 55,
}


def check(workbook, fail):
    sheet = workbook.worksheets[0]

    def expect(ref, value, number=None):
        cell = sheet[ref]
        if isinstance(value, float):
            if not isinstance(cell.value, (int, float)) or abs(cell.value - value) > 1e-9:
                fail("%s holds %r, not the number %r" % (ref, cell.value, value))
            if cell.number_format != "0.000":
                fail("%s has the format %r" % (ref, cell.number_format))
        elif value is None:
            if cell.value is not None:
                fail("%s holds %r, should be empty" % (ref, cell.value))
        else:
            if cell.value != value:
                fail("%s holds %r, not %r" % (ref, cell.value, value))
            if number and cell.number_format != "0.000":
                fail("%s has the format %r" % (ref, cell.number_format))

    for ref, value in HEADER.items():
        expect(ref, value)
    for ref in ("A8", "A9"):
        expect(ref, None)
    title = sheet["A2"].value
    a4 = sheet["A4"].value
    if not a4.startswith("* Datei  : ") or not a4.endswith(".xlsx"):
        fail("A4 holds %r" % a4)

    if title == "* Gradientenliste":
        for ref, value in {"E10": "Ausrundung", "G10": "Höhen", "I10": "Querneigung", "K10": "Breiten",
                           "M10": "Randüberhöhung", "O10": "Randhöhen", "R10": "Parameter", "T10": "Winkel"}.items():
            expect(ref, value)
        heads = ["Punkt", "Station", "Abstand", "Bemerkung", "x", "y", "Tangente", "Gradiente", "links", "rechts",
                 "links", "rechts", "links", "rechts", "links", "rechts", "Element", "R/A", "Länge", "gon"]
        for i, h in enumerate(heads):
            expect("%s11" % chr(ord("A") + i), h)
        # Point row without curve or corridor data, element a straight.
        expect("A12", "A")
        expect("B12", "0+000.000")
        expect("C12", None)
        expect("E12", None)
        expect("F12", None)
        expect("G12", 100.0)
        expect("H12", 99.5)
        for col in "IJKLMNOP":
            expect(col + "12", "k.A.", number=True)
        expect("Q12", "Gerade")
        expect("R12", None)
        expect("S12", 50.0)
        expect("T12", None)
        # Distance row with notes ending in "%".
        expect("A13", None)
        expect("C13", 25.0)
        expect("D13", "2.5%")
        expect("G13", None)
        # Point row with every value, three decimals everywhere.
        expect("A14", "TS-LONG1")
        expect("B14", "1234+567.891")
        expect("D14", "Kuppe R=5000")
        for ref, value in {"E14": 12.34, "F14": 0.05, "G14": 101.25, "H14": 100.125, "I14": -2.5, "J14": 2.5,
                           "K14": 3.5, "L14": 3.25, "M14": -0.087, "N14": 0.081, "O14": 101.163, "P14": 101.331,
                           "R14": 120.0, "S14": 60.0, "T14": 1.234}.items():
            expect(ref, value)
        expect("Q14", "Klothoide")
        expect("Q15", "Klothoide")
        expect("C15", 1234567.5)
        # No element data: Q to T untouched.
        for col in "QRST":
            expect(col + "16", None)
        expect("I16", 0.0)
        expect("A17", None)
    elif title == "* Querprofile":
        rows = [("A10", "QP 1"), ("B10", "0+010.000"), ("B11", -7.5), ("C11", 100.25), ("B12", -2.0), ("C12", 100.5),
                ("B13", 0.0), ("C13", 100.75), ("B14", 3.0), ("C14", 100.5), ("A15", "&"),
                ("A16", "QP 2"), ("B16", "0+020.000"), ("B17", 0.0), ("C17", 101.0), ("B18", 4.25), ("C18", 12345.125),
                ("A19", "&"), ("A20", "QP 3"), ("B20", "0+030.000"), ("A21", None), ("B21", None), ("A22", None)]
        for ref, value in rows:
            expect(ref, value)
    elif title == "* Punktliste":
        if "100%" not in a4:
            fail("A4 lost the percent sign: %r" % a4)
        heads = ["Nummer", "Rechtswert", "Hochwert", "Höhe", "Name", "Beschreibung", "Volle Beschreibung", "Achse",
                 "Station", "Abstand"]
        for i, h in enumerate(heads):
            expect("%s10" % chr(ord("A") + i), h)
        if sheet["A11"].value != 7:
            fail("A11 holds %r" % sheet["A11"].value)
        for ref, value in {"B11": 1000.0, "C11": 2000.5, "D11": 99.125, "J11": -3.25, "D12": -0.001, "J12": 0.0,
                           "B13": 1.0}.items():
            expect(ref, value)
        for ref, value in {"E11": "P7", "F11": "BAUM 5%", "G11": "Baum, 100% Eiche", "H11": "Hauptachse",
                           "I11": "0+012.500", "I12": "1+000.000", "E13": "\u03a9mega?", "F13": "A&B <i>",
                           "H13": "A Very Long Alignment Name", "E12": None, "A14": None}.items():
            expect(ref, value)
    else:
        fail("unknown title %r" % title)
