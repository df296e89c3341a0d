#!/usr/bin/python3
"""Has a test program write a workbook, then opens it in openpyxl as an
outside reader; FILE.py defines check(workbook, fail) with what it must hold.

  openpyxl_check.py --writer EXE --test SUITE.NAME --out FILE.xlsx --check FILE.py

The writer test gets the target path in VANTOR_XLSX_OUT."""
import argparse
import importlib.util
import os
import subprocess
import sys

import openpyxl


def fail(message):
    print("FAIL:", message)
    sys.exit(1)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--writer", required=True)
    parser.add_argument("--test", required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("--check", required=True)
    args = parser.parse_args()
    os.makedirs(os.path.dirname(args.out), exist_ok=True)
    if os.path.exists(args.out):
        os.remove(args.out)
    env = dict(os.environ, VANTOR_XLSX_OUT=args.out)
    subprocess.run([args.writer, "--gtest_filter=" + args.test], env=env, check=True,
                   stdout=subprocess.DEVNULL)
    workbook = openpyxl.load_workbook(args.out)
    spec = importlib.util.spec_from_file_location("check", args.check)
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    module.check(workbook, fail)
    print("ok")


main()
