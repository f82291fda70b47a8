#!/usr/bin/env bash
# Runs one test program on a virtual X server of its own. The server picks a free display number itself and
# tells it once it accepts connections (-displayfd), so programs started side by side never share a server.
# `xvfb-run -a` can pick a number another run is taking at the same moment; its program then talks to the
# other server without the right cookie and finds no screen.
set -u
dir=$(mktemp -d)
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$dir/display" 2>"$dir/log" &
server=$!
trap 'kill "$server" 2>/dev/null; wait "$server" 2>/dev/null; rm -rf "$dir"' EXIT
for _ in $(seq 1 200); do
    [ -s "$dir/display" ] && break
    kill -0 "$server" 2>/dev/null || break
    sleep 0.05
done
number=$(head -n 1 "$dir/display" 2>/dev/null)
if [ -z "$number" ]; then
    echo "with-display: the X server did not start: $(cat "$dir/log")" >&2
    exit 1
fi
DISPLAY=":$number" "$@"
