#!/usr/bin/env bash
# Configures and builds the release tree (build/release) with the voice engine laid out by a profile of the
# benchmark's scenarios: the engine is first built counting, the benchmark plays each scenario briefly, and
# the engine is built again from those counts. Arguments name the targets to build (all when none).
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=$(nproc)
tree=build/release

cmake -S . -B "$tree" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVINTREL_ENGINE_PROFILE=generate
cmake --build "$tree" --parallel "$jobs" --target vintrel-benchmark
find "$tree" -name '*.gcda' -delete
for scenario in a b c d; do
    "$tree/tools/vintrel-benchmark" --render="$scenario" --seconds=1 > /dev/null
done
"$tree/tools/vintrel-benchmark" --render=c --seconds=0.5 --rate=96000 > /dev/null

cmake -S . -B "$tree" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVINTREL_ENGINE_PROFILE=use
if [ $# -gt 0 ]; then
    cmake --build "$tree" --parallel "$jobs" --target "$@"
else
    cmake --build "$tree" --parallel "$jobs"
fi
