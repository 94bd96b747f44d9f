#!/usr/bin/env bash
# Level soak: JOBS workers in parallel, each playing LEVELS consecutive levels headless with the
# autopilot (through the shop and the bosses), one process a level, each worker on its own data
# folder so that its progress and unlocked items carry from level to level. Worker j plays the
# levels j*LEVELS+1 on. Meant for a sanitizer build (cmake -DHW_SANITIZE=ON): every sanitizer
# report is kept as a file, and each level's peak memory is recorded.
# Usage: tools/soak/level_soak.sh BUILD_DIR [JOBS] [LEVELS]
set -uo pipefail
build=$(cd "${1:?build folder}" && pwd)
jobs=${2:-10}
levels=${3:-100}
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
    for ((n = 1; n <= levels; n++)); do
        local level=$((j * levels + n))
        /usr/bin/time -f "%M" -o "$out/rss-$j" "$build/hoardwick" --headless --autopilot --report \
            --level "$level" --seconds 3000 --data-dir "$data" > "$out/run-$j.txt" 2>&1
        local code=$?
        local ended
        ended=$(grep -c '"status":"finished"' "$out/run-$j.txt")
        printf '%d\t%d\t%d\t%s\n' "$level" "$code" "$ended" "$(tail -n 1 "$out/rss-$j")" >> "$log"
        [ "$code" -eq 0 ] || cp "$out/run-$j.txt" "$out/failed-level-$level.txt"
    done
}

for ((j = 0; j < jobs; j++)); do worker "$j" & done
wait
cat "$out"/worker-*.tsv > "$out/levels.tsv"
played=$(wc -l < "$out/levels.tsv")
crashed=$(awk -F'\t' '$2 != 0' "$out/levels.tsv" | wc -l)
unfinished=$(awk -F'\t' '$3 == 0' "$out/levels.tsv" | wc -l)
reports=$(find "$out/reports" -type f | wc -l)
rss=$(cut -f4 "$out/levels.tsv" | sort -n | awk '{a[NR]=$1} END {print a[1], a[int((NR+1)/2)], a[NR]}')
echo "levels: $played, non-zero exits: $crashed, without a finished level: $unfinished," \
    "sanitizer reports: $reports, peak memory per level in KB (min median max): $rss"
echo "by worker, first and last level's peak memory in KB:"
for f in "$out"/worker-*.tsv; do
    echo "  $(basename "$f" .tsv): $(head -n 1 "$f" | cut -f1,4 | tr '\t' ' ') ->" \
        "$(tail -n 1 "$f" | cut -f1,4 | tr '\t' ' ')"
done
echo "results in $out"
[ "$crashed" -eq 0 ] && [ "$reports" -eq 0 ]
