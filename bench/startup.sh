#!/usr/bin/env bash
# Times start-up from exec to the first paint of the window, for the real window, a bare
# Qt window that only shows itself and a bare window that draws one text (the floor any
# window showing text pays), interleaved in one run, with their peak memory. Under X
# (QT_QPA_PLATFORM=xcb, e.g. inside xvfb-run with a window manager) the first paint
# follows the window's mapping.
# Usage: bench/startup.sh BUILD_DIR [RUNS]
set -euo pipefail
build=${1:-build}
runs=${2:-21}
probe="$build/bench/startup_probe"
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
kinds=(bare text real)

measure() {  # prints "milliseconds kib"
    local start end kib
    start=$(date +%s%N)
    read -r end kib < <("$probe" "$1" 2>/dev/null)
    echo "$(( (end - start) / 1000 )) $kib" | awk '{printf "%.2f %d\n", $1 / 1000, $2}'
}

median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR + 1) / 2)]}'; }

results=$(mktemp -d)
trap 'rm -rf "$results"' EXIT
for kind in "${kinds[@]}"; do "$probe" "$kind" > /dev/null 2>&1; done   # warm the caches
for _ in $(seq "$runs"); do
    for kind in "${kinds[@]}"; do measure "$kind" >> "$results/$kind"; done
done
for kind in "${kinds[@]}"; do
    echo "$kind $(cut -d' ' -f1 "$results/$kind" | median) $(cut -d' ' -f2 "$results/$kind" | median)"
done | awk -v n="$runs" '
    { ms[$1] = $2; kib[$1] = $3 }
    END {
        printf "start-up to first paint, median of %d interleaved runs (%s)\n", n, ENVIRON["QT_QPA_PLATFORM"]
        printf "  bare Qt window:           %7.1f ms  %6.1f MB peak\n", ms["bare"], kib["bare"] / 1024
        printf "  bare window, one text:    %7.1f ms  %6.1f MB peak\n", ms["text"], kib["text"] / 1024
        printf "  Quilvern:                 %7.1f ms  %6.1f MB peak\n", ms["real"], kib["real"] / 1024
        printf "  Quilvern / one text:      %7.2f x   %6.2f x\n", ms["real"] / ms["text"], kib["real"] / kib["text"]
    }'
