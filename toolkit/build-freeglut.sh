#!/usr/bin/env bash
# Fetches and builds the toolkit every build of the program links: freeglut's
# upstream source as Debian ships it, with the patches beside this script
# applied, as a static library for the build's target. Debian builds
# freeglut for no Windows target, and its Linux library lacks the menu's
# mend, so no build uses Debian's binary packages of it.
#
#   bash toolkit/build-freeglut.sh fetch [FOLDER]
#       Fetches Debian's freeglut source package through apt's own `source`,
#       checked against Debian's signed index, from a private apt state
#       (the machine's apt configuration and lists are left as they are);
#       keeps its upstream tarball, which the source package carries
#       (scripts/source-package), and unpacks it. Without FOLDER, the apt
#       state and the tarball go into build-toolkit/ and the source into
#       freeglut/ at the top of the tree, where a source package unpacks it
#       too, and where the scripts fetch it once for all their builds; with
#       FOLDER, which is how plain CMake fetches into its build folder, all
#       of it goes into FOLDER, the source into FOLDER/freeglut. What is
#       already there is not fetched again.
#   bash toolkit/build-freeglut.sh build SOURCE BUILD SETTINGS
#       Builds the unpacked source SOURCE into BUILD/freeglut/prefix, where
#       the program's CMake finds it. SETTINGS is the initial cache that
#       toolkit/toolkit.cmake writes (cmake -C): the program's own
#       compilers, flags and target, so that the toolkit is built as the
#       program is. A second run with the same source, version, settings,
#       compiler and patches builds nothing; the network is never used, and
#       SOURCE is only read. It runs CMAKE_BUILD_PARALLEL_LEVEL jobs where
#       that is set (debian/rules sets it from parallel=N), one a processor
#       elsewhere. What the toolkit's CMake prints goes to logs in
#       BUILD/freeglut, and to the output too where SETTINGS ask for a
#       verbose build (CMAKE_VERBOSE_MAKEFILE), as a package build does, so
#       that its log shows every compile line.
#
# The patches are every toolkit/patches/*.patch, applied with patch -p1 in
# the C locale's order of their names: adding one is adding its file.
set -euo pipefail

# The one version of the toolkit, for every target and on either release:
# the patches are written against it. It is Debian 12's, and its source
# index is the one the private apt state reads, on Debian 13 too; Debian
# 13's 3.4.0-4 has the same upstream tarball. Debian's own patch on it
# (20_update_soversion.cmake) names the shared library's version, which a
# static build has none of, so the upstream tarball alone is what Debian
# builds.
freeglutVersion=3.4.0-1
freeglutSuite=bookworm
upstreamVersion=${freeglutVersion%-*}
keyring=/usr/share/keyrings/debian-archive-keyring.gpg

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
top=$(dirname "$here")

fail() {
    echo "freeglut FAILED: $*" >&2
    exit 1
}

# fetchSource FOLDER: keeps the apt state and the tarball in FOLDER and
# unpacks the tarball into $source.
fetchSource() {
    fetched=$1
    tarball=$fetched/freeglut_$upstreamVersion.orig.tar.gz
    mkdir -p "$fetched"
    [ -f "$tarball" ] || downloadSource
    [ ! -f "$source/CMakeLists.txt" ] || return 0
    rm -rf "$source.part" && mkdir -p "$source.part"
    tar -C "$source.part" --strip-components=1 -xzf "$tarball" || fail "unpacking $tarball"
    mv "$source.part" "$source"
    echo "freeglut: $upstreamVersion unpacked in $source"
}

downloadSource() {
    # The machine's own Debian mirror, as apt reads its sources, serves the
    # suite's source index; Debian keeps an older release's suite on its
    # mirrors until the release is archived.
    local mirror
    source "$top/scripts/lib/debian-mirror.sh"
    mirror=$(debian_mirror) || fail "no Debian 12 or 13 archive among this machine's apt sources;" \
        "add deb.debian.org's (see sources.list(5)) and run apt-get update"
    [ -f "$keyring" ] || fail "no $keyring to check Debian's index with; install debian-archive-keyring"
    local apt=$fetched/apt
    rm -rf "$apt"
    mkdir -p "$apt/parts" "$apt/lists/partial" "$apt/cache/archives/partial"
    # That one entry alone: the empty parts folder keeps the machine's own out.
    echo "deb-src [signed-by=$keyring] $mirror $freeglutSuite main" >"$apt/sources.list"
    local aptOptions=(-o "Dir::Etc::SourceList=$apt/sources.list"
        -o "Dir::Etc::SourceParts=$apt/parts"
        -o "Dir::State::Lists=$apt/lists"
        -o "Dir::Cache=$apt/cache"
        -o "APT::Sandbox::User=root")

    echo "freeglut: fetching Debian's source package $freeglutVersion"
    apt-get "${aptOptions[@]}" -qq update >"$fetched/apt-update.log" 2>&1 || {
        cat "$fetched/apt-update.log" >&2
        fail "reading $freeglutSuite's source index from $mirror; check the network and the mirror"
    }
    # apt checks every file it downloads against the signed index's hashes.
    (cd "$fetched" && apt-get "${aptOptions[@]}" -qq source --download-only \
        "freeglut=$freeglutVersion") >"$fetched/apt-source.log" 2>&1 || {
        cat "$fetched/apt-source.log" >&2
        fail "fetching the source of freeglut $freeglutVersion from $mirror (apt-get source);" \
            "if $freeglutSuite has left the mirror, point this script at archive.debian.org"
    }
    [ -f "$tarball" ] || fail "apt-get source left no $tarball"
}

