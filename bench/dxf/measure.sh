# Sourced by the whole-process benches with their arguments (BUILD_DIR [RUNS]
# [CORE]): sets build, runs (default_runs, else 3), pin (taskset to CORE) and work
# (a temporary folder, removed at exit).
build=${1:?usage: $(basename "$0") BUILD_DIR [RUNS] [CORE]}
runs=${2:-${default_runs:-3}}
core=${3:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
pin=""
[ -n "$core" ] && pin="taskset -c $core"

# measure CMD prints "wall_s cpu_s peak_kB":
# the wall and CPU time (user + system) of the run with the least CPU time over
# $runs runs, and the highest peak. $pin prefixes each run (taskset), $work holds
# the timings.
measure() {
    best=""
    i=0
    while [ "$i" -lt "$runs" ]; do
        /usr/bin/time -f "%e %U %S %M" -o "$work/time" sh -c "$pin $1 </dev/null >/dev/null 2>&1" ||
            { echo "failed: $1" >&2; exit 1; }
        best=$(printf '%s\n%s\n' "$best" "$(awk '{ printf "%s %.2f %s\n", $1, $2 + $3, $4 }' "$work/time")" |
            awk 'NF { if (!n || $2 < c) { w = $1; c = $2 }; if ($3 > m) m = $3; n = 1 } END { print w, c, m }')
        i=$((i + 1))
    done
    echo "$best"
}

# Installs GDAL's programs when they are missing and the script may (root, apt).
offer_gdal() {
    if ! command -v ogrinfo >/dev/null 2>&1 && [ "$(id -u)" = 0 ] && command -v apt-get >/dev/null 2>&1; then
        apt-get install -y -qq gdal-bin >/dev/null 2>&1 || true
    fi
}
