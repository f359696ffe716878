#!/usr/bin/env bash
# Runs the libFuzzer targets of fuzz/ for a chosen time each.
#
#   bash fuzz/run.sh [SECONDS] [TARGET...]
#
# SECONDS defaults to 60; TARGETs are names like fuzz_sequence (default: every fuzz_*.cpp).
# Needs clang. Builds in build-fuzz/ (or $ORVANE_FUZZ_BUILD), keeps each target's growing corpus
# in <build>/corpus/<target>, seeded from the sample and fixture files, and leaves any input that
# crashed or hung in <build>/findings/<target>. Exits non-zero when a target found something.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
seconds=${1:-60}
shift || true
build=${ORVANE_FUZZ_BUILD:-$root/build-fuzz}

if ! command -v clang++ >/dev/null; then
    echo "fuzz/run.sh: clang++ is needed for libFuzzer" >&2
    exit 2
fi

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
    for source in fuzz/fuzz_*.cpp; do
        targets+=("$(basename "$source" .cpp)")
    done
fi

if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++ \
        -DORVANE_FUZZ=ON \
        -DCMAKE_CXX_FLAGS="-O1 -g -fno-omit-frame-pointer -fsanitize=address,undefined,fuzzer-no-link -fno-sanitize-recover=undefined"
fi
cmake --build "$build" -j"$(nproc)" --target "${targets[@]}"

# Seeds: the bundled sample files and the test fixtures of each kind.
seeds_for() {
    case "$1" in
    fuzz_sequence) ls sample/Sequence.lua tests/fixtures/sequence/*.lua tests/fixtures/mainwindow/*.lua ;;
    fuzz_climate) ls sample/weathercommon.xml fuzz/seeds/climate/* ;;
    *) ls "fuzz/seeds/${1#fuzz_}"/* 2>/dev/null || true ;;
    esac
}

status=0
for target in "${targets[@]}"; do
    corpus=$build/corpus/$target
    findings=$build/findings/$target
    mkdir -p "$corpus" "$findings"
    for seed in $(seeds_for "$target"); do
        cp -f "$seed" "$corpus/seed-$(basename "$seed")"
    done
    echo "== $target for ${seconds}s"
    if ! ASAN_OPTIONS=detect_leaks=0:allocator_may_return_null=1 QT_QPA_PLATFORM=offscreen \
        "$build/$target" "$corpus" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -max_len=65536 -artifact_prefix="$findings/" -print_final_stats=1 \
        2>"$build/$target.log"; then
        echo "$target found a problem; see $build/$target.log and $findings/" >&2
        tail -n 40 "$build/$target.log" >&2
        status=1
    fi
    grep -E "^stat::number_of_executed_units|^stat::peak_rss_mb" "$build/$target.log" || true
done
exit $status
