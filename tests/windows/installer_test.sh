#!/usr/bin/env bash
# The Windows installer under wine, in a wine prefix of its own: a silent install puts the
# program, its DLLs, the uninstaller and a Start-menu entry in place; the installed program runs
# from its folder alone (no other DLL path); a silent uninstall removes what was installed and
# leaves the user's quiz folder, settings and the host's own files alone.
#   installer_test.sh INSTALLER WINE64 PREFIX
set -euo pipefail
installer="$1"
wine64="$2"
export WINEPREFIX="$3"
export WINEDEBUG=-all
unset DISPLAY WAYLAND_DISPLAY WINEPATH

fail() {
    echo "FAIL: $*" >&2
    exit 1
}
[ -f "$installer" ] || fail "no installer at $installer: scripts/package-windows makes it"

rm -rf "$WINEPREFIX"
mkdir -p "$WINEPREFIX"
trap 'wineserver -k >/dev/null 2>&1 || true' EXIT
wineboot -i </dev/null >/dev/null 2>&1
wineserver -p5 </dev/null >/dev/null 2>&1 || true

drive="$WINEPREFIX/drive_c"
profile="$(find "$drive/users" -mindepth 1 -maxdepth 1 -type d ! -name Public | head -n 1)"
roaming="$profile/AppData/Roaming"
local_app="$profile/AppData/Local"
# Without blanks: wine quotes an argument with blanks, and the installer takes /D= unquoted.
folder="$drive/QuizPrograms/KestrineQuiz"
menu_entry="$roaming/Microsoft/Windows/Start Menu/Programs/Kestrine Quiz.lnk"

# What the host has already: a quiz, settings, and a note of their own in the program's folder.
mkdir -p "$roaming/kestrine-quiz" "$local_app/kestrine-quiz" "$folder"
printf 'a quiz of my own\r\n' >"$roaming/kestrine-quiz/Mine.KTZ"
printf '[x]\r\n' >"$local_app/kestrine-quiz/quizsetu.ini"
printf 'my notes\r\n' >"$folder/notes.txt"

"$wine64" "$installer" /S '/D=C:\QuizPrograms\KestrineQuiz' </dev/null >/dev/null 2>&1 ||
    fail "the silent install failed"
for file in kestrine-quiz.exe linkbridge.exe uninstall.exe Qt6Core.dll Qt6Widgets.dll \
    platforms/qwindows.dll sqldrivers/qsqlite.dll LICENSE.txt; do
    [ -f "$folder/$file" ] || fail "$file is not installed"
done
[ -f "$menu_entry" ] || fail "no Start-menu entry"

# From its folder alone: --version, then the results export (Qt's SQL plugin), then the
# program's windows (the windows platform plugin) until it has written the sample quiz.
version="$("$wine64" "$folder/kestrine-quiz.exe" --version </dev/null 2>&1 | tr -d '\r')"
[[ "$version" == "kestrine-quiz "* ]] || fail "the installed program says: $version"
"$wine64" "$folder/kestrine-quiz.exe" --export-results 'C:\standings.csv' \
    </dev/null >/dev/null 2>&1 || fail "the installed program cannot export results"
[ -f "$drive/standings.csv" ] || fail "no standings written"
QT_QPA_PLATFORM=windows "$wine64" "$folder/kestrine-quiz.exe" --world practice --players 0 \
    --quiz-dir 'C:\quiz-test' --config-dir 'C:\quiz-test-settings' </dev/null >/dev/null 2>&1 &
program=$!
for _ in $(seq 600); do
    [ -f "$drive/quiz-test/Sample2.KTZ" ] && break
    kill -0 "$program" 2>/dev/null || fail "the installed program ended at start"
    sleep 0.1
done
[ -f "$drive/quiz-test/Sample2.KTZ" ] || fail "the installed program wrote no sample quiz"
kill "$program" 2>/dev/null || true
wait "$program" 2>/dev/null || true

"$wine64" "$folder/uninstall.exe" /S </dev/null >/dev/null 2>&1 || fail "the silent uninstall failed"
# The uninstaller runs from a copy of itself and returns at once.
for _ in $(seq 600); do
    [ ! -e "$folder/kestrine-quiz.exe" ] && [ ! -e "$folder/uninstall.exe" ] && break
    sleep 0.1
done
left="$(cd "$folder" && find . -type f | sort | tr '\n' ' ')"
[ "$left" = "./notes.txt " ] || fail "left in the program's folder: $left"
[ ! -e "$menu_entry" ] || fail "the Start-menu entry is still there"
[ -f "$roaming/kestrine-quiz/Mine.KTZ" ] || fail "the uninstall removed the host's quiz"
[ -f "$local_app/kestrine-quiz/quizsetu.ini" ] || fail "the uninstall removed the settings"
echo "installed, ran and uninstalled"
