#!/bin/bash
# Runs a command on a virtual display of its own under a window manager, as a person's desktop
# runs the program: the window manager, not the toolkit, then places, frames and sizes its windows.
# Exits as the command does; 77, which ctest counts as skipped, where no virtual display server is
# installed.
set -u

if ! command -v Xvfb >/dev/null; then
    echo "Xvfb is not installed: the journeys under a window manager are skipped."
    exit 77
fi
for tool in openbox xprop; do
    if ! command -v "$tool" >/dev/null; then
        echo "$tool is not installed (scripts/install-deps.sh installs it)." >&2
        exit 1
    fi
done

work="$(mktemp -d)"
pids=""
finish() {
    for pid in $pids; do
        kill "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null
    done
    rm -rf "$work"
}
trap finish EXIT

# Each wait below is on something the server or the window manager announces; the limit only keeps
# a server that never answers from holding up the run.
line=""
announced() { # the descriptor to read the next line of into $line
    if ! read -r -t 60 line <&"$1"; then
        echo "The virtual display or its window manager did not start:" >&2
        cat "$work"/*.log >&2
        exit 1
    fi
}

# The server picks a free display and writes its number once it takes connections.
mkfifo "$work/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
pids="$!"
exec 4<"$work/display"
announced 4
export DISPLAY=":$line"

# A window manager announces itself on the root window once it manages the screen's windows; the
# watch prints the root window's properties at once, then again on each change.
mkfifo "$work/manager"
xprop -root -spy >"$work/manager" &
watch="$!"
exec 5<"$work/manager"
openbox --sm-disable >"$work/openbox.log" 2>&1 &
pids="$! $pids"
until [[ "$line" == "_NET_SUPPORTING_WM_CHECK(WINDOW): window id"* ]]; do
    announced 5
done
kill "$watch"
wait "$watch" 2>/dev/null
exec 4<&- 5<&-

# The test programs show their windows there, rather than offscreen as they otherwise do.
export FRETSCRIPT_TEST_PLATFORM=xcb QT_QPA_PLATFORM=xcb

"$@"
