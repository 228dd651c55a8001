#!/usr/bin/env bash
# The Windows stage of the tests: cross-builds the whole program with
# mingw-w64 into build-windows/ (freeglut too, from Debian's source), runs
# the Windows tests under Wine, then drives texture-mapping.exe with the
# end-to-end suite and a minute of the hands soak, all on Xvfb in a Wine
# desktop. Run it, or source it from scripts/test; either way it fails, and
# says why, when anything is missing.

# A subshell, so that a script sourcing this one keeps its own directory,
# shell options and exit trap.
windowsStage() (
    source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
    local started=$SECONDS
    local buildDir=build-windows

    echo "Windows stage: mingw-w64 cross-build, tests under Wine"
    local packages=(g++-mingw-w64-x86-64 wine wine64 xvfb zip unzip "${BUILD_PACKAGES[@]}"
        "${HEADLESS_PACKAGES[@]}" "${TEST_PACKAGES[@]}" xdotool)
    if ! need_packages "${packages[@]}"; then
        echo "Windows stage FAILED: could not install ${packages[*]} from Debian's packages" >&2
        exit 1
    fi
    local tool
    for tool in x86_64-w64-mingw32-g++ wine wineserver wineboot Xvfb zip unzip; do
        if ! command -v "$tool" >/dev/null; then
            echo "Windows stage FAILED: $tool is missing after installing ${packages[*]}" >&2
            exit 1
        fi
    done

    # Wine's own prefix inside the build folder, in the UTF-8 locale that the
    # test folders' names are written in; no install dialogs for Mono and
    # Gecko, which nothing here uses. The build needs it too: it paints the
    # bitmap with a Windows program of its own.
    export WINEPREFIX="$PWD/$buildDir/wine-prefix"
    export WINEDEBUG=-all
    export WINEDLLOVERRIDES="mscoree,mshtml="
    export LC_ALL=C.UTF-8
    mkdir -p "$buildDir"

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
    # Every Windows program here runs in a Wine desktop the size of the
    # end-to-end tests' screen. On a bare X server, with no window manager,
    # Wine puts the window's client area at (4, 23) of the screen, and the
    # menu, though it opens at the pointer and lights the entry under it,
    # picks the wrong one: a click on "Quit" toggled lighting and opened the
    # menu again, a click on "Toggle Lighting" did nothing, and a press, a
    # drag onto an entry and a release chose nothing. In a desktop, Wine draws
    # the window's frame and title bar, the first click on "Toggle Lighting"
    # tints the cube and closes the menu, the keyboard goes to the window
    # after a click on its title bar, and wine returns the program's exit
    # code: the program behaves as on Windows. Measured with Wine 8.0.
    wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f >/dev/null 2>&1 &&
        wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d 640x480 /f \
            >/dev/null 2>&1 || {
        echo "Windows stage FAILED: setting the Wine desktop in $WINEPREFIX" >&2
        exit 1
    }
    # The desktop takes effect in the next Wine session.
    wineserver -k 2>/dev/null || true
    wineserver -w
    wineserver -p 2>/dev/null || true

    local jobs
    jobs=$(nproc)
    [ "$jobs" -gt 4 ] && jobs=4
    configure "$buildDir" -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64.cmake" \
        -DTEXTURE_MAPPING_WERROR=ON >"$buildDir/configure.log" 2>&1 || {
        cat "$buildDir/configure.log" >&2
        echo "Windows stage FAILED: building freeglut or configuring the cross-build" >&2
        exit 1
    }
    cmake --build "$buildDir" --parallel "$jobs" >"$buildDir/build.log" 2>&1 || {
        cat "$buildDir/build.log" >&2
        echo "Windows stage FAILED: cross-building the program and its tests" >&2
        exit 1
    }

    if ! ctest --test-dir "$buildDir" --output-on-failure; then
        echo "Windows stage FAILED: tests under Wine" >&2
        exit 1
    fi

    # The end-to-end tests and the hands are Linux programs: a native build
    # of them drives texture-mapping.exe, started through wine. The window
    # sizes that -geometry asks for cannot come about on Windows, where the
    # adapter hands the command line to the toolkit as one argument; the
    # Windows tests show it whole there.
    local nativeDir=$buildDir/native
    configure "$nativeDir" -DCMAKE_BUILD_TYPE=Release -DTEXTURE_MAPPING_WERROR=ON \
        -DTEXTURE_MAPPING_E2E_PROGRAM="$PWD/$buildDir/texture-mapping.exe" \
        -DTEXTURE_MAPPING_PROGRAM_LAUNCHER=wine >"$nativeDir.configure.log" 2>&1 &&
        cmake --build "$nativeDir" --parallel "$jobs" --target e2e-tests hands \
            >"$nativeDir.build.log" 2>&1 || {
        cat "$nativeDir.configure.log" "$nativeDir.build.log" >&2
        echo "Windows stage FAILED: building the end-to-end tests" >&2
        exit 1
    }
    if ! "$nativeDir/tests/e2e/e2e-tests" --gtest_filter='-Sizes/GeometryOption.*' \
        --gtest_brief=1; then
        echo "Windows stage FAILED: end-to-end tests of texture-mapping.exe under Wine" >&2
        exit 1
    fi

    if ! bash scripts/soak --hands --windows 60 --seed 1; then
        echo "Windows stage FAILED: the hands soak of texture-mapping.exe under Wine" >&2
        exit 1
    fi

    if ! bash scripts/windows-zip --test; then
        echo "Windows stage FAILED: the zip" >&2
        exit 1
    fi
    echo "Windows stage passed in $((SECONDS - started)) s"
)

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
    windowsStage
else
    windowsStage || return
fi
