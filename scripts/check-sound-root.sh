#!/usr/bin/env bash
# Installs the Debian packages with their recommendations into a fresh Debian 12 root and checks
# that a notice chimes and speaks there, as a player's session hears it: a PulseAudio server whose
# default sink is a null sink, an Xvfb, the timer started under libfaketime a few seconds before
# the transformation notice, and the sink's monitor recorded to a WAV file, once with the chime
# alone and once with the voice alone. Each recording must hold sound (RMS over a quarter second
# above -50 dBFS); the figures are printed. Needs root, debootstrap and Debian's mirror; build
# the packages first (scripts/check-package.sh builds them in build-pkg/).
#
#   bash scripts/check-sound-root.sh [ROOT] [DISPLAY_NUMBER]
#
# ROOT defaults to build-sound-root/ and is made with debootstrap when it holds no system yet;
# the recordings and the timer's log stay in ROOT/home/player/out/<chime|voice>/. The mounts made
# in ROOT are undone at the end.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(realpath -m "${1:-build-sound-root}")
display=${2:-130}
build=${BUILD_DIR:-build-pkg}
mirror=http://deb.debian.org/debian

debs=("$build"/orvane-timer_*.deb "$build"/orvane-timer-sound_*.deb)
for deb in "${debs[@]}"; do
    [ -f "$deb" ] || { echo "check-sound-root.sh: no $deb; build the packages first" >&2; exit 2; }
done

if [ ! -x "$root/usr/bin/apt-get" ]; then
    log=$(mktemp)
    if ! debootstrap --variant=minbase bookworm "$root" "$mirror" > "$log" 2>&1; then
        tail -n 20 "$log" >&2
        exit 1
    fi
    rm -f "$log"
fi
cat > "$root/etc/apt/sources.list" << EOF
deb $mirror bookworm main
deb $mirror bookworm-updates main
deb http://deb.debian.org/debian-security bookworm-security main
EOF
cp /etc/resolv.conf "$root/etc/resolv.conf"

unmount() {
    for at in dev/shm dev/pts dev proc; do
        if mountpoint -q "$root/$at"; then umount "$root/$at"; fi
    done
}
trap unmount EXIT
mountpoint -q "$root/proc" || mount -t proc proc "$root/proc"
mountpoint -q "$root/dev" || mount --bind /dev "$root/dev"
mountpoint -q "$root/dev/pts" || mount --bind /dev/pts "$root/dev/pts"
# The root's own shared memory, for PulseAudio and libfaketime, apart from the machine's.
mountpoint -q "$root/dev/shm" || mount -t tmpfs -o mode=1777,size=256m tmpfs "$root/dev/shm"

