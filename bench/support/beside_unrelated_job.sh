#!/bin/sh
# The main job's commands beside unrelated entities: the sample road drawing
# alone and beside 300,000 and 1,000,000 unrelated entities 50 km away (the
# ten kinds of a survey drawing in turn, or 3DFACEs alone), the sample script
# run once on each (without its LIST, which would print every entity). Prints
# each command's seconds and its share of the drawing's opening.
#
#   bench/support/beside_unrelated_job.sh BUILD_DIR [ten|faces] [COMMAND...]
#
# Run from the repository's root (the script names its files from there);
# COMMANDs (default: every one) narrow the table; COUNTS (two sizes) replaces
# 300000 1000000.
set -eu
build=${1:?usage: $(basename "$0") BUILD_DIR [ten|faces] [COMMAND...]}
kinds=${2:-ten}
[ $# -ge 2 ] && shift 2 || shift $#
root=$(pwd)
case $build in /*) ;; *) build=$root/$build ;; esac
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/bin/make_sample" samples/make_sample/sample_road.txt "$work/road_0.dxf"
grep -v '^LIST$' samples/vantor/sample.scr >"$work/job.scr"
# A command after the last one ends its time before the run's save and exit.
echo 'LAYER Set 0' >>"$work/job.scr"
for n in ${COUNTS:-300000 1000000}; do
    "$build/bin/add_unrelated" "$work/road_0.dxf" "$work/road_$n.dxf" "$n" "$kinds" 3496000 5590000
done
# The script picks what the job draws by handle: beside the unrelated entities
# those handles lie above theirs, by as much as the drawing's seed grew.
seed() { awk 'prev == "$HANDSEED" && $1 == "5" { getline; print; exit } { prev = $1 }' "$1"; }
for n in 0 ${COUNTS:-300000 1000000}; do
    python3 -c 'import re, sys
base, now = int(sys.argv[1], 16), int(sys.argv[2], 16)
shift = lambda m: "#%X" % (int(m.group(1), 16) + (now - base if int(m.group(1), 16) >= base else 0))
sys.stdout.write(re.sub(r"#([0-9A-Fa-f]+)\b", shift, open(sys.argv[3], encoding="latin-1").read()))' \
        "$(seed "$work/road_0.dxf")" "$(seed "$work/road_$n.dxf")" "$work/job.scr" >"$work/job_$n.scr"
    # Each run in a folder of its own: the script writes beside build/samples.
    mkdir -p "$work/run_$n/build/samples"
    cp samples/isybau/sewer.K samples/isybau/sewer.LK samples/isybau/sewer.H "$work/run_$n/build/samples/"
    ln -s "$root/samples" "$work/run_$n/samples"
    (cd "$work/run_$n" && python3 "$root/bench/support/time_commands.py" "$build/bin/vantor" \
        --open "$work/road_$n.dxf" --support samples/vantor --save "$work/out_$n.dxf" "$work/job_$n.scr") \
        >"$work/times_$n" ||
        { echo "the job failed beside $n unrelated entities" >&2; exit 1; }
done
awk -v wanted="$*" -v counts="0 ${COUNTS:-300000 1000000}" '
    BEGIN { split(wanted, w, " "); for (i in w) keep[w[i]] = 1 }
    FNR == 1 { file++ }
    $1 == "opening" { opening[file] = $2; next }
    { if (!($1 in seen)) { seen[$1] = 1; order[++n] = $1 }; t[$1, file] = $2 }
    END {
        split(counts, size, " ")
        printf "%-26s %9s %9s %9s %8s %8s %8s\n", "command (s; % of opening)", size[1], size[2], size[3], size[1], size[2], size[3]
        printf "%-26s %9.3f %9.3f %9.3f\n", "opening", opening[1], opening[2], opening[3]
        for (i = 1; i <= n; i++) {
            c = order[i]
            if (wanted != "" && !(c in keep)) continue
            printf "%-26s %9.3f %9.3f %9.3f %7.2f%% %7.2f%% %7.2f%%\n", c, t[c, 1], t[c, 2], t[c, 3],
                100 * t[c, 1] / opening[1], 100 * t[c, 2] / opening[2], 100 * t[c, 3] / opening[3]
        }
    }' $(for n in 0 ${COUNTS:-300000 1000000}; do echo "$work/times_$n"; done)
