#!/usr/bin/env bash
# Runs every test program of the Windows build (scripts/windows-build.sh) under Wine, headless,
# with the Windows platform plug-in on a virtual X display, and prints a pass/fail summary.
# Exits 0 only when every program passed.
#
# Environment: ORVANE_WIN_BUILD (default <repo>/build-win), WINEPREFIX (default
# <build>/wine-prefix), DISPLAY (an X display to use; without one an Xvfb is started),
# ORVANE_WIN_TIMEOUT (seconds per program, default 300).
set -euo pipefail

main() {
repo=$(cd "$(dirname "$0")/.." && pwd)
build=${ORVANE_WIN_BUILD:-$repo/build-win}
timeout_s=${ORVANE_WIN_TIMEOUT:-300}
export WINEPREFIX=${WINEPREFIX:-$build/wine-prefix}
export WINEARCH=win64 WINEDEBUG=-all
# No Mono or Gecko: nothing here needs them, and their installers would ask.
export WINEDLLOVERRIDES="mscoree,mshtml="
wine=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver
export WINELOADER=$wine

shopt -s nullglob
tests=("$build"/tst_*.exe)
if [ ${#tests[@]} -eq 0 ]; then
    echo "No test programs in $build: run scripts/windows-build.sh first." >&2
    exit 2
fi
# Wine and a display to run on; the calendar check reads back through the host's Python, and the
# Korean texts need a Korean font Wine can find.
bash "$repo/scripts/deps.sh" --only wine64 wine xvfb python3-icalendar fonts-nanum

# Wine keeps the display its server started with, so the display comes first and a server left
# over from an earlier run of this prefix goes.
xvfb_pid=""
cleanup() {
    "$wineserver" -k 2> /dev/null || true
    [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2> /dev/null || true
}
trap cleanup EXIT
"$wineserver" -k 2> /dev/null || true
if [ -z "${DISPLAY:-}" ]; then
    number=90
    while [ -e "/tmp/.X11-unix/X$number" ] || [ -e "/tmp/.X$number-lock" ]; do
        number=$((number + 1))
    done
    Xvfb ":$number" -screen 0 1280x800x24 -nolisten tcp > /dev/null 2>&1 &
    xvfb_pid=$!
    export DISPLAY=":$number"
    for _ in $(seq 50); do
        [ -e "/tmp/.X11-unix/X$number" ] && break
        sleep 0.1
    done
fi

if [ ! -f "$WINEPREFIX/system.reg" ]; then
    echo "Preparing the Wine prefix $WINEPREFIX (once)"
    "$wine" wineboot --init > /dev/null 2>&1
fi
# Wine passes no QT_* variable of ours on to its programs, so they go into the prefix's user
# environment, which every program there starts with.
set_wine_env() { # name value
    "$wine" reg add 'HKCU\Environment' /v "$1" /t REG_SZ /d "$2" /f > /dev/null 2>&1
}
set_wine_env QT_QPA_PLATFORM windows
# The calendar test reads its files back with Python's iCalendar parser: Debian's own interpreter,
# which carries the python3-icalendar package that scripts/deps.sh installs. Wine starts the
# host's program for a Windows one (detached, see tests/tst_icalendar.cpp), but only under a name
# with the suffix Windows looks for.
python=/usr/bin/python3
[ -x "$python" ] || python=$(command -v python3 || true)
if [ -n "$python" ]; then
    mkdir -p "$build/wine-host"
    ln -sfn "$python" "$build/wine-host/python3.exe"
    set_wine_env ORVANE_WINE_HOST_PYTHON "Z:$build/wine-host/python3.exe"
fi
"$wine" wineboot --update > /dev/null 2>&1 || true

results=$build/wine-results
rm -rf "$results"
mkdir -p "$results"
cd "$build"
passed=0
failed=()
for exe in "${tests[@]}"; do
    name=$(basename "$exe" .exe)
    log=$results/$name.txt
    # QTest writes to a console only, and Wine gives it none: the report goes to a file, named
    # with its drive so that it holds whatever folder the program changes to.
    status=0
    timeout "$timeout_s" "$wine" "$exe" -o "Z:$log,txt" > "$results/$name.wine.log" 2>&1 ||
        status=$?
    totals=$(grep -a '^Totals:' "$log" 2> /dev/null | tr -d '\r' || true)
    if [ "$status" -eq 0 ] && [ -n "$totals" ]; then
        passed=$((passed + 1))
        printf 'PASS  %-24s %s\n' "$name" "$totals"
    else
        failed+=("$name")
        [ "$status" -ne 124 ] || totals="timed out after ${timeout_s}s"
        printf 'FAIL  %-24s %s\n' "$name" "${totals:-no report (exit $status)}"
        grep -a -A4 '^FAIL!' "$log" 2> /dev/null | tr -d '\r' | sed 's/^/      /' || true
    fi
done

echo
echo "$passed of ${#tests[@]} test programs passed under $("$wine" --version)."
echo "Reports: $results"
[ ${#failed[@]} -eq 0 ] || {
    echo "Failed: ${failed[*]}"
    exit 1
}
}

main "$@"; exit
