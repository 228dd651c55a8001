#!/usr/bin/env bash
# The Windows stage of the tests: cross-builds the entry adapter and the
# Windows platform layer with mingw-w64 into build-windows/, and runs their
# tests under Wine on an Xvfb display of its own. Run it, or source it from
# scripts/test; either way it fails, and says why, when anything is missing.

# A subshell, so that a script sourcing this one keeps its own directory,
# shell options and exit trap.
windowsStage() (
    source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
    local started=$SECONDS
    local buildDir=build-windows

    echo "Windows stage: mingw-w64 cross-build, tests under Wine"
    local packages=(g++-mingw-w64-x86-64 wine wine64 xvfb cmake make)
    if ! need_packages "${packages[@]}"; then
        echo "Windows stage FAILED: could not install ${packages[*]} from Debian's packages" >&2
        exit 1
    fi
    local tool
    for tool in x86_64-w64-mingw32-g++ wine wineserver wineboot Xvfb; do
        if ! command -v "$tool" >/dev/null; then
            echo "Windows stage FAILED: $tool is missing after installing ${packages[*]}" >&2
            exit 1
        fi
    done

    mkdir -p "$buildDir"
    cmake -S tests/windows -B "$buildDir" -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64.cmake" \
        >"$buildDir/configure.log" 2>&1 || {
        cat "$buildDir/configure.log" >&2
        echo "Windows stage FAILED: configuring the cross-build" >&2
        exit 1
    }
    local jobs
    jobs=$(nproc)
    [ "$jobs" -gt 4 ] && jobs=4
    cmake --build "$buildDir" --parallel "$jobs"

    # Wine's own prefix inside the build folder, in the UTF-8 locale that the
    # test folders' names are written in; no install dialogs for Mono and
    # Gecko, which nothing here uses.
    export WINEPREFIX="$PWD/$buildDir/wine-prefix"
    export WINEDEBUG=-all
    export WINEDLLOVERRIDES="mscoree,mshtml="
    export LC_ALL=C.UTF-8

    XVFB_PID=
    # shellcheck disable=SC2317 # called by the trap
    cleanUp() {
        wineserver -k 2>/dev/null || true
        if [ -n "$XVFB_PID" ]; then
            kill "$XVFB_PID" 2>/dev/null || true
            wait "$XVFB_PID" 2>/dev/null || true
        fi
    }
    trap cleanUp EXIT

    start_xvfb 1024x768 "$buildDir" || {
        echo "Windows stage FAILED: Xvfb did not start" >&2
        exit 1
    }

    # One Wine server for all the test programs, rather than one each, and
    # the session's own background programs started before ctest, which would
    # otherwise wait for them as holders of its output.
    wineserver -p 2>/dev/null || true
    local boot=()
    if [ ! -f "$WINEPREFIX/system.reg" ]; then
        echo "Creating the Wine prefix in $WINEPREFIX"
        boot=(--init)
    fi
    wineboot "${boot[@]}" >"$buildDir/wineboot.log" 2>&1 || {
        cat "$buildDir/wineboot.log" >&2
        echo "Windows stage FAILED: Wine could not start in $WINEPREFIX" >&2
        exit 1
    }

    if ! ctest --test-dir "$buildDir" --output-on-failure; then
        echo "Windows stage FAILED: tests under Wine" >&2
        exit 1
    fi
    echo "Windows stage passed in $((SECONDS - started)) s"
)

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
    windowsStage
else
    windowsStage || return
fi