buildLibrary() {
    local source=${1:?usage: build-freeglut.sh build SOURCE BUILD SETTINGS}
    local build=${2:?usage: build-freeglut.sh build SOURCE BUILD SETTINGS}
    local settings=${3:?usage: build-freeglut.sh build SOURCE BUILD SETTINGS}
    [ -f "$source/CMakeLists.txt" ] ||
        fail "no toolkit source in $source; bash toolkit/build-freeglut.sh fetch fetches it"
    shopt -s nullglob
    local patches=("$here"/patches/*.patch)
    shopt -u nullglob
    mkdir -p "$build/freeglut"
    local work
    work=$(cd "$build/freeglut" && pwd)
    local prefix=$work/prefix compiler
    compiler=$(sed -n 's/^set(CMAKE_C_COMPILER "\(.*\)" CACHE.*/\1/p' "$settings")

    # What the build is made from, the compiler's own version among it; when
    # it matches the last build's, that build stands.
    stamp() {
        echo "freeglut $freeglutVersion from $source"
        cat "$settings"
        "$compiler" --version | head -n1
        cat "${patches[@]}"
    }
    if [ -f "$work/built" ] && [ "$(stamp)" = "$(cat "$work/built")" ] &&
        [ -f "$prefix/lib/cmake/FreeGLUT/FreeGLUTConfig.cmake" ]; then
        return 0
    fi
    rm -f "$work/built"

    # The patches go on a copy, so that SOURCE stays the upstream
    # tarball's, as a source package's must, and may be read-only or shared
    # by several builds.
    local tree=$work/source
    rm -rf "$tree" && cp -a "$source" "$tree" && chmod -R u+w "$tree"
    local patch
    for patch in "${patches[@]}"; do
        echo "freeglut: applying $(basename "$patch")"
        patch -d "$tree" -p1 --quiet --forward <"$patch" || fail "applying $patch"
    done

    # logged LOG COMMAND...: runs COMMAND with its output in LOG, shown too
    # in a verbose build, and all of LOG shown if it fails.
    local verbose=
    grep -Eq '^set\(CMAKE_VERBOSE_MAKEFILE "(ON|on|1|TRUE|true)"' "$settings" && verbose=1
    logged() {
        local log=$1
        shift
        if [ -n "$verbose" ]; then
            "$@" 2>&1 | tee "$log" && return 0
        else
            "$@" >"$log" 2>&1 && return 0
            cat "$log" >&2
        fi
        return 1
    }
    # Static, so that every program carries the mended toolkit; without its
    # demo programs, which are freeglut's own samples and not ours to build.
    echo "freeglut: building with $compiler, ${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)} jobs"
    rm -rf "$work/build" "$prefix"
    logged "$work/configure.log" cmake -C "$settings" -S "$tree" -B "$work/build" \
        -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_INSTALL_LIBDIR=lib \
        -DCMAKE_POSITION_INDEPENDENT_CODE=ON \
        -DFREEGLUT_BUILD_SHARED_LIBS=OFF -DFREEGLUT_BUILD_STATIC_LIBS=ON \
        -DFREEGLUT_BUILD_DEMOS=OFF -DFREEGLUT_GLES=OFF || fail "configuring the source"
    logged "$work/build.log" cmake --build "$work/build" -j"${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" ||
        fail "building the source"
    logged "$work/install.log" cmake --install "$work/build" || fail "installing into $prefix"
    stamp >"$work/built"
    echo "freeglut: $freeglutVersion installed in $prefix"
}

case ${1:-} in
fetch)
    if [ -n "${2:-}" ]; then
        source=$2/freeglut
        fetchSource "$2"
    else
        source=$top/freeglut
        fetchSource "$top/build-toolkit"
    fi
    ;;
build)
    shift
    buildLibrary "$@"
    ;;
*)
    echo "usage: build-freeglut.sh fetch [FOLDER] | build SOURCE BUILD SETTINGS" >&2
    exit 2
    ;;
esac
