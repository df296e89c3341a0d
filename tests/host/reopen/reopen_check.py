#!/usr/bin/python3
"""Compares drawings that vantor saved after the same change to a road: the
change made in one session (--one) and after a save and reopen (--reopened,
one or more). Each drawing must pass ezdxf's audit; the entities of model
space (geometry, layers, flags; no handles, no extended data) must agree
within 1e-9, and for each --followed TYPE@LAYER=N at least N entities of
that type on that layer must differ from the drawing before the change
(--before): the dependants followed their base.

  reopen_check.py --before S1.dxf --one ONE.dxf --reopened A.dxf [B.dxf ...]
                  --followed LWPOLYLINE@Fahrstreifen=4 [...]"""
import argparse
import collections
import sys

import ezdxf

TOLERANCE = 1e-9


def is_real(code):
    return 10 <= code <= 59 or 110 <= code <= 149 or 210 <= code <= 239 or 460 <= code <= 469


def is_handle(code):
    return code in (5, 105) or 320 <= code <= 369 or 390 <= code <= 399 or 480 <= code <= 481


def model_space_entities(path):
    """Each entity of the ENTITIES section as (type, [(code, value), ...])."""
    with open(path, encoding="cp1252") as f:
        lines = [line.rstrip("\r\n") for line in f]
    pairs = [(int(lines[i]), lines[i + 1]) for i in range(0, len(lines) - 1, 2)]
    entities, current, section, in_group, in_xdata = [], None, None, False, False
    for code, value in pairs:
        if code == 0:
            if current is not None:
                entities.append(current)
                current = None
            if value == "ENDSEC":
                section = None
            elif section == "ENTITIES":
                current = (value, [])
                in_group = in_xdata = False
            continue
        if code == 2 and section is None and value:
            section = value
            continue
        if current is None:
            continue
        if code == 102:
            in_group = value.startswith("{")
            continue
        if code == 1001:
            in_xdata = True
        if in_group or in_xdata or is_handle(code):
            continue
        current[1].append((code, float(value) if is_real(code) else value.strip()))
    return entities


def key(entity):
    kind, tags = entity
    return (kind, tuple(round(v, 6) if isinstance(v, float) else v for _, v in tags))


def same(a, b):
    if a[0] != b[0] or len(a[1]) != len(b[1]):
        return False
    for (ca, va), (cb, vb) in zip(a[1], b[1]):
        if ca != cb:
            return False
        if isinstance(va, float):
            if abs(va - vb) > TOLERANCE:
                return False
        elif va != vb:
            return False
    return True


def unmatched(entities, others):
    """The entities that have no equal among others."""
    left = list(others)
    out = []
    for e in entities:
        for i, o in enumerate(left):
            if same(e, o):
                del left[i]
                break
        else:
            out.append(e)
    return out


def layer(entity):
    return next((v for c, v in entity[1] if c == 8), "")


def audit(path):
    auditor = ezdxf.readfile(path).audit()
    for error in auditor.errors:
        print(path, "audit:", error.code, error.message)
    return not auditor.has_errors


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--before", required=True)
    parser.add_argument("--one", required=True)
    parser.add_argument("--reopened", nargs="+", required=True)
    parser.add_argument("--followed", nargs="+", required=True)
    args = parser.parse_args()
    ok = all([audit(p) for p in [args.before, args.one] + args.reopened])
    one = sorted(model_space_entities(args.one), key=key)
    changed = collections.Counter(f"{e[0]}@{layer(e)}" for e in unmatched(one, model_space_entities(args.before)))
    for entry in args.followed:
        kind, count = entry.rsplit("=", 1)
        if changed[kind] < int(count):
            print(f"{args.one}: {changed[kind]} of {kind} changed with the base, {count} expected; changed: {dict(changed)}")
            ok = False
    for path in args.reopened:
        reopened = sorted(model_space_entities(path), key=key)
        if len(reopened) != len(one):
            print(f"{path}: {len(reopened)} entities, {len(one)} after the change in one session")
            ok = False
            continue
        differing = [(a, b) for a, b in zip(one, reopened) if not same(a, b)]
        for a, b in differing[:3]:
            print(f"{path}: {b[0]} {str(b[1])[:400]}\n  one session: {str(a[1])[:400]}")
        if differing:
            print(f"{path}: {len(differing)} entities differ from the change in one session")
            ok = False
    sys.exit(0 if ok else 1)


if __name__ == "__main__":
    main()
