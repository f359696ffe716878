#!/usr/bin/env bash
# Builds the Debian packages as a packager would (Release, /usr, the program alone) in
# build-pkg/ and checks them: lintian --pedantic must find no error and no warning, the installed
# menu entry and metainfo must validate, the timer's package must only recommend the sound
# package, and installing the timer's package without its recommendations must pull in no
# multimedia library, while with them both packages bring a speech server (asked of apt as for a
# system with nothing installed).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh lintian
build=${BUILD_DIR:-build-pkg}
launcher=()
command -v ccache > /dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
    -DBUILD_TESTING=OFF "${launcher[@]}" > /dev/null
cmake --build "$build" -j"$(nproc)"
rm -f "$build"/*.deb
(cd "$build" && cpack > /dev/null)
timer=$(ls "$build"/orvane-timer_*.deb)
sound=$(ls "$build"/orvane-timer-sound_*.deb)
failed=0
check() { # what, then the command
    local what=$1
    shift
    if "$@"; then echo "PASS  $what"; else echo "FAIL  $what"; failed=1; fi
}

echo "== lintian --pedantic"
# Info and pedantic hints are shown; only errors and warnings fail.
hints=$(lintian --pedantic --display-info "$timer" "$sound" 2>&1 | grep -v 'running with root privileges' || true)
[ -z "$hints" ] || printf '%s\n' "$hints"
check "no lintian error or warning" test -z "$(printf '%s\n' "$hints" | grep -E '^(E|W):' || true)"

echo "== the installed files"
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
dpkg-deb -x "$timer" "$tree"
check "appstreamcli validate-tree --pedantic" appstreamcli validate-tree --pedantic --no-net "$tree"
check "desktop-file-validate" desktop-file-validate "$tree"/usr/share/applications/*.desktop

echo "== what the packages ask for"
dpkg-deb -f "$timer" Depends Recommends
dpkg-deb -f "$sound" Depends Recommends
check "the timer recommends the sound package" \
    sh -c "dpkg-deb -f '$timer' Recommends | grep -qw orvane-timer-sound"
check "the timer does not depend on Qt Multimedia or TextToSpeech" \
    sh -c "! dpkg-deb -f '$timer' Depends | grep -Eq 'multimedia|texttospeech'"
empty=$(mktemp)
closure=$(apt-get -s install --no-install-recommends -o Dir::State::status="$empty" "./$timer" 2>&1 |
    awk '/^Inst/ {print $2}')
rm -f "$empty"
echo "a bare system installing $(basename "$timer") without recommendations gets" \
    "$(printf '%s\n' "$closure" | grep -c .) packages"
check "no multimedia library among them" \
    sh -c "! printf '%s\n' '$closure' | grep -Eiq 'multimedia|gstreamer|libav|ffmpeg|pulse|pipewire|speech'"
empty=$(mktemp)
withRecommends=$(apt-get -s install -o Dir::State::status="$empty" "./$timer" "./$sound" 2>&1 |
    awk '/^Inst/ {print $2}')
rm -f "$empty"
check "with recommendations both packages bring a speech server and its voice" \
    sh -c "printf '%s\n' '$withRecommends' | grep -qx speech-dispatcher &&
        printf '%s\n' '$withRecommends' | grep -qx speech-dispatcher-espeak-ng"
exit $failed
