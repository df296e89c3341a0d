#!/usr/bin/python3
"""Has a test program write a drawing, then opens it in ezdxf as an outside
reader: it must load, pass the audit without errors and hold what the options
ask for. Callers whose drawing needs more than the options say pass --check
with a file defining check(doc, audit); audit.fail(message) ends the run.

  ezdxf_audit.py --writer EXE --test SUITE.NAME --out FILE.dxf
                 [--kinds K,K,...]      model space holds exactly these entities
                 [--count KIND=N ...]   model space holds N entities of KIND
                 [--has KIND ...]       model space holds at least one KIND
                 [--root KEY[/NAME][=TYPE] ...]
                                        the named-objects dictionary holds KEY
                                        (and KEY holds NAME), of DXF type TYPE
                 [--check FILE.py] [--vantor EXE]

The writer test gets the target path in VANTOR_DXF_OUT."""
import argparse
import importlib.util
import os
import subprocess
import sys

import ezdxf


def fail(message):
    print("FAIL:", message)
    sys.exit(1)


def arguments():
    parser = argparse.ArgumentParser()
    parser.add_argument("--writer", required=True)
    parser.add_argument("--test", required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("--kinds")
    parser.add_argument("--count", action="append", default=[])
    parser.add_argument("--has", action="append", default=[])
    parser.add_argument("--root", action="append", default=[])
    parser.add_argument("--check")
    parser.add_argument("--vantor")
    return parser.parse_args()


def write_and_read(args):
    os.makedirs(os.path.dirname(args.out), exist_ok=True)
    # A drawing left by an earlier run must not pass for this one's.
    if os.path.exists(args.out):
        os.remove(args.out)
    env = dict(os.environ, VANTOR_DXF_OUT=args.out)
    subprocess.run([args.writer, "--gtest_filter=" + args.test], env=env, check=True,
                   stdout=subprocess.DEVNULL)
    doc = ezdxf.readfile(args.out)
    auditor = doc.audit()
    if auditor.has_errors:
        for error in auditor.errors:
            print(error.code, error.message)
        fail("audit errors")
    return doc


def check_model_space(args, kinds):
    if args.kinds is not None and kinds != sorted(args.kinds.split(",")):
        fail("model space holds %s" % kinds)
    for item in args.count:
        kind, count = item.split("=")
        if kinds.count(kind) != int(count):
            fail("model space holds %d %s, not %s: %s" % (kinds.count(kind), kind, count, kinds))
    for kind in args.has:
        if kind not in kinds:
            fail("%s missing from model space %s" % (kind, kinds))


def check_named_objects(doc, args):
    for item in args.root:
        path, _, kind = item.partition("=")
        key, _, name = path.partition("/")
        found = doc.rootdict.get(key)
        if found is not None and name:
            found = found.get(name)
        if found is None:
            fail("%s missing from the named-objects dictionary" % path)
        if kind and found.dxftype() != kind:
            fail("%s is a %s, not a %s" % (path, found.dxftype(), kind))


def run_check(path, doc, args):
    spec = importlib.util.spec_from_file_location("drawing_check", path)
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    args.fail = fail
    module.check(doc, args)


def main():
    args = arguments()
    doc = write_and_read(args)
    kinds = sorted(e.dxftype() for e in doc.modelspace())
    check_model_space(args, kinds)
    check_named_objects(doc, args)
    if args.check:
        run_check(args.check, doc, args)
    print("ezdxf %s: %d entities, audit clean" % (ezdxf.__version__, len(kinds)))


if __name__ == "__main__":
    main()
