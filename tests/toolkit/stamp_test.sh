#!/bin/sh
# The toolkit's build stands while what it is made from stands, and is made
# again when the compiler's flags change: a toolkit built without the
# program's hardening must not be reused by a hardened build.
#
# Usage: stamp_test.sh BUILD-SCRIPT SOURCE BUILD
# BUILD is a configured build, whose toolkit is copied and built again from
# SOURCE, the toolkit's source it was built from.
set -e
script=$1 source=$2 build=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -a "$build/freeglut" "$work/"
settings=$work/freeglut/settings.cmake

bash "$script" build "$source" "$work" "$settings" >"$work/again.log"
if [ -s "$work/again.log" ]; then
    echo "built again with nothing changed:"
    cat "$work/again.log"
    exit 1
fi

sed -i 's/^set(CMAKE_C_FLAGS "\(.*\)" CACHE/set(CMAKE_C_FLAGS "\1 -DSTAMP_TEST_FLAG" CACHE/' \
    "$settings"
grep -q STAMP_TEST_FLAG "$settings"
bash "$script" build "$source" "$work" "$settings" >"$work/flags.log"
if ! grep -q STAMP_TEST_FLAG "$work/freeglut/build/CMakeCache.txt"; then
    echo "not built again with other flags:"
    cat "$work/flags.log"
    exit 1
fi
