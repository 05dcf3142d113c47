#!/bin/sh
# Checks the layering of the sources against scripts/layers.txt: every '#include "folder/..."'
# must name a folder the including folder may use, and Qt, ALSA and FluidSynth headers may be
# included only where the table lets them in. Prints each include that breaks a rule and fails.
set -eu
cd "$(dirname "$0")/.."
table=scripts/layers.txt

find . \( -path ./build -o -path './.*' \) -prune -o -type f \( -name '*.h' -o -name '*.cpp' \) -print |
    sed 's|^\./||' | sort | xargs -r awk -v table="$table" '
function fail(rule) {
    print FILENAME ":" FNR ": " include ": " rule
    bad = 1
}

# Who may use a name of the table, for the message: "platform" or "score, render".
function users(name,    f, who) {
    who = ""
    for (f in known)
        if ((f, name) in may)
            who = who (who == "" ? "" : ", ") f
    return who == "" ? "no folder" : who
}

BEGIN {
    library["qt"] = "Qt"
    library["alsa"] = "ALSA"
    library["fluidsynth"] = "FluidSynth"
    while ((getline line < table) > 0) {
        sub(/#.*/, "", line)
        if (line !~ /[^ \t]/)
            continue
        if (line !~ /^[ \t]*[A-Za-z0-9_]+[ \t]*:/) {
            print table ": not a \"folder: folders\" line: " line
            bad = 1
            continue
        }
        folder = line
        sub(/[ \t]*:.*/, "", folder)
        sub(/^[ \t]*/, "", folder)
        rest = line
        sub(/^[^:]*:/, "", rest)
        known[folder] = 1
        n = split(rest, names)
        for (i = 1; i <= n; i++) {
            may[folder, names[i]] = 1
            if (!(names[i] in library))
                folders[folder] = folders[folder] " " names[i]
        }
    }
}

FNR == 1 {
    files++
    top = FILENAME
    sub(/\/.*/, "", top)
    if (!(top in known) && !(top in reported)) {
        print FILENAME ": folder " top " has no line in " table ", so its includes go unchecked"
        reported[top] = bad = 1
    }
}

(top in known) && /^[ \t]*#[ \t]*include[ \t]*[<"]/ {
    target = $0
    sub(/^[ \t]*#[ \t]*include[ \t]*/, "", target)
    quote = substr(target, 1, 1)
    target = substr(target, 2)
    sub(/[>"].*/, "", target)
    include = "#include " quote target (quote == "<" ? ">" : "\"")

    if (quote == "<") {
        name = ""
        if (target ~ /^Q/)
            name = "qt"
        else if (target ~ /^alsa\//)
            name = "alsa"
        else if (target ~ /^fluidsynth/)
            name = "fluidsynth"
        if (name != "" && !((top, name) in may))
            fail(library[name] " headers are for " users(name) " only")
        next
    }

    # A name without a folder, or below a folder that is no project folder, is beside the file.
    if (target !~ /\//)
        next
    folder = target
    sub(/\/.*/, "", folder)
    if (!(folder in known) || folder == top || (top, folder) in may || (top, "*") in may)
        next
    fail(top (folders[top] == "" ? " may include no other project folder" : " may include only" folders[top]))
}

END {
    if (bad)
        exit 1
    print "Layers: " files " source files follow " table
}' || exit 1
