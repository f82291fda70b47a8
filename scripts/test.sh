#!/usr/bin/env bash
# Builds the release and the sanitizer trees and runs every test in both.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/deps.sh

jobs=$(nproc)

cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build/release --parallel "$jobs"

cmake -S . -B build/sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVINTREL_SANITIZE=ON
cmake --build build/sanitize --parallel "$jobs"

status=0
echo "== release tests"
ctest --test-dir build/release --output-on-failure --parallel "$jobs" || status=1
echo "== sanitizer tests"
ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS=suppressions="$PWD/scripts/lsan-suppressions.txt" UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir build/sanitize --output-on-failure --parallel "$jobs" || status=1
exit $status
