#!/usr/bin/env bash
# check_package.sh CHECK DEB VERSION: one check of the Debian package DEB.
#   installed_program  unpacked into a scratch root, the package holds the program, its menu
#                      entry, icons and documentation, depends on the Qt runtime, prints VERSION,
#                      and started offscreen writes the sample quiz into the user's data folder
#   desktop_entry      desktop-file-validate accepts the menu entry
#   lintian            lintian reports no error (its warnings are shown)
set -euo pipefail
check="$1"
deb="$2"
version="$3"

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

[ -f "$deb" ] || fail "$deb is missing: the test package.build makes it"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
root="$scratch/root"
dpkg-deb --extract "$deb" "$root"

check_installed_program() {
    local file
    for file in usr/bin/kestrine-quiz \
        usr/share/applications/kestrine-quiz.desktop \
        usr/share/icons/hicolor/scalable/apps/kestrine-quiz.svg \
        usr/share/icons/hicolor/{16x16,32x32,48x48,64x64,128x128,256x256}/apps/kestrine-quiz.png \
        usr/share/man/man1/kestrine-quiz.1.gz \
        usr/share/doc/kestrine-quiz/{README.md,copyright,changelog.gz}; do
        [ -f "$root/$file" ] || fail "the package lacks /$file"
    done

    grep -q 'SIL OPEN FONT LICENSE Version 1.1' "$root/usr/share/doc/kestrine-quiz/copyright" ||
        fail "the copyright file lacks the licence of the fonts built into the program"

    local depends
    depends="$(dpkg-deb --field "$deb" Depends)"
    for package in libqt6core6 libqt6gui6 libqt6widgets6 libqt6network6 libqt6sql6-sqlite; do
        [[ "$depends" == *"$package"* ]] || fail "Depends lacks $package: $depends"
    done

    local program="$root/usr/bin/kestrine-quiz"
    local printed
    printed="$("$program" --version)"
    [ "$printed" = "kestrine-quiz $version" ] || fail "--version printed \"$printed\""

    # A user who has never run the program: an empty home, nothing in the XDG folders.
    local home="$scratch/home"
    mkdir -p "$home" "$scratch/cwd" "$scratch/runtime"
    chmod 700 "$scratch/runtime"
    local sample="$home/data/kestrine-quiz/Sample2.KTZ"
    (cd "$scratch/cwd" &&
        exec env -i PATH=/usr/bin:/bin HOME="$home" XDG_RUNTIME_DIR="$scratch/runtime" \
            XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config" \
            XDG_CACHE_HOME="$home/cache" QT_QPA_PLATFORM=offscreen \
            "$program" >"$scratch/output" 2>&1) &
    local pid=$!
    # Set up once the sample quiz is written; a program waiting for its host then keeps running.
    local waited=0
    while [ ! -f "$sample" ] && kill -0 "$pid" 2>/dev/null && [ "$waited" -lt 600 ]; do
        sleep 0.1
        waited=$((waited + 1))
    done
    if ! kill -0 "$pid" 2>/dev/null; then
        local status=0
        wait "$pid" || status=$?
        cat "$scratch/output" >&2
        fail "the program ended by itself (status $status)"
    fi
    kill -TERM "$pid"
    wait "$pid" || true
    if [ ! -f "$sample" ]; then
        fail "no sample quiz at $sample; written were:" \
            "$(cd "$scratch" && find home cwd -type f | tr '\n' ' ')"
    fi
    [ "$(head -n 1 "$sample")" = $'Date: 02 Jan 2000\r' ] || fail "$sample does not start as the sample quiz"
}

check_desktop_entry() {
    desktop-file-validate "$root/usr/share/applications/kestrine-quiz.desktop"
    # The entry must name what the package installs.
    grep -qx 'Exec=kestrine-quiz' "$root/usr/share/applications/kestrine-quiz.desktop" ||
        fail "the menu entry does not start /usr/bin/kestrine-quiz"
    grep -qx 'Icon=kestrine-quiz' "$root/usr/share/applications/kestrine-quiz.desktop" ||
        fail "the menu entry does not name the installed icon"
}

check_lintian() {
    local status=0
    lintian --fail-on error --display-level '>=warning' "$deb" >"$scratch/lintian" 2>&1 ||
        status=$?
    # Lintian warns when run as root, as CI does; that is no finding about the package.
    grep -v 'running with root privileges is not recommended' "$scratch/lintian" || true
    [ "$status" -eq 0 ] || fail "lintian reports errors (status $status)"
}

case "$check" in
    installed_program) check_installed_program ;;
    desktop_entry) check_desktop_entry ;;
    lintian) check_lintian ;;
    *) fail "unknown check $check" ;;
esac
echo "PASS: $check"
