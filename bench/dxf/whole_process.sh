#!/bin/sh
# Whole processes side by side on one drawing of 100,000 polylines: the host
# opening it, the host opening and saving it, and an outside reader (GDAL's
# ogrinfo, else ezdxf) reading it. Prints each one's best wall and CPU time
# and peak memory over RUNS runs, then the ratios.
#
#   bench/dxf/whole_process.sh BUILD_DIR [RUNS] [CORE]
#
# CORE pins every process to one processor (taskset), so that the ratios hold
# on a loaded machine. GDAL is installed (apt-get install gdal-bin) when it is
# missing and the script may install; otherwise ezdxf reads.
set -eu
. "$(dirname "$0")/measure.sh"

# The drawing: the DXF benchmark's own, written by the platform.
TMPDIR=$work "$build/bin/bench_dxf" --benchmark_filter=BM_DxfWrite >/dev/null 2>&1
big=$work/vantor_bench_dxf.dxf
echo "drawing: $(wc -c <"$big") bytes; load: $(cut -d' ' -f1-3 /proc/loadavg)"

offer_gdal
if command -v ogrinfo >/dev/null 2>&1; then
    outside="ogrinfo"
    outside_cmd="ogrinfo -al -so $big"
else
    outside="ezdxf"
    outside_cmd="/usr/bin/python3 -c 'import ezdxf,sys; ezdxf.readfile(sys.argv[1])' $big"
fi

read_only=$(measure "$build/bin/vantor --open $big")
saved=$(measure "$build/bin/vantor --open $big --save $work/out.dxf")
other=$(measure "$outside_cmd")
[ -s "$work/out.dxf" ] || { echo "the save wrote nothing" >&2; exit 1; }

printf '%-22s %8s %8s %10s\n' "process" "wall s" "CPU s" "peak MB"
for row in "vantor --open:$read_only" "vantor --open --save:$saved" "$outside:$other"; do
    name=${row%%:*}
    set -- ${row#*:}
    printf '%-22s %8s %8s %10.1f\n' "$name" "$1" "$2" "$(echo "$3 / 1024" | bc -l)"
done
set -- $read_only
r_cpu=$2 r_peak=$3
set -- $saved
s_cpu=$2 s_peak=$3
set -- $other
o_cpu=$2
awk -v r="$r_cpu" -v s="$s_cpu" -v rp="$r_peak" -v sp="$s_peak" -v o="$o_cpu" -v name="$outside" 'BEGIN {
    printf "save alone / read (CPU): %.2f\n", (s - r) / r
    printf "peak of open+save / open: %.2f\n", sp / rp
    printf "read / %s (CPU): %.2f\n", name, r / o
}'
