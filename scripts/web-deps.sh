#!/usr/bin/env bash
# Builds zlib, libpng and FreeType for WebAssembly from Debian's source packages, once.
#   web-deps.sh CACHE
# CACHE/prefix then holds the static libraries and headers the browser build links; a second
# run finds CACHE/prefix/.complete and returns at once. Emscripten's own ports would come from
# the internet; Debian's source packages come from the same registry as every other package.
#
# The sources are fetched with apt-get source under an apt state of their own (its own source
# list, lists and cache folders): an update that read only deb-src entries through the
# machine's own state would replace the machine's binary package lists.
set -euo pipefail

cache=${1:?usage: web-deps.sh CACHE}
mkdir -p "$cache"
cache=$(cd "$cache" && pwd)
prefix=$cache/prefix
[[ -f $prefix/.complete ]] && exit 0

for tool in emcmake emmake apt-get sha256sum tar; do
    command -v "$tool" >/dev/null || {
        echo "web-deps: $tool not found (scripts/install-deps.sh installs it)" >&2
        exit 1
    }
done
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}

apt_state=$cache/apt
sources=$cache/sources
log=$cache/build.log
rm -rf "$sources" "$prefix"
mkdir -p "$apt_state/lists/partial" "$apt_state/cache/archives/partial" "$apt_state/parts" \
    "$sources"
: >"$log"

# deb-src entries for the suites the machine installs binaries from.
# shellcheck disable=SC2016 # the format's fields are apt's, not the shell's
suites=$(apt-get indextargets --format '$(SITE) $(RELEASE)' 'Identifier: Packages' 2>/dev/null |
    sort -u | grep -E '^https?://' || true)
[[ -n $suites ]] || suites="http://deb.debian.org/debian bookworm"
while read -r site release; do
    echo "deb-src $site $release main"
done <<<"$suites" >"$apt_state/sources.list"

apt_options=(
    -o "Dir::Etc::SourceList=$apt_state/sources.list"
    -o "Dir::Etc::SourceParts=$apt_state/parts"
    -o "Dir::State::Lists=$apt_state/lists"
    -o "Dir::Cache=$apt_state/cache"
    -o "Debug::NoLocking=true"
)
echo "web-deps: fetching source packages (zlib, libpng1.6, freetype)" >&2
apt-get "${apt_options[@]}" update -q >>"$log" 2>&1 || {
    echo "web-deps: apt-get update of the source lists failed (see $log)" >&2
    exit 1
}

# fetch PACKAGE: downloads the source package into $sources/PACKAGE, checks every file
# against the SHA-256 sums its .dsc lists (apt checked the .dsc against the signed index)
# and unpacks the upstream tarball into $sources/PACKAGE/src.
fetch() {
    local package=$1 dir=$sources/$1 dsc sum _size name tarball='' file
    mkdir -p "$dir"
    # The newest version first; a mirror that lacks a suite's pool (security updates, often)
    # leaves the version of each other suite.
    local wanted found=
    for wanted in "$package" $(awk -v p="$package" '{ print p "/" $2 }' <<<"$suites"); do
        rm -f "$dir"/*
        if (cd "$dir" && apt-get "${apt_options[@]}" source --download-only -q "$wanted") \
            >>"$log" 2>&1; then
            found=$wanted
            break
        fi
    done
    [[ -n $found ]] || {
        echo "web-deps: apt-get source $package failed (see $log)" >&2
        exit 1
    }
    dsc=$(ls "$dir"/*.dsc)
    while read -r sum _size name; do
        [[ -n $name ]] || continue
        echo "$sum  $dir/$name" | sha256sum --check --quiet - || {
            echo "web-deps: $name does not match its checksum in $(basename "$dsc")" >&2
            exit 1
        }
    done < <(sed -n '/^Checksums-Sha256:/,/^[^ ]/{/^ /p}' "$dsc")
    # The upstream tarball, not the extra ones (.orig-NAME.tar) or signatures.
    for file in "$dir"/*.orig.tar.*; do
        case $file in
        *.asc) ;;
        *) tarball=$file ;;
        esac
    done
    [[ -n $tarball ]] || {
        echo "web-deps: $package has no upstream tarball" >&2
        exit 1
    }
    mkdir -p "$dir/src"
    tar -xf "$tarball" -C "$dir/src" --strip-components=1
    echo "web-deps: $(basename "$tarball") checked" >&2
}

fetch zlib
fetch libpng1.6
fetch freetype

jobs=${WEB_DEPS_JOBS:-$(nproc)}
((jobs > 8)) && jobs=8

# configure_and_install NAME SOURCE CMAKE-ARGS...
configure_and_install() {
    local name=$1 source=$2
    shift 2
    echo "web-deps: building $name" >&2
    if ! {
        emcmake cmake -S "$source" -B "$cache/build-$name" -DCMAKE_BUILD_TYPE=Release \
            -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" \
            -DCMAKE_FIND_ROOT_PATH="$prefix" "$@" &&
            cmake --build "$cache/build-$name" -j "$jobs" &&
            cmake --install "$cache/build-$name"
    } >>"$log" 2>&1; then
        echo "web-deps: building $name failed (see $log)" >&2
        exit 1
    fi
}

# static_library NAME DIR CFLAGS SOURCES...: compiles the C files of DIR into
# $prefix/lib/libNAME.a. zlib's own build files expect sources that Debian's tarball leaves
# out, and libpng's configuration step runs programs; both libraries are plain C files.
static_library() {
    local name=$1 dir=$2 flags=$3 objects=() c
    shift 3
    echo "web-deps: building $name" >&2
    mkdir -p "$cache/build-$name" "$prefix/lib" "$prefix/include"
    (
        cd "$dir"
        for c in "$@"; do
            # shellcheck disable=SC2086 # the flags are separate words
            emcc -O2 $flags -c "$c.c" -o "$cache/build-$name/$c.o" || exit 1
            objects+=("$cache/build-$name/$c.o")
        done
        emar rcs "$prefix/lib/lib$name.a" "${objects[@]}" || exit 1
    ) >>"$log" 2>&1 || {
        echo "web-deps: building $name failed (see $log)" >&2
        exit 1
    }
}

static_library z "$sources/zlib/src" "-DHAVE_UNISTD_H -DHAVE_STDARG_H" adler32 compress crc32 \
    deflate gzclose gzlib gzread gzwrite infback inffast inflate inftrees trees uncompr zutil
cp "$sources/zlib/src/"{zlib.h,zconf.h} "$prefix/include/"

png=$sources/libpng1.6/src
cp "$png/scripts/pnglibconf.h.prebuilt" "$png/pnglibconf.h"
static_library png16 "$png" "-I$prefix/include" png pngerror pngget pngmem pngpread pngread \
    pngrio pngrtran pngrutil pngset pngtrans pngwio pngwrite pngwtran pngwutil
cp "$png/"{png.h,pngconf.h,pnglibconf.h} "$prefix/include/"

zlib=(-DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include")
configure_and_install freetype "$sources/freetype/src" "${zlib[@]}" -DBUILD_SHARED_LIBS=OFF \
    -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON \
    -DFT_REQUIRE_ZLIB=ON

for lib in libz.a libpng16.a libfreetype.a; do
    [[ -f $prefix/lib/$lib ]] || {
        echo "web-deps: $lib was not installed (see $log)" >&2
        exit 1
    }
done
rm -rf "$cache"/build-* "$sources"
touch "$prefix/.complete"
echo "web-deps: zlib, libpng and FreeType for WebAssembly are in $prefix" >&2
