#!/usr/bin/env python3
"""Runs every script example of every README as printed, and checks that
every listing of `vantor --commands ...` is what vantor prints.

A README block is a script example when it is an indented block (or a
fenced one marked `vantor`) whose first answer line starts with a command
vantor knows, a dialog block header ("[dialog 123]") or a LISP call. The
HTML comment right above it may say where it runs:

    <!-- example: after the one above -->        in the run of the example above it
                                                 (after an excerpt: after its whole script)
    <!-- example: inside samples/vantor/sample.scr, vantor --open build/samples/sample_road.dxf -->
                                                 where it stands in that script, which runs
                                                 with those options; its lines (comments
                                                 aside) stand in the script in this order
    <!-- example: after samples/vantor/sample.scr, vantor ... -->
                                                 after that whole script
    <!-- example: with samples/vantor/axis.040 -->  that file copied into the working folder
    <!-- example: vantor --load CIV_REB -->      run with those options

Without a comment it runs alone on a new drawing. Every run starts in a
working folder laid out as the source tree after the main job's build
(`samples/`, `build/samples/` with the sample drawing and the files the
build copies there). After each example a SETVAR runs: an example that
leaves a prompt unanswered lets it be eaten as an answer and fails.

Usage: readme_examples.py VANTOR MAKE_SAMPLE SOURCE_DIR BUILD_DIR [README...]
"""

import glob
import os
import re
import shutil
import subprocess
import sys
import tempfile

# After the k-th example; its echo shows it was taken as a command.
SENTINEL = "SETVAR USERR1 %d"
SENTINEL_ECHO = re.compile(r"^Command: SETVAR USERR1 (\d+)\s*$", re.M)
MARK = re.compile(r"^\s*<!--\s*example(?::\s*(.*?))?\s*-->\s*$")


def readmes(source):
    found = []
    for root, dirs, files in os.walk(source):
        dirs[:] = [d for d in dirs if not d.startswith(".") and not d.startswith("build")]
        for name in files:
            if name == "README.md" or (os.path.basename(root) == "docs" and name.endswith(".md")):
                found.append(os.path.join(root, name))
    return sorted(found)


def blocks(path):
    """(line number, lines, mark) of each code block of a Markdown file."""
    with open(path, encoding="utf-8") as f:
        lines = f.read().split("\n")
    out = []
    i = 0
    previous_blank = True
    while i < len(lines):
        line = lines[i]
        fence = re.match(r"^(\s*)(```+|~~~+)\s*(\S*)", line)
        if fence:
            indent, marker, kind = len(fence.group(1)), fence.group(2), fence.group(3)
            j = i + 1
            while j < len(lines) and not lines[j].strip().startswith(marker):
                j += 1
            if kind == "vantor":
                out.append((i + 2, [l[indent:] for l in lines[i + 1:j]], mark_above(lines, i)))
            i = j + 1
            previous_blank = False
            continue
        indented = re.match(r"^( {4,})\S", line)
        if indented and previous_blank:
            indent = len(indented.group(1))
            j = i
            while j < len(lines) and (lines[j].startswith(" " * indent) or not lines[j].strip()):
                j += 1
            while not lines[j - 1].strip():
                j -= 1
            out.append((i + 1, [l[indent:] for l in lines[i:j]], mark_above(lines, i)))
            i = j
            previous_blank = False
            continue
        previous_blank = not line.strip() or bool(MARK.match(line))
        i += 1
    return out


def mark_above(lines, i):
    k = i - 1
    while k >= 0 and not lines[k].strip():
        k -= 1
    m = MARK.match(lines[k]) if k >= 0 else None
    return (m.group(1) or "") if m else None


def answer(line):
    """A script line as vantor takes it: a ";" outside double quotes starts a
    comment, and a line holding only a comment is no answer (None)."""
    if line.strip().startswith(";"):
        return None
    quoted = False
    for i, c in enumerate(line):
        if c == '"':
            quoted = not quoted
        elif c == ";" and not quoted:
            return line[:i].rstrip()
    return line.rstrip()


