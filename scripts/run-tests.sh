#!/usr/bin/env bash
# Checks that no file includes from a higher layer, installs what is missing, then checks the
# tree as CI does, headless:
#  1. builds everything with warnings as errors and runs the whole test suite;
#  2. builds everything again with AddressSanitizer and UndefinedBehaviorSanitizer in a second
#     folder and runs the whole suite there too (with clang, which also builds the fuzz targets);
#  3. runs each fuzz target of fuzz/ for a short smoke run, when clang is present;
#  4. checks that every C++ file is formatted as .clang-format says.
# Before those, a quick check that every text the timer shows has its translations.
# Stops at the first step that fails.
set -euo pipefail
cd "$(dirname "$0")/.."
echo "== layers"
bash scripts/check-layers.sh
bash scripts/deps.sh
jobs=$(nproc)

echo "== every text translated"
bash scripts/check-translations.sh

echo "== build with warnings as errors, and the test suite"
cmake -S . -B build-tests -DCMAKE_BUILD_TYPE=Debug -DORVANE_WERROR=ON
cmake --build build-tests -j"$jobs"
(cd build-tests && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$jobs")

echo "== the test suite under AddressSanitizer and UndefinedBehaviorSanitizer"
sanitize="-O1 -g -fno-omit-frame-pointer -fsanitize=address,undefined -fno-sanitize-recover=undefined"
# deps.sh has installed clang: the same build serves the fuzz targets.
cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++ \
    -DORVANE_FUZZ=ON -DCMAKE_CXX_FLAGS="$sanitize -fsanitize=fuzzer-no-link"
cmake --build build-sanitize -j"$jobs"
# strndup is left unchecked: with strict string checks it reads all n bytes of a name that
# libxkbcommon copies out of an X reply, which the tests under Xvfb meet at every start.
(cd build-sanitize &&
    ASAN_OPTIONS=detect_leaks=0:strict_string_checks=1:detect_stack_use_after_return=1:intercept_strndup=0 \
    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$jobs")

echo "== fuzz smoke run"
ORVANE_FUZZ_BUILD="$PWD/build-sanitize" bash fuzz/run.sh "${ORVANE_FUZZ_SMOKE_SECONDS:-15}"

echo "== clang-format"
# Every C++ file git knows, whatever folder it is in; outside a checkout, the source folders.
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    git ls-files -z '*.cpp' '*.h' '*.c'
else
    find app bench components data engine fuzz tests ui weather \
        \( -name '*.cpp' -o -name '*.h' -o -name '*.c' \) -print0
fi | xargs -0 clang-format --dry-run --Werror
echo "== all checks passed"
