#!/bin/sh
# Renders the six weather icons (32 x 32, with alpha) into resources/ from the SVGs here.
# Needs rsvg-convert (librsvg2-bin). Run from anywhere: sh resources/weather-art/render.sh
set -e
here=$(cd "$(dirname "$0")" && pwd)
for name in clear clearNight clouds cloudsNight rain storm; do
    rsvg-convert --width 32 --height 32 --format png "$here/$name.svg" -o "$here/../$name.png"
done