in_root() { chroot "$root" env DEBIAN_FRONTEND=noninteractive "$@"; }
mkdir -p "$root/root/debs"
rm -f "$root"/root/debs/*.deb
cp "${debs[@]}" "$root/root/debs/"
in_root apt-get update -q > /dev/null
echo "== the packages, with their recommendations"
in_root sh -c 'apt-get install -y --reinstall /root/debs/*.deb' | grep -E 'newly installed' || true
in_root dpkg-query -W orvane-timer orvane-timer-sound qt6-speech-speechd-plugin speech-dispatcher \
    speech-dispatcher-espeak-ng libqt6multimedia6 libqt6texttospeech6 2>&1 | sed 's/^/  /'
# What a desktop brings and the check needs: a sound server, an X server, libfaketime.
in_root apt-get install -y -q --no-install-recommends pulseaudio pulseaudio-utils xvfb xauth \
    faketime dbus dbus-x11 > /dev/null

in_root sh -c 'id player > /dev/null 2>&1 || useradd -m -u 1000 -s /bin/bash player'
install -d -m 0700 -o 1000 -g 1000 "$root/run/user/1000"

cat > "$root/home/player/session.sh" << 'EOF'
#!/bin/bash
# session.sh NAME CHIME VOICE START SECONDS DISPLAY: one session, its recording in ~/out/NAME.
name=$1 chime=$2 voice=$3 start=$4 seconds=$5
export HOME=/home/player XDG_RUNTIME_DIR=/run/user/1000 DISPLAY=:$6 LANG=C.UTF-8 TZ=UTC
out=$HOME/out/$name
rm -rf "$out"
mkdir -p "$out" "$HOME/.config/OrvaneTimer"
eval "$(dbus-launch --sh-syntax)"
pulseaudio --daemonize=yes --exit-idle-time=-1 --log-target=file:"$out/pulse.log"
sleep 1
pactl load-module module-null-sink sink_name=rec > /dev/null
pactl set-default-sink rec
Xvfb "$DISPLAY" -screen 0 1280x800x24 -nolisten tcp > "$out/xvfb.log" 2>&1 &
xvfb=$!
sleep 1
printf '[notices]\nchime=%s\nvoice=%s\n' "$chime" "$voice" > "$HOME/.config/OrvaneTimer/OrvaneTimer.ini"
parec -d rec.monitor --file-format=wav --format=s16le --rate=44100 --channels=2 "$out/rec.wav" &
rec=$!
# Under libfaketime a timed wait for a thread returns at once, so the quit logs that the sound
# "does not answer"; with the real clock it does not.
QT_LOGGING_RULES='orvane.*=true' FAKETIME="@$start" FAKETIME_DONT_FAKE_MONOTONIC=1 \
    LD_PRELOAD=/usr/lib/x86_64-linux-gnu/faketime/libfaketimeMT.so.1 \
    /usr/bin/OrvaneTimer > "$out/timer.log" 2>&1 &
timer=$!
sleep "$seconds"
kill "$timer"
wait "$timer" || true
kill "$rec"
wait "$rec" || true
speechd=$XDG_RUNTIME_DIR/speech-dispatcher/pid/speech-dispatcher.pid
if [ -f "$speechd" ]; then kill "$(cat "$speechd")" || true; fi
pulseaudio --kill
kill "$xvfb"
wait "$xvfb" || true
kill "$DBUS_SESSION_BUS_PID"
EOF
chmod 0755 "$root/home/player/session.sh"
chown -R 1000:1000 "$root/home/player"

# The 30-minute transformation notice falls due 45 s (30 Velde minutes) before the transformation;
# the timer starts 7 s before the notice.
agenda=$(chroot "$root" runuser -u player -- env TZ=UTC /usr/bin/OrvaneTimer --agenda \
    --only transformation --hours 1 --at "2026-12-13 08:00:00" --format json)
start=$(printf '%s' "$agenda" | python3 -c '
import datetime, json, sys
epoch = json.load(sys.stdin)["entries"][0]["epoch"]
print(datetime.datetime.fromtimestamp(epoch - 45 - 7, datetime.timezone.utc).strftime("%Y-%m-%d %H:%M:%S"))')
echo "== sessions started at $start (UTC, faked), the notice 7 s later"

failed=0
for run in "chime 1 0 15" "voice 0 1 20"; do
    read -r name chime voice seconds <<< "$run"
    chroot "$root" runuser -u player -- /home/player/session.sh "$name" "$chime" "$voice" \
        "$start" "$seconds" "$display"
    python3 - "$root/home/player/out/$name/rec.wav" "$name" << 'EOF' || failed=1
import array, math, sys, wave
# RMS and peak of the recording, and of each stretch of quarter seconds louder than -50 dBFS.
w = wave.open(sys.argv[1])
channels, rate = w.getnchannels(), w.getframerate()
samples = array.array("h", w.readframes(w.getnframes()))
def dbfs(value):
    return 20 * math.log10(value / 32768) if value > 0 else float("-inf")
def figures(part):
    rms = math.sqrt(sum(x * x for x in part) / len(part)) if part else 0.0
    peak = max((abs(x) for x in part), default=0)
    return f"RMS {rms:.0f} ({dbfs(rms):.1f} dBFS), peak {peak} ({dbfs(peak):.1f} dBFS)"
quarter = rate * channels // 4
loud = [dbfs(math.sqrt(sum(x * x for x in samples[i:i + quarter]) / len(samples[i:i + quarter]))) > -50
        for i in range(0, len(samples), quarter)]
print(f"{sys.argv[2]}: {len(samples) / channels / rate:.1f} s recorded, {figures(samples)}")
stretches, begin = [], None
for k, on in enumerate(loud + [False]):
    if on and begin is None:
        begin = k
    elif not on and begin is not None:
        stretches.append((begin, k))
        begin = None
for begin, end in stretches:
    print(f"  sound {begin / 4:.2f}-{end / 4:.2f} s: {figures(samples[begin * quarter:end * quarter])}")
print(("PASS  " if stretches else "FAIL  ") + f"the {sys.argv[2]} is heard")
sys.exit(0 if stretches else 1)
EOF
    sed 's/^/  log: /' "$root/home/player/out/$name/timer.log"
done
exit $failed
