#!/usr/bin/env bash
# Installs what is missing, builds the timer alone (no tests, no benchmarks) and starts it on the
# bundled sample data.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF
cmake --build build -j"$(nproc)"
cd sample
exec ../build/OrvaneTimer "$@"
