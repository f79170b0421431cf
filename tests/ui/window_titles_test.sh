#!/usr/bin/env bash
# Starts the real program on a virtual screen and reads the window titles as a window manager
# reads them (_NET_WM_NAME): exactly the windows' own titles, nothing appended.
# Usage: window_titles_test.sh PROGRAM   (run on a virtual screen: scripts/with-screen)
set -euo pipefail
program="$1"
scratch="$(mktemp -d)"
mkdir -p "$scratch/work" "$scratch/config"
trap 'kill -9 "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; rm -rf "$scratch"' EXIT

# In a sanitizer build, strict string checks trip over a system library (libxkbcommon-x11) as
# the X11 platform starts; our own code is checked by every other test.
if [ -n "${ASAN_OPTIONS:-}" ]; then
    export ASAN_OPTIONS="${ASAN_OPTIONS//strict_string_checks=1/strict_string_checks=0}"
fi
QT_QPA_PLATFORM=xcb "$program" --quiz-dir "$scratch/work" --config-dir "$scratch/config" \
    --players 0 >"$scratch/out" 2>&1 &
pid=$!

titles=""
# A loaded machine (or a sanitizer build) can take a while to open the first window.
deadline=$((SECONDS + 40))
while [ "$SECONDS" -lt "$deadline" ]; do
    titles="$(for id in $(xwininfo -root -children | awk '/^ +0x/ {print $1}'); do
        xprop -id "$id" _NET_WM_NAME 2>/dev/null | sed -n 's/^_NET_WM_NAME(UTF8_STRING) = "\(.*\)"$/\1/p'
    done)"
    if grep -qx "Kestrine Quiz - Manage Quiz Files" <<<"$titles"; then
        exit 0
    fi
    sleep 0.2
done
echo "The quiz manager's title was not found as it should be. Titles seen:" >&2
echo "$titles" >&2
cat "$scratch/out" >&2
exit 1
