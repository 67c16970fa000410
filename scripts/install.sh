#!/usr/bin/env bash
# Builds Tarnwick's deliverables (scripts/build.sh, only those three targets) and installs them where Linux hosts
# look for them:
#   --user            for the user running it: ~/.vst3/Tarnwick.vst3, ~/.clap/Tarnwick.clap, ~/.local/bin/Tarnwick
#   --system          for everyone (as root): /usr/local/lib/vst3, /usr/local/lib/clap, /usr/local/bin
#   --prefix DIR      for everyone, below DIR instead of /usr/local (say /usr): DIR/lib/vst3, DIR/lib/clap, DIR/bin
#   --debug-info      also installs each deliverable's debug information (<file>.debug) beside it, for reading
#                     crash reports with gdb
#   --no-build        installs what the build folder holds, without building
# The deliverables are stripped; cmake/Deliverables.cmake says what is installed where. The build folder is build/
# (or $TARNWICK_BUILD_DIR), as for scripts/build.sh, whose packages scripts/install-deps.sh installs.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${TARNWICK_BUILD_DIR:-$root/build}"

usage() {
    echo "usage: $0 --user | --system | --prefix DIR   [--debug-info] [--no-build]" >&2
    exit 2
}

mode=""
prefix=/usr/local
debug_info=0
build_first=1
while [ $# -gt 0 ]; do
    case "$1" in
        --user) mode=user ;;
        --system) mode=system ;;
        --prefix) [ $# -ge 2 ] || usage; mode=system; prefix="$2"; shift ;;
        --debug-info) debug_info=1 ;;
        --no-build) build_first=0 ;;
        *) usage ;;
    esac
    shift
done
[ -n "$mode" ] || usage

if [ "$build_first" = 1 ]; then
    "$root/scripts/build.sh" --target Tarnwick_VST3 Tarnwick_CLAP Tarnwick_Standalone
fi

install_below() {
    cmake --install "$build" --prefix "$1" >/dev/null
    if [ "$debug_info" = 1 ]; then
        cmake --install "$build" --prefix "$1" --component debug >/dev/null
    fi
}

if [ "$mode" = system ]; then
    install_below "$prefix"
    echo "Installed in $prefix/lib/vst3, $prefix/lib/clap and $prefix/bin"
    exit 0
fi

# One user's folders do not share a prefix: install into a staging prefix, then move each deliverable to its
# folder. A bundle from an earlier install is replaced as a whole, so none of its old files stay behind.
stage="$(mktemp -d)"
trap 'rm -rf "$stage"' EXIT
install_below "$stage"
mkdir -p "$HOME/.vst3" "$HOME/.clap" "$HOME/.local/bin"
for bundle in "$stage"/lib/vst3/*; do
    rm -rf "$HOME/.vst3/$(basename "$bundle")"
done
cp -R "$stage/lib/vst3/." "$HOME/.vst3/"
cp -R "$stage/lib/clap/." "$HOME/.clap/"
cp -R "$stage/bin/." "$HOME/.local/bin/"
echo "Installed in $HOME/.vst3, $HOME/.clap and $HOME/.local/bin"
