#!/usr/bin/env bash
# Installs the Debian 12 packages the timer needs to build, run and test, if any is missing.
# Packages named as arguments are installed too; with --only, just those (for the scripts that
# need other tools: the Windows build, the idle-cost comparison).
set -euo pipefail
if [ "${1:-}" = "--only" ]; then
    shift
    packages=("$@")
else
    packages=(build-essential cmake pkg-config qt6-base-dev
          qt6-tools-dev qt6-l10n-tools qt6-tools-dev-tools # lupdate, lrelease
          qt6-translations-l10n liblua5.1-0-dev fonts-nanum tzdata desktop-file-utils appstream
          libglib2.0-bin # gio launches the autostart entry in its test
          python3-icalendar
          libxcb1-dev xvfb xauth xdotool # the desktop-wide keys, pressed on a real X server
          clang libclang-rt-14-dev clang-format
          qt6-multimedia-dev qt6-speech-dev
          qt6-declarative-dev # the TextToSpeech CMake package needs QmlIntegration from it
          "$@")
fi
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    SUDO=""
    [ "$(id -u)" -eq 0 ] || SUDO="sudo"
    $SUDO apt-get update
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi
