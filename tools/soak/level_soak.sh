#!/usr/bin/env bash
# Level soak: JOBS workers in parallel, each going on through LEVELS consecutive levels headless
# with the autopilot (the shop between levels, the bosses on their levels), in runs of BLOCK
# levels a process (--until-level), each worker on its own data folder so that its progress and
# unlocked items carry on. Worker j plays the levels from j*LEVELS+1. Meant for a sanitizer
# build (cmake -DHW_SANITIZE=ON): every sanitizer report is kept as a file, and each process's
# memory is sampled every two seconds.
# Usage: tools/soak/level_soak.sh BUILD_DIR [JOBS] [LEVELS] [BLOCK]
set -uo pipefail
build=$(cd "${1:?build folder}" && pwd)
jobs=${2:-10}
levels=${3:-100}
block=${4:-10}
root=$(cd "$(dirname "$0")/../.." && pwd)
out=${SOAK_OUT:-$(mktemp -d)}
mkdir -p "$out/reports"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null LP_NUM_THREADS=1
export ASAN_OPTIONS=detect_leaks=1:log_path=$out/reports/asan
export LSAN_OPTIONS=suppressions=$root/tests/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1:log_path=$out/reports/ubsan

worker() {
    local j=$1 data="$out/data-$1" log="$out/worker-$1.tsv"
    mkdir -p "$data"
    for ((first = j * levels + 1; first <= (j + 1) * levels; first += block)); do
        local last=$((first + block - 1))
        "$build/hoardwick" --headless --autopilot --report --level "$first" --until-level "$last" \
            --seconds 100000 --data-dir "$data" > "$out/run-$j.txt" 2>&1 &
        local pid=$! t=0
        while kill -0 "$pid" 2>/dev/null; do
            local kb
            kb=$(awk '/^VmRSS/ {print $2}' "/proc/$pid/status" 2>/dev/null)
            [ -n "$kb" ] && printf '%d\t%d\t%d\n' "$first" "$t" "$kb" >> "$out/memory.tsv"
            sleep 2
            t=$((t + 1))
        done
        wait "$pid"
        local code=$?
        local played
        played=$(grep -o '"level":[0-9]*' "$out/run-$j.txt" | sort -u | wc -l)
        printf '%d\t%d\t%d\t%d\n' "$first" "$last" "$code" "$played" >> "$log"
        [ "$code" -eq 0 ] || cp "$out/run-$j.txt" "$out/failed-from-level-$first.txt"
    done
}

for ((j = 0; j < jobs; j++)); do worker "$j" & done
wait
bash "$root/tools/soak/soak_summary.sh" "$out"
