#!/usr/bin/env bash
# Runs every test program of the Windows build (scripts/windows-build.sh) under Wine, headless,
# with the Windows platform plug-in on a virtual X display, and prints a pass/fail summary; then
# tries the installer in a fresh Wine prefix: a silent install of an older version, an upgrade
# over it that keeps the settings and data files, the installed timer started from its Start-menu
# shortcut and its window seen, the end of the session and a killed timer's lock met by that
# timer, and a silent uninstall, listing what remains.
# Exits 0 only when every program and every installer step passed.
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
bash "$repo/scripts/deps.sh" --only wine64 wine xvfb python3-icalendar fonts-nanum nsis x11-utils \
    imagemagick xdotool locales

# The tests check the Korean texts, as a Korean player's Windows shows them. Wine takes its
# locale from LANG, which needs the host's data for that locale; it is made here, once.
locales=$build/locales
if [ ! -d "$locales/ko_KR.UTF-8" ]; then
    mkdir -p "$locales"
    localedef -i ko_KR -f UTF-8 "$locales/ko_KR.UTF-8"
fi
export LOCPATH=$locales LANG=ko_KR.UTF-8 LC_ALL=ko_KR.UTF-8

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

installer_steps
[ ${#failed[@]} -eq 0 ] || {
    echo "Failed: ${failed[*]}"
    exit 1
}
}

# --- The installer -------------------------------------------------------------------------------
step() { # name, then the command that checks it
    local name=$1
    shift
    if "$@"; then
        printf 'PASS  installer: %s\n' "$name"
    else
        printf 'FAIL  installer: %s\n' "$name"
        failed+=("installer: $name")
    fi
}

timer_window_seen() { # prints the timer's window once it shows, within 30 s
    local seen
    for _ in $(seq 60); do
        seen=$(xwininfo -root -tree 2> /dev/null | grep -aE 'Orvane (타이머|Timer) v' | head -n1 || true)
        [ -z "$seen" ] || {
            echo "$seen"
            return 0
        }
        sleep 0.5
    done
    return 1
}

timer_gone() { # true once no timer process and no timer window is left, within 20 s
    for _ in $(seq 40); do
        if ! pgrep -f 'OrvaneTimer\.exe' > /dev/null &&
            ! xwininfo -root -tree 2> /dev/null | grep -aqE 'Orvane (타이머|Timer) v'; then
            return 0
        fi
        sleep 0.5
    done
    return 1
}

timer_locks() { # the one-timer lock files anywhere in the prefix
    find "$WINEPREFIX/drive_c" -name OrvaneTimer.lock 2> /dev/null
}

