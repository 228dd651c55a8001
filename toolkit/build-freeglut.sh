#!/usr/bin/env bash
# Builds the toolkit every build of the program links: Debian's own freeglut
# source package, with the patches beside this script applied, as a static
# library for the build's target, installed into BUILD/freeglut/prefix where
# the program's CMake finds it. Debian builds freeglut for no Windows target,
# and its Linux library lacks the menu's mend, so no build uses Debian's
# binary packages of it.
#
#   bash toolkit/build-freeglut.sh BUILD [TOOLCHAIN_FILE]
#
# The source comes through apt's own `source`, checked against Debian's
# signed index, from a private apt state under BUILD/freeglut/apt: the
# machine's apt configuration and lists are left as they are. A second run
# with the same version, patches and toolchain fetches and builds nothing.
set -euo pipefail

# The one version of the toolkit, for every target and on either release:
# the patches are written against it. It is Debian 12's, and its source
# index is the one the private apt state reads, on Debian 13 too. Debian 13's
# own index carries 3.4.0-4 only, whose files its mirrors did not serve when
# this was written (apt's source got 404 for its .dsc); the two share the
# upstream tarball, so this is the same freeglut with Debian 12's packaging.
freeglutVersion=3.4.0-1
freeglutSuite=bookworm
keyring=/usr/share/keyrings/debian-archive-keyring.gpg

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
shopt -s nullglob
patches=("$here"/patches/*.patch)
shopt -u nullglob
build=${1:?usage: build-freeglut.sh BUILD [TOOLCHAIN_FILE]}
toolchain=${2:-}
mkdir -p "$build/freeglut"
work=$(cd "$build/freeglut" && pwd)
prefix=$work/prefix

fail() {
    echo "freeglut FAILED: $*" >&2
    exit 1
}

# What the build is made from; when it matches the last build's, that build
# stands.
stamp() {
    echo "freeglut $freeglutVersion"
    echo "toolchain ${toolchain:+$(cat "$toolchain")}"
    cat "${patches[@]}"
}
if [ -f "$work/built" ] && [ "$(stamp)" = "$(cat "$work/built")" ] &&
    [ -f "$prefix/lib/cmake/FreeGLUT/FreeGLUTConfig.cmake" ]; then
    exit 0
fi
rm -f "$work/built"

# The machine's own Debian mirror, as apt reads its sources, serves the
# suite's source index; Debian keeps an older release's suite on its mirrors
# until the release is archived.
mirror=$(apt-get indextargets --format '$(REPO_URI) $(RELEASE)' 'Created-By: Packages' |
    awk '$2 == "bookworm" || $2 == "trixie" { print $1; exit }')
[ -n "$mirror" ] || fail "no Debian 12 or 13 archive among this machine's apt sources;" \
    "add deb.debian.org's (see sources.list(5)) and run apt-get update"
[ -f "$keyring" ] || fail "no $keyring to check Debian's index with; install debian-archive-keyring"
apt=$work/apt
rm -rf "$apt"
mkdir -p "$apt/parts" "$apt/lists/partial" "$apt/cache/archives/partial"
# That one entry alone: the empty parts folder keeps the machine's own out.
echo "deb-src [signed-by=$keyring] $mirror $freeglutSuite main" >"$apt/sources.list"
aptOptions=(-o "Dir::Etc::SourceList=$apt/sources.list"
    -o "Dir::Etc::SourceParts=$apt/parts"
    -o "Dir::State::Lists=$apt/lists"
    -o "Dir::Cache=$apt/cache"
    -o "APT::Sandbox::User=root")

echo "freeglut: fetching Debian's source package $freeglutVersion"
apt-get "${aptOptions[@]}" -qq update >"$work/apt-update.log" 2>&1 || {
    cat "$work/apt-update.log" >&2
    fail "reading $freeglutSuite's source index from $mirror; check the network and the mirror"
}
rm -rf "$work/source" && mkdir -p "$work/source"
(cd "$work/source" && apt-get "${aptOptions[@]}" -qq source "freeglut=$freeglutVersion") \
    >"$work/apt-source.log" 2>&1 || {
    cat "$work/apt-source.log" >&2
    fail "fetching the source of freeglut $freeglutVersion from $mirror (apt-get source);" \
        "if $freeglutSuite has left the mirror, point this script at archive.debian.org"
}
tree=$work/source/freeglut-${freeglutVersion%-*}
[ -d "$tree" ] || fail "apt-get source left no $tree"

for patch in "${patches[@]}"; do
    echo "freeglut: applying $(basename "$patch")"
    patch -d "$tree" -p1 --quiet --forward <"$patch" || fail "applying $patch"
done

# Static, so that every program carries the mended toolkit; without its demo
# programs, which are freeglut's own samples and not ours to build.
echo "freeglut: building${toolchain:+ with $(basename "$toolchain")}"
rm -rf "$work/build" "$prefix"
cmake -S "$tree" -B "$work/build" ${toolchain:+-DCMAKE_TOOLCHAIN_FILE="$toolchain"} \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_INSTALL_LIBDIR=lib \
    -DCMAKE_POSITION_INDEPENDENT_CODE=ON \
    -DFREEGLUT_BUILD_SHARED_LIBS=OFF -DFREEGLUT_BUILD_STATIC_LIBS=ON \
    -DFREEGLUT_BUILD_DEMOS=OFF -DFREEGLUT_GLES=OFF \
    >"$work/configure.log" 2>&1 || {
    cat "$work/configure.log" >&2
    fail "configuring the source"
}
cmake --build "$work/build" -j"$(nproc)" >"$work/build.log" 2>&1 || {
    cat "$work/build.log" >&2
    fail "building the source"
}
cmake --install "$work/build" >"$work/install.log" 2>&1 || {
    cat "$work/install.log" >&2
    fail "installing into $prefix"
}
stamp >"$work/built"
echo "freeglut: $freeglutVersion installed in $prefix"