def answers(lines):
    return [a for a in (answer(l) for l in lines) if a is not None]


def is_script(lines, commands):
    taken = [a.strip() for a in answers(lines) if a.strip()]
    if not taken:
        return False
    first = taken[0]
    if first.startswith("["):
        return bool(re.match(r"^\[(dialog|message|file|color)\b", first))
    if first.startswith("("):
        return first.endswith(")")  # a LISP call, not a transcript line
    return first.split()[0].upper() in commands


def clauses(mark):
    """The comment's clauses: context, script, options, files."""
    context, script, options, files = None, None, [], []
    for clause in [c.strip() for c in (mark or "").split(",") if c.strip()]:
        words = clause.split()
        if clause == "after the one above":
            context = "chain"
        elif words[0] in ("inside", "after") and len(words) == 2:
            context, script = words[0], words[1]
        elif words[0] == "with":
            files += words[1:]
        elif words[0] == "vantor":
            options += words[1:]
        else:
            raise ValueError("a clause no example takes: %r" % clause)
    return context, script, options, files


def listings_as_printed(vantor, files, source):
    """A README's listing of `vantor --commands ...` (the text block after the
    line that ends "`vantor --commands ...` prints:") is what vantor prints."""
    failures = []
    for path in files:
        with open(path, encoding="utf-8") as f:
            text = f.read()
        for m in re.finditer(r"`vantor (--commands[^`]*)` prints:\n\n( *)```text\n(.*?)\n *```", text, re.S):
            indent = len(m.group(2))
            printed = "\n".join(l[indent:] for l in m.group(3).split("\n"))
            args = [vantor] + m.group(1).split()
            run = subprocess.run(args, capture_output=True, text=True)
            if run.stdout.rstrip("\n") != printed:
                failures.append("%s: `vantor %s` prints\n%s\nnot\n%s" % (
                    os.path.relpath(path, source), " ".join(m.group(1).split()), run.stdout, printed))
    return failures


def known_commands(vantor, build):
    modules = sorted(os.path.splitext(os.path.basename(m))[0]
                     for m in glob.glob(os.path.join(build, "modules", "*.so"))
                     if not os.path.basename(m).startswith("test_"))
    args = [vantor, "--commands"]
    for m in modules:
        args += ["--load", m]
    run = subprocess.run(args, capture_output=True, text=True)
    commands = set()
    for line in run.stdout.splitlines():
        if ":" not in line:
            continue
        listed = re.sub(r"\([^)]*\)", " ", line.split(":", 1)[1])
        commands.update(w.upper() for w in listed.split() if w != "...")
    return commands


def find_excerpt(script_lines, excerpt):
    """The index after the excerpt's last line in the script's answer lines, or None."""
    body = [a.strip() for a in answers(script_lines)]
    want = [a.strip() for a in answers(excerpt)]
    for start in range(len(body) - len(want) + 1):
        if body[start:start + len(want)] == want:
            return start + len(want)
    return None


def transcript_at(stdout, k):
    """The transcript up to where the k-th example should have ended."""
    before = stdout
    for m in SENTINEL_ECHO.finditer(stdout):
        if int(m.group(1)) == k - 1:
            before = stdout[m.end():]
    return before[:3000]


class Run:
    def __init__(self, options, where):
        self.options = options
        self.files = []
        self.parts = []      # (label, script text)
        self.where = where

    def add(self, label, text):
        self.parts.append((label, text))


