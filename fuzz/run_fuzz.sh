#!/usr/bin/env bash
# Runs one fuzz target for a while on a scratch copy of its seed corpus, so that the corpus in
# the repository stays as it is. A failing input is kept beside the target to be run again:
# <target> <file>.
#   run_fuzz.sh TARGET CORPUS_DIR SECONDS
set -euo pipefail
target="$1"
seeds="$2"
seconds="$3"

corpus="$(mktemp -d)"
log="$(mktemp)"
trap 'rm -rf "$corpus" "$log"' EXIT
cp "$seeds"/* "$corpus"/
if ! "$target" -max_total_time="$seconds" -max_len=4096 -print_final_stats=0 \
    -artifact_prefix="$target"- "$corpus" >"$log" 2>&1; then
    tail -n 60 "$log"
    exit 1
fi
tail -n 2 "$log"
