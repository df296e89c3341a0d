#!/bin/sh
# Survey drawings as GDAL writes them, opened by the host beside GDAL's own read
# of the same files: 10,000 and 100,000 3D polylines (breaklines, contours) of
# eight vertices at national-grid coordinates, written by ogr2ogr from
# well-known text. Prints the best CPU time (user + system) over RUNS runs and
# the peak memory of `vantor --open` and `ogrinfo -so -al` (which reads every
# feature), and their ratio.
#
#   bench/dxf/survey_process.sh BUILD_DIR [RUNS] [CORE]
#
# CORE pins every process to one processor (taskset). GDAL is installed
# (apt-get install gdal-bin) when it is missing and the script may install.
set -eu
default_runs=5
. "$(dirname "$0")/measure.sh"

offer_gdal
command -v ogr2ogr >/dev/null 2>&1 || { echo "GDAL's ogr2ogr and ogrinfo are needed (apt-get install gdal-bin)" >&2; exit 1; }
echo "load: $(cut -d' ' -f1-3 /proc/loadavg)"

printf '%-10s %-16s %8s %10s\n' "polylines" "process" "CPU s" "peak MB"
for n in 10000 100000; do
    # Millimetre coordinates, as survey programs give them. The CSV driver needs
    # a second column; DXF has no place for it (GDAL says so and leaves it out).
    awk -v n="$n" 'BEGIN {
        srand(1); print "WKT,id"
        for (i = 0; i < n; i++) {
            x = 32500000 + rand() * 5000; y = 5600000 + rand() * 5000; z = 200 + rand() * 50
            line = "\"LINESTRING Z ("
            for (v = 0; v < 8; v++)
                line = line sprintf("%s%.3f %.3f %.3f", v ? ", " : "", x + v * 2.5 + rand(), y + v * 1.5 + rand(), z + rand() * 2 - 1)
            print line ")\"," i
        }
    }' >"$work/lines.csv"
    drawing=$work/survey_$n.dxf
    ogr2ogr -f DXF "$drawing" "$work/lines.csv" -oo GEOM_POSSIBLE_NAMES=WKT -oo KEEP_GEOM_COLUMNS=NO 2>/dev/null
    ours=$(measure "$build/bin/vantor --open $drawing")
    theirs=$(measure "ogrinfo -so -al $drawing")
    for row in "vantor --open:$ours" "ogrinfo -so -al:$theirs"; do
        name=${row%%:*}
        set -- ${row#*:}
        printf '%-10s %-16s %8s %10.1f\n' "$n" "$name" "$2" "$(echo "$3 / 1024" | bc -l)"
    done
    set -- $ours
    o=$2
    set -- $theirs
    awk -v o="$o" -v t="$2" -v n="$n" -v b="$(wc -c <"$drawing")" \
        'BEGIN { printf "%-10s vantor / ogrinfo (CPU): %.2f   (%d bytes)\n", n, o / t, b }'
done