def main():
    vantor, make_sample, source, build = [os.path.abspath(a) for a in sys.argv[1:5]]
    files = sys.argv[5:] or readmes(source)
    commands = known_commands(vantor, build)
    if "CIVALIGN" not in commands:
        print("FAIL: vantor lists no commands")
        return 1
    failures = []
    runs = []
    inside = {}   # script path -> (run, [(position, label)])
    for path in files:
        rel = os.path.relpath(path, source)
        previous = None
        for line, lines, mark in blocks(path):
            if not is_script(lines, commands):
                if mark is not None:
                    failures.append("%s:%d: marked as an example but no script" % (rel, line))
                continue
            label = "%s:%d" % (rel, line)
            text = "\n".join(lines) + "\n"
            try:
                context, script, options, needed = clauses(mark)
            except ValueError as e:
                failures.append("%s: %s" % (label, e))
                continue
            if context == "chain":
                if previous is None:
                    failures.append("%s: no example above it" % label)
                    continue
                if previous.where in inside:  # after the whole script, as the one above
                    inside[previous.where][2].append((None, label, text))
                else:
                    previous.add(label, text)
                previous.files += needed
            elif context == "inside":
                with open(os.path.join(source, script), encoding="cp1252") as f:
                    script_lines = f.read().replace("\r\n", "\n").split("\n")
                at = find_excerpt(script_lines, lines)
                if at is None:
                    failures.append("%s: its lines are not those of %s" % (label, script))
                    continue
                if script not in inside:
                    run = Run(options, script)
                    runs.append(run)
                    inside[script] = (run, script_lines, [])
                elif options and options != inside[script][0].options:
                    failures.append("%s: %s runs with the options given above it" % (label, script))
                inside[script][0].files += needed
                inside[script][2].append((at, label))
                previous = inside[script][0]
            elif context == "after":
                if script not in inside:
                    run = Run(options, script)
                    runs.append(run)
                    with open(os.path.join(source, script), encoding="cp1252") as f:
                        inside[script] = (run, f.read().replace("\r\n", "\n").split("\n"), [])
                inside[script][2].append((None, label, text))
                inside[script][0].files += needed
                previous = inside[script][0]
            else:
                run = Run(options, label)
                run.files += needed
                run.add(label, text)
                runs.append(run)
                previous = run
    # A script with its excerpts: the sentinel after each, the examples that
    # follow the whole script at its end.
    for script, (run, script_lines, marks) in inside.items():
        taken = [(k, l) for k, l in enumerate(script_lines) if answer(l) is not None]
        ends = {}
        for m in marks:
            if m[0] is not None:
                ends.setdefault(taken[m[0] - 1][0], []).append(m[1])
        part = []
        for k, l in enumerate(script_lines):
            part.append(l)
            for label in ends.get(k, []):
                run.add(label, "\n".join(part) + "\n")
                part = []
        run.add(script + " (the rest)", "\n".join(part) + "\n")
        for m in marks:
            if m[0] is None:
                run.add(m[1], m[2])

    for run in runs:
        with tempfile.TemporaryDirectory(prefix="readme_example_") as cwd:
            os.symlink(os.path.join(source, "samples"), os.path.join(cwd, "samples"))
            out = os.path.join(cwd, "build", "samples")
            shutil.copytree(os.path.join(build, "samples_inputs"), out)
            subprocess.run([make_sample, "samples/make_sample/sample_road.txt", "build/samples/sample_road.dxf"],
                           cwd=cwd, check=True, capture_output=True)
            for needed in run.files:
                shutil.copy(os.path.join(source, needed), cwd)
            script = "".join(text + SENTINEL % k + "\n" for k, (_, text) in enumerate(run.parts))
            with open(os.path.join(cwd, "examples.scr"), "w", encoding="utf-8") as f:
                f.write(script)
            result = subprocess.run([vantor] + run.options + ["examples.scr"], cwd=cwd, capture_output=True)
            stdout = result.stdout.decode("utf-8", "replace")
            stderr = result.stderr.decode("utf-8", "replace")
            ran = {int(k) for k in SENTINEL_ECHO.findall(stdout)}
            missing = [k for k in range(len(run.parts)) if k not in ran]
            if result.returncode != 0 or missing or "dialog driver" in stderr:
                k = missing[0] if missing else len(run.parts) - 1
                why = "the line after it was taken as an answer" if result.returncode == 0 else \
                    "status %d" % result.returncode
                failures.append("%s: does not run as printed (%s)\n%s\n%s" % (
                    run.parts[k][0], why, transcript_at(stdout, k), stderr[-1500:]))
            else:
                print("ran: " + ", ".join(label for label, _ in run.parts))
    failures += listings_as_printed(vantor, files, source)
    for f in failures:
        print("FAIL: " + f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
