#!/bin/sh
# Installs the Debian packages Fretscript needs to build, test and run, and only those
# still missing, so a second run costs one dpkg query.
set -eu

PACKAGES="
g++ cmake ninja-build pkg-config
libgtest-dev libgmock-dev libbenchmark-dev
qt6-base-dev qt6-qpa-plugins libgl-dev libx11-dev
fonts-liberation fonts-dejavu-core
lilypond-fonts python3 python3-fonttools python3-pil
clang libclang-rt-14-dev lld
xvfb openbox x11-utils imagemagick poppler-utils sox
libasound2-dev libfluidsynth-dev fluid-soundfont-gm python3-mido python3-numpy
libjpeg62-turbo-dev
"

missing=""
for p in $PACKAGES; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $p"
    fi
done

[ -z "$missing" ] && exit 0

echo "Installing:$missing"
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
# shellcheck disable=SC2086
$SUDO apt-get install -y -qq --no-install-recommends $missing
