#!/usr/bin/env bash
# Installs what is missing, builds the timer and starts it on the bundled sample data.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
cmake --build build -j"$(nproc)"
cd sample
exec ../build/OrvaneTimer "$@"
