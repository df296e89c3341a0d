#!/usr/bin/python3
"""Has the writer tests write the HTML reports, parses each file as written
with html5lib's strict parser (any parse error fails: the pages are well
formed), opens each in the headless browser (--dump-dom) and parses what the
browser built with html5lib: the GLS table's rows and rowspans as the groups
say, every inserted text read back as text.

  html_check.py --writer EXE --dir FOLDER"""
import argparse
import os
import subprocess
import sys

import html5lib


def fail(message):
    print("FAIL:", message)
    sys.exit(1)


def well_formed(path):
    with open(path, "rb") as f:
        data = f.read()
    parser = html5lib.HTMLParser(strict=True, namespaceHTMLElements=False)
    try:
        parser.parse(data)
    except html5lib.html5parser.ParseError as e:
        fail("%s: %s" % (os.path.basename(path), e))
    # The file says which code page it is in.
    if b'<meta charset="windows-1252">' not in data:
        fail("%s declares no character set" % os.path.basename(path))


def browser_dom(path):
    out = subprocess.run(["chromium-headless-shell", "--no-sandbox", "--disable-gpu", "--dump-dom",
                          "file://" + path], capture_output=True, check=True, timeout=120)
    return html5lib.parse(out.stdout.decode("utf-8"), namespaceHTMLElements=False)


def text(element):
    return "".join(element.itertext())


def cells(row):
    return [c for c in row if c.tag in ("td", "th")]


def data_rows(table):
    rows = table.findall("./tbody/tr")
    return rows[2:]


def check_gls(dom):
    tables = dom.findall(".//table")
    if len(tables) != 2:
        fail("GLS: %d tables" % len(tables))
    header = tables[0].findall("./tbody/tr")
    if text(cells(header[2])[1]) != "R:\\gls & co.html":
        fail("path read back as %r" % text(cells(header[2])[1]))
    rows = data_rows(tables[1])
    if len(rows) != 5:
        fail("GLS: %d data rows" % len(rows))
    first = cells(rows[0])
    if text(first[0]) != "<b>&" or first[0].find("b") is not None:
        fail("label became markup: %r" % text(first[0]))
    notes = first[3]
    if notes.get("rowspan") != "3" or text(notes) != "a < bb%" or len(notes.findall("br")) != 2:
        fail("first notes cell: rowspan %r, %r" % (notes.get("rowspan"), text(notes)))
    if [c.get("rowspan") for c in first[-4:]] != ["1"] * 4 or text(first[-4]) != "Gerade":
        fail("row 0 element cells: %r" % [(c.get("rowspan"), text(c)) for c in first[-4:]])
    second = cells(rows[1])
    if [c.get("rowspan") for c in second[-4:]] != ["4"] * 4 or text(second[-4]) != "BogenKlothoideKlothoide":
        fail("row 1 element cells: %r" % [(c.get("rowspan"), text(c)) for c in second[-4:]])
    fourth = cells(rows[3])
    if fourth[3].get("rowspan") != "2" or text(fourth[3]) != "50% voll%":
        fail("second notes cell: %r" % text(fourth[3]))
    spans = [sum(1 for c in cells(r) if c.get("rowspan")) for r in rows]
    if spans != [5, 4, 0, 1, 0]:
        fail("cells with rowspan per row: %r" % spans)
    # Every row has the 20 columns once the spans are counted.
    covered = [0] * 5
    for i, row in enumerate(rows):
        for c in cells(row):
            for k in range(int(c.get("rowspan", "1"))):
                if i + k < 5:
                    covered[i + k] += int(c.get("colspan", "1"))
    if covered != [20] * 5:
        fail("columns per row: %r" % covered)


def check_flat(dom):
    rows = data_rows(dom.findall(".//table")[1])
    spanned = [(i, c.get("rowspan"), text(c)) for i, r in enumerate(rows) for c in cells(r) if c.get("rowspan")]
    if spanned != [(0, "3", "xyz"), (0, "3", "GeradeGeradeGerade"), (0, "3", ""),
                   (0, "3", "10.0010.0010.00"), (0, "3", "")]:
        fail("flat GLS spans: %r" % spanned)


def check_sections(dom):
    tables = [t for t in dom.findall(".//table") if t.get("class") == "section"]
    if len(tables) != 3:
        fail("sections: %d tables" % len(tables))
    counts = [len(t.findall(".//tr")) for t in tables]
    if counts != [5, 3, 1]:
        fail("section rows: %r" % counts)
    names = [text(b) for b in dom.findall(".//body/b")]
    if "Querprofil:" not in names:
        fail("labels: %r" % names)


def check_points(dom):
    table = [t for t in dom.findall(".//table") if t.get("class") == "points"][0]
    rows = table.findall(".//tr")
    if len(rows) != 4:
        fail("points: %d rows" % len(rows))
    last = [text(c) for c in cells(rows[3])]
    if last[4] != "\u03a9mega?" or last[5] != "A&B <i>" or dom.find(".//i") is not None:
        fail("point texts: %r" % last)
    if [text(c) for c in cells(rows[1])][5] != "BAUM 5%":
        fail("percent sign lost")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--writer", required=True)
    parser.add_argument("--dir", required=True)
    args = parser.parse_args()
    os.makedirs(args.dir, exist_ok=True)
    subprocess.run([args.writer, "--gtest_filter=ReportWriters.FilesEqualTheirGoldenFiles"], check=True,
                   stdout=subprocess.DEVNULL, env=dict(os.environ, VANTOR_WRITER_DIR=args.dir))
    for name, check in [("gls & co.html", check_gls), ("gls_flat.html", check_flat), ("que.html", check_sections),
                        ("points.html", check_points)]:
        well_formed(os.path.join(args.dir, name))
        check(browser_dom(os.path.join(args.dir, name)))
    print("ok")


main()
