#!/usr/bin/env bash
# Prepares the libraries the Windows x64 build links, from Debian's packages only, into one folder:
#   prepare-mingw-deps.sh [DEPS_DIR]      (default: <windows build dir>/mingw-deps)
#
#   zlib          Debian's libz-mingw-w64-dev, copied in (its static libz.a, so nothing needs zlib1.dll)
#   libpng        built for MinGW from Debian's own source package (apt-get source libpng1.6)
#   libjpeg       built for MinGW from Debian's own source package (apt-get source libjpeg-turbo)
#   GoogleTest    built for MinGW from Debian's googletest package (/usr/src/googletest)
#
# Result: DEPS_DIR/prefix/{include,lib,lib/cmake/GTest} and DEPS_DIR/prefix/versions.txt, which names every
# input. Running it again with the same inputs does nothing; a changed input (package version, this script,
# the toolchain file, the archive's list of source versions) rebuilds the folder from scratch. Downloaded
# source packages are kept in DEPS_DIR/sources. Needs scripts/windows/install-deps.sh to have run (packages
# and the deb-src entry).
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
deps="${1:-${TARNWICK_WINDOWS_BUILD_DIR:-$root/build-windows}/mingw-deps}"
jobs="${TARNWICK_JOBS:-$(nproc)}"
toolchain="$root/cmake/windows/mingw-w64-x86_64.cmake"
sysroot=/usr/x86_64-w64-mingw32

mkdir -p "$deps/sources"
deps="$(cd "$deps" && pwd)"
prefix="$deps/prefix"

exec 9>"$deps/.lock"
flock 9

log() { echo "prepare-mingw-deps: $*"; }
die() { echo "prepare-mingw-deps: $*" >&2; exit 1; }

package_version()
{
    dpkg-query -W -f='${Version}' "$1" 2>/dev/null || die "package $1 is missing (run scripts/windows/install-deps.sh)"
}

