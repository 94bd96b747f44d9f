#!/usr/bin/env bash
# What a level soak (tools/soak/level_soak.sh) has done so far; runs while it goes on, too.
# Usage: tools/soak/soak_summary.sh SOAK_FOLDER
set -uo pipefail
out=${1:?soak folder}
cat "$out"/worker-*.tsv > "$out/runs.tsv" 2>/dev/null
played=$(awk -F'\t' '{s += $4} END {print s + 0}' "$out/runs.tsv")
runs=$(wc -l < "$out/runs.tsv")
failed=$(awk -F'\t' '$3 != 0' "$out/runs.tsv" | wc -l)
reports=$(find "$out/reports" -type f | wc -l)
echo "levels played: $played in $runs processes; non-zero exits: $failed; sanitizer reports: $reports"
if [ -s "$out/memory.tsv" ]; then
    # Each process's memory, sampled every 2 s: its second tenth (start-up done) beside its last
    # tenth shows whether it grows level after level.
    cut -f3 "$out/memory.tsv" | sort -n |
        awk '{a[NR]=$1} END {printf "resident memory in MB (min median max): %d %d %d\n", a[1]/1024, a[int((NR+1)/2)]/1024, a[NR]/1024}'
    awk -F'\t' '{n[$1]++; v[$1, n[$1]] = $3}
        END {for (p in n) {k = int(n[p] / 10); if (k < 1) continue; a = 0; b = 0;
            for (i = 1; i <= k; i++) {a += v[p, k + i]; b += v[p, n[p] - i + 1]}
            printf "  process from level %s: %d MB early, %d MB at the end (%d samples)\n", p, a/k/1024, b/k/1024, n[p]}}' \
        "$out/memory.tsv" | sort -k4n
fi
[ "$failed" -eq 0 ] && [ "$reports" -eq 0 ]
