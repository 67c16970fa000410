#!/usr/bin/env bash
# Runs scripts/install.sh on a built tree, for one user (with HOME pointing into a scratch folder) and below a
# prefix, and checks where the deliverables land:
#   check-install-script.sh SCRIPT BUILD SCRATCH VST3_LIBRARY CLAP_FILE PROGRAM
# VST3_LIBRARY is the library's path inside the bundle (Tarnwick.vst3/Contents/<arch>/Tarnwick.so), the other two
# are file names.
set -euo pipefail
script="$1"
build="$2"
scratch="$3"
vst3="$4"
clap="$5"
program="$6"
fail() { echo "FAIL: $*" >&2; exit 1; }

rm -rf "$scratch"
home="$scratch/home"
mkdir -p "$home/.vst3/${vst3%%/*}"
# Left by an earlier version: the install replaces the bundle as a whole.
touch "$home/.vst3/${vst3%%/*}/left-over"

HOME="$home" TARNWICK_BUILD_DIR="$build" "$script" --user --no-build --debug-info
for file in ".vst3/$vst3" ".clap/$clap" ".local/bin/$program"; do
    [ -f "$home/$file" ] || fail "--user put no $file in the home folder"
    [ -f "$home/$file.debug" ] || fail "--user --debug-info put no $file.debug beside $file"
done
[ -x "$home/.local/bin/$program" ] || fail "the installed program cannot be run"
[ ! -e "$home/.vst3/${vst3%%/*}/left-over" ] || fail "the earlier bundle was not replaced"

TARNWICK_BUILD_DIR="$build" "$script" --prefix "$scratch/usr" --no-build
for file in "lib/vst3/$vst3" "lib/clap/$clap" "bin/$program"; do
    [ -f "$scratch/usr/$file" ] || fail "--prefix put no $file below the prefix"
    [ ! -e "$scratch/usr/$file.debug" ] || fail "--prefix installed $file.debug without --debug-info"
done
echo "ok: scripts/install.sh installs for one user and below a prefix"