installer_steps() {
    local setup version stage older prefix home instdir key lnk
    setup=$(ls -t "$build"/OrvaneTimer-*-win64-setup.exe 2> /dev/null | head -n1 || true)
    if [ -z "$setup" ]; then
        echo "FAIL  installer: no OrvaneTimer-*-win64-setup.exe in $build"
        failed+=("installer: missing")
        return
    fi
    version=$(basename "$setup" | sed 's/^OrvaneTimer-\(.*\)-win64-setup.exe$/\1/')
    stage=$build/zip/OrvaneTimer-$version-win64
    # An "older version" of the same program to upgrade from, whose bundled climate file differs.
    older=$results/OrvaneTimer-0.0.0.1-win64-setup.exe
    rm -rf "$results/older"
    cp -r "$stage" "$results/older"
    printf '<!-- as 0.0.0.1 had it -->\r\n' >> "$results/older/weathercommon.xml"
    makensis -V1 -INPUTCHARSET UTF8 -DVERSION=0.0.0.1 -DSTAGE="$results/older" -DOUTFILE="$older" \
        "$repo/packaging/windows/OrvaneTimer.nsi"

    # A fresh prefix: nothing of the test runs above, and what remains at the end is the
    # installer's doing.
    "$wineserver" -k 2> /dev/null || true
    prefix=$build/wine-install-prefix
    rm -rf "$prefix"
    export WINEPREFIX=$prefix
    "$wine" wineboot --init > /dev/null 2>&1
    home=$(find "$prefix/drive_c/users" -mindepth 1 -maxdepth 1 -type d ! -name Public | head -n1)
    instdir=$home/AppData/Local/Programs/OrvaneTimer
    key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\OrvaneTimer'
    installed_version() {
        "$wine" reg query "$key" /v DisplayVersion 2> /dev/null | tr -d '\r' |
            awk '/DisplayVersion/ {print $3}'
    }

    echo
    echo "Installer $(basename "$setup") in a fresh Wine prefix ($prefix)"
    "$wine" "$older" /S > /dev/null 2>&1 || true
    step "silent install of 0.0.0.1 into $instdir" test -f "$instdir/OrvaneTimer.exe"
    step "Apps and features lists 0.0.0.1" test "$(installed_version)" = 0.0.0.1
    # The player's settings and an edited data file, as a run of the timer would leave them.
    printf '[global]\r\narbeit=3\r\n' > "$instdir/OrvaneTimer.ini"
    printf '\r\n-- edited by the player\r\n' >> "$instdir/Sequence.lua"
    mkdir -p "$home/AppData/Local/OrvaneTimer"
    printf '[global]\r\nweather=4\r\n' > "$home/AppData/Local/OrvaneTimer/OrvaneTimer.ini"

    "$wine" "$setup" /S > /dev/null 2>&1 || true
    step "upgrade to $version" test "$(installed_version)" = "$version"
    step "the upgrade keeps OrvaneTimer.ini" grep -q 'arbeit=3' "$instdir/OrvaneTimer.ini"
    step "the upgrade keeps the edited Sequence.lua" grep -q 'edited by the player' \
        "$instdir/Sequence.lua"
    step "the upgrade brings the new weathercommon.xml, which the player left alone" \
        cmp -s "$stage/weathercommon.xml" "$instdir/weathercommon.xml"
    lnk=$(find "$home/AppData/Roaming/Microsoft/Windows/Start Menu/Programs" -maxdepth 1 \
        -name 'Orvane*.lnk' | head -n1)
    step "Start-menu shortcut ${lnk##*/}" test -n "$lnk"
    step "uninstaller in place" test -f "$instdir/uninstall.exe"
    step "licences beside the program" test -s "$instdir/THIRD-PARTY.txt" -a -s "$instdir/LICENSE.txt" \
        -a -d "$instdir/source"

    # The installed timer, started as the player starts it.
    if [ -n "$lnk" ]; then
        "$wine" start /unix "$lnk" > /dev/null 2>&1 || true
    fi
    local seen=""
    seen=$(timer_window_seen || true)
    step "the timer started from the shortcut shows its window" test -n "$seen"
    [ -z "$seen" ] || echo "      window: $(echo "$seen" | sed 's/^ *//')"
    if command -v import > /dev/null; then
        sleep 2
        import -window root "$results/installed-timer.png" 2> /dev/null &&
            echo "      screenshot: $results/installed-timer.png"
    fi

    # Log-off with the timer running: it saves the run's choices and goes, without a question
    # that would keep the log-off waiting, and without leaving its lock behind.
    # The window's place is first written when the timer ends.
    local ini=$instdir/OrvaneTimer.ini place_before
    place_before=$(grep -ac '^\[window\]' "$ini" || true)
    "$wine" wineboot --end-session > /dev/null 2>&1 || true
    step "the end of the session ends the timer" timer_gone
    step "the end of the session saves the timer's choices" \
        test "$place_before" = 0 -a "$(grep -ac '^\[window\]' "$ini" || true)" = 1
    step "the end of the session leaves no lock" test -z "$(timer_locks)"

    # A timer killed as the first program of a Wine session: the next one, first again, is
    # given the same process id and finds the lock naming itself.
    "$wineserver" -k 2> /dev/null || true
    timeout 60 "$wineserver" -w 2> /dev/null || true
    "$wine" "$instdir/OrvaneTimer.exe" > /dev/null 2>&1 &
    timer_window_seen > /dev/null || true
    "$wineserver" -k 2> /dev/null || true
    timeout 60 "$wineserver" -w 2> /dev/null || true
    timer_gone || true
    step "a killed timer leaves its lock" test -n "$(timer_locks)"
    "$wine" "$instdir/OrvaneTimer.exe" > /dev/null 2>&1 &
    step "a timer killed as the first program of its session does not block the next start" \
        timer_window_seen
    "$wine" taskkill /F /IM OrvaneTimer.exe > /dev/null 2>&1 || true
    sleep 1

    # The uninstaller copies itself away and returns at once: wait until it has done its work.
    "$wine" "$instdir/uninstall.exe" /S > /dev/null 2>&1 || true
    for _ in $(seq 60); do
        [ -e "$instdir/uninstall.exe" ] || break
        sleep 0.5
    done
    timeout 60 "$wineserver" -w 2> /dev/null || true
    step "silent uninstall removes the program" test ! -e "$instdir/OrvaneTimer.exe" \
        -a ! -e "$instdir/uninstall.exe" -a ! -e "$instdir/Qt6Core.dll"
    step "silent uninstall removes the shortcut" test ! -e "$lnk"
    step "silent uninstall removes the Apps and features entry" test -z "$(installed_version)"
    step "silent uninstall keeps the settings" grep -q 'arbeit=3' "$instdir/OrvaneTimer.ini"
    echo "      what remains of the timer in the prefix:"
    (cd "$prefix/drive_c" && find . -ipath '*orvane*' | sed 's/^/        /')

    # Once more, uninstalled as a player does it: the uninstaller's page, then Yes to the question
    # whether the settings and data files go too.
    "$wine" "$setup" /S > /dev/null 2>&1 || true
    printf '[global]\r\narbeit=3\r\n' > "$instdir/OrvaneTimer.ini"
    "$wine" "$instdir/uninstall.exe" > /dev/null 2>&1 &
    uninstaller_windows() { # the uninstaller's windows with a title, the page and any question
        xdotool search --classname 'un.exe' getwindowname %@ 2> /dev/null | grep -vc 'IME' || true
    }
    # Wine gives the newest of its windows the keyboard, even without a window manager.
    press_in_uninstaller() { # key, and how many windows it waits for first
        for _ in $(seq 40); do
            [ "$(uninstaller_windows)" -ge "$2" ] && break
            sleep 0.5
        done
        sleep 0.5
        xdotool key "$1" 2> /dev/null || true
    }
    press_in_uninstaller Return 1 # "Uninstall" on the confirmation page
    press_in_uninstaller y 2      # Yes: the settings and data files go too
    for _ in $(seq 40); do
        [ -e "$instdir" ] || break
        sleep 0.5
    done
    press_in_uninstaller Return 1 # "Close" on the last page
    timeout 60 "$wineserver" -w 2> /dev/null || true
    step "uninstalling with Yes to the question removes the settings and the folder" \
        test ! -e "$instdir" -a ! -e "$home/AppData/Local/OrvaneTimer/OrvaneTimer.ini"
}

main "$@"; exit