newest_first()
{
    # dpkg's own ordering, so epochs and Debian revisions compare the way apt compares them.
    local versions=() v i j
    mapfile -t versions
    for ((i = 1; i < ${#versions[@]}; i++)); do
        v="${versions[i]}"
        j=$((i - 1))
        while [ $j -ge 0 ] && dpkg --compare-versions "${versions[j]}" lt "$v"; do
            versions[j + 1]="${versions[j]}"
            j=$((j - 1))
        done
        versions[j + 1]="$v"
    done
    [ ${#versions[@]} -eq 0 ] || printf '%s\n' "${versions[@]}"
}

# The versions of a source package that the archive lists, newest first.
listed_versions()
{
    apt-cache showsrc "$1" 2>/dev/null | awk '/^Version:/ { print $2 }' | sort -u | newest_first
}

# Downloads (once) the newest listed version of source package $1 that the archive actually serves, and
# prints that version. A listed version can be missing from the pool (a security suite that has moved on),
# so older listed versions are tried in turn.
fetch_source()
{
    local package="$1" version
    local listed
    listed="$(listed_versions "$package")"
    [ -n "$listed" ] || die "apt knows no source package $package (is the deb-src entry there? run scripts/windows/install-deps.sh)"
    while read -r version; do
        if [ -f "$deps/sources/${package}_${version#*:}.fetched" ]; then
            echo "$version"
            return 0
        fi
        if (cd "$deps/sources" && apt-get source --download-only -qq "$package=$version") \
                >>"$deps/sources/fetch.log" 2>&1; then
            touch "$deps/sources/${package}_${version#*:}.fetched"
            echo "$version"
            return 0
        fi
        log "source $package $version is listed but not served; trying an older one" >&2
    done <<<"$listed"
    die "no listed version of source package $package could be downloaded (see $deps/sources/fetch.log)"
}

# Unpacks source package $1 version $2 (with Debian's patches applied) into $3.
unpack_source()
{
    local package="$1" version="$2" into="$3"
    rm -rf "$into"
    dpkg-source -x "$deps/sources/${package}_${version#*:}.dsc" "$into" >>"$deps/work/unpack.log" 2>&1 \
        || die "could not unpack $package $version (see $deps/work/unpack.log)"
}

cmake_cross()
{
    local source="$1" build="$2"
    shift 2
    cmake -S "$source" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
          -DCMAKE_CROSSCOMPILING_EMULATOR= -DCMAKE_INSTALL_PREFIX="$staging" -DCMAKE_INSTALL_LIBDIR=lib \
          "$@" >"$build.configure.log" 2>&1 || die "configuring $(basename "$build") failed (see $build.configure.log)"
}

build_cross()
{
    local build="$1"
    shift
    cmake --build "$build" --parallel "$jobs" "$@" >"$build.build.log" 2>&1 \
        || die "building $(basename "$build") failed (see $build.build.log)"
}

# --- What goes in: every input is named here, so a change of any of them rebuilds the folder. -------------
inputs="$(
    echo "script $(sha256sum "$0" | cut -d' ' -f1)"
    echo "toolchain $(sha256sum "$toolchain" | cut -d' ' -f1)"
    echo "g++-mingw-w64-x86-64-posix $(package_version g++-mingw-w64-x86-64-posix)"
    echo "libz-mingw-w64-dev $(package_version libz-mingw-w64-dev)"
    echo "googletest $(package_version googletest)"
    echo "libpng1.6 listed $(listed_versions libpng1.6 | tr '\n' ' ')"
    echo "libjpeg-turbo listed $(listed_versions libjpeg-turbo | tr '\n' ' ')"
)"

if [ -f "$prefix/inputs.txt" ] && [ "$(cat "$prefix/inputs.txt")" = "$inputs" ]; then
    log "up to date: $prefix"
    exit 0
fi

rm -rf "$deps/work" "$deps/prefix.new"
mkdir -p "$deps/work"
staging="$deps/prefix.new"
mkdir -p "$staging/include" "$staging/lib"

# --- zlib: Debian's MinGW package, static library and headers -----------------------------------------------
[ -f "$sysroot/lib/libz.a" ] || die "$sysroot/lib/libz.a is missing (run scripts/windows/install-deps.sh)"
cp "$sysroot/include/zlib.h" "$sysroot/include/zconf.h" "$staging/include/"
cp "$sysroot/lib/libz.a" "$staging/lib/"
log "zlib $(package_version libz-mingw-w64-dev) from libz-mingw-w64-dev"

# --- libpng ---------------------------------------------------------------------------------------------------
png_version="$(fetch_source libpng1.6)"
unpack_source libpng1.6 "$png_version" "$deps/work/libpng"
cmake_cross "$deps/work/libpng" "$deps/work/libpng-build" \
    -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
    -DZLIB_INCLUDE_DIR="$staging/include" -DZLIB_LIBRARY="$staging/lib/libz.a"
build_cross "$deps/work/libpng-build" --target install
log "libpng $png_version built from Debian's source package"

# --- libjpeg ----------------------------------------------------------------------------------------------------
# Only the static library is built (no SIMD, so no nasm; no command-line tools; no TurboJPEG API).
jpeg_version="$(fetch_source libjpeg-turbo)"
jpeg_source="$deps/work/libjpeg"
unpack_source libjpeg-turbo "$jpeg_version" "$jpeg_source"
cmake_cross "$jpeg_source" "$deps/work/libjpeg-build" \
    -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_SIMD=OFF -DWITH_TURBOJPEG=OFF -DWITH_JAVA=OFF
build_cross "$deps/work/libjpeg-build" --target jpeg-static
cp "$deps/work/libjpeg-build/libjpeg.a" "$staging/lib/"
cp "$deps/work/libjpeg-build/jconfig.h" "$jpeg_source/jpeglib.h" "$jpeg_source/jmorecfg.h" \
   "$jpeg_source/jerror.h" "$staging/include/"
# JUCE includes jpeglib.h with JPEG_INTERNALS inside a namespace of its own, which pulls in jpegint.h, and
# then names jpeglibNamespace::boolean. Windows' rpcndr.h (already read by then) declares ::boolean, and
# jconfig.h skips its own declaration when it sees rpcndr.h, so the namespace would have none. Declare it
# always: it is the same type (unsigned char) either way, so the library's interface does not change.
cp "$jpeg_source/jpegint.h" "$staging/include/"
sed -i 's|^#ifndef __RPCNDR_H__.*$|#if 1  /* always: users may include this inside a namespace of their own */|' \
    "$staging/include/jconfig.h"
grep -q '^#if 1  /\* always' "$staging/include/jconfig.h" \
    || die "jconfig.h of libjpeg-turbo $jpeg_version no longer has the rpcndr.h guard this script rewrites"
log "libjpeg-turbo $jpeg_version built from Debian's source package"

# --- GoogleTest and GoogleMock for the Windows test programs --------------------------------------------------
cmake_cross /usr/src/googletest "$deps/work/googletest-build" -DBUILD_GMOCK=ON -DINSTALL_GTEST=ON
build_cross "$deps/work/googletest-build" --target install
log "googletest $(package_version googletest) built from /usr/src/googletest"

# --- Done: name what went in, then swap the new folder in whole --------------------------------------------
{
    echo "$inputs"
    echo "libpng1.6 built $png_version"
    echo "libjpeg-turbo built $jpeg_version"
} >"$staging/versions.txt"
echo "$inputs" >"$staging/inputs.txt"
rm -rf "$prefix"
mv "$staging" "$prefix"
rm -rf "$deps/work"
log "ready: $prefix"
