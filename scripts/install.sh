#!/usr/bin/env bash
# Builds the plug-in, installs it where VST3 hosts look (~/.vst3) and loads the installed copy once
# through a headless host to show it working: it plays a short phrase, prints its level and pitch and
# writes it to a WAV file.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/deps.sh

cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build/release --parallel "$(nproc)" --target Vintrel_VST3 vintrel-host

bundle=build/release/Vintrel_artefacts/Release/VST3/Vintrel.vst3
target="$HOME/.vst3/Vintrel.vst3"
mkdir -p "$HOME/.vst3"
rm -rf "$target.tmp"
cp -r "$bundle" "$target.tmp"
rm -rf "$target"
mv "$target.tmp" "$target"
echo "Installed $target"

build/release/tools/vintrel-host "$target" build/release/vintrel-phrase.wav
