#!/usr/bin/env bash
# Kill-during-save soak: starts tools/soak/save_writer.cpp, kills it with SIGKILL at a random
# moment of its saving, checks that the preference store and the unlocked-items file hold every
# step it had reported (and nothing torn), and starts it again on the same folder.
# Usage: tools/soak/kill_saves.sh BUILD_DIR [KILLS]
set -uo pipefail
build=${1:?build folder}
kills=${2:-300}
dir=$(mktemp -d)
out=$(mktemp)
failures=0
last=0
steps=0
for ((k = 1; k <= kills; k++)); do
    "$build/hw_save_writer" "$dir" > "$out" &
    pid=$!
    sleep "$(printf '0.%03d' $((RANDOM % 180 + 20)))"
    kill -9 "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    printed=$(tail -n 1 "$out")
    # No step printed in this run: the check compares with what the files held before it.
    [ -n "$printed" ] || printed=$last
    if held=$("$build/hw_save_writer" --check "$dir" "$printed"); then
        last=$held
        steps=$((steps + $(wc -l < "$out")))
    else
        echo "$held"
        failures=$((failures + 1))
        last=$printed
    fi
done
echo "kills: $kills, failures: $failures, saves reported: $steps, last step: $last," \
    "files: $(ls "$dir" | tr '\n' ' ')"
rm -rf "$dir" "$out"
[ "$failures" -eq 0 ]
