#!/usr/bin/env python3
"""Times each command of one vantor run from its transcript as it is written.

    time_commands.py VANTOR [ARGS...]

The transcript's lines are stamped as they arrive: a command runs from its
"Command: NAME" line to the next one (or the end), the drawing's opening from
the start to the first line. Prints "opening SECONDS" and then one line per
command name, "NAME SECONDS" (the sum over the times it ran, in the order first
run), and exits with vantor's status."""
import subprocess
import sys
import time


def main():
    start = time.monotonic()
    process = subprocess.Popen(sys.argv[1:], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, bufsize=0)
    first = None
    running, since = None, None
    totals = {}
    for raw in process.stdout:
        now = time.monotonic()
        if first is None:
            first = now
        line = raw.decode("utf-8", "replace")
        at = line.find("Command: ")
        if at < 0:
            continue
        if running is not None:
            totals[running] = totals.get(running, 0.0) + now - since
        words = line[at + len("Command: "):].split()
        running, since = (words[0] if words else ""), now
    status = process.wait()
    end = time.monotonic()
    if running is not None:
        totals[running] = totals.get(running, 0.0) + end - since
    print("opening %.3f" % ((first if first is not None else end) - start))
    for name, seconds in totals.items():
        print("%s %.3f" % (name, seconds))
    return status


if __name__ == "__main__":
    sys.exit(main())
