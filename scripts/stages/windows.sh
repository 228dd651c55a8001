#!/usr/bin/env bash
# The Windows stage of the tests: cross-builds the whole program with
# mingw-w64 into build-windows/ (freeglut too, from Debian's source), runs
# the Windows tests under Wine, then drives texture-mapping.exe with the
# end-to-end suite, two and a half minutes of the hands soak, the zip and
# the installer, all on Xvfb in a Wine desktop. scripts/test --stage windows
# runs it alone; it fails, and says why, when anything is missing.

# A function of its own, for its local variables and its exit trap.
windowsStage() (
    source "$(dirname "${BASH_SOURCE[0]}")/../lib/common.sh"
    local started=$SECONDS
    local buildDir=build-windows

    echo "Windows stage: mingw-w64 cross-build, tests under Wine"
    local packages=(g++-mingw-w64-x86-64 wine wine64 xvfb zip unzip "${BUILD_PACKAGES[@]}"
        "${HEADLESS_PACKAGES[@]}" "${TEST_PACKAGES[@]}" xdotool icoutils wixl msitools)
    if ! need_packages "${packages[@]}"; then
        echo "Windows stage FAILED: could not install ${packages[*]} from Debian's packages" >&2
        exit 1
    fi
    local tool
    for tool in x86_64-w64-mingw32-g++ wine wineserver wineboot Xvfb zip unzip icotool wixl; do
        if ! command -v "$tool" >/dev/null; then
            echo "Windows stage FAILED: $tool is missing after installing ${packages[*]}" >&2
            exit 1
        fi
    done

    source "$(dirname "${BASH_SOURCE[0]}")/../lib/wine.sh"
    wine_environment "$buildDir"

    X_SERVER_PID=
    # shellcheck disable=SC2317 # called by the trap
    cleanUp() {
        wineserver -k 2>/dev/null || true
        if [ -n "$X_SERVER_PID" ]; then
            kill "$X_SERVER_PID" 2>/dev/null || true
            wait "$X_SERVER_PID" 2>/dev/null || true
        fi
    }
    trap cleanUp EXIT

    local jobs
    jobs=$(nproc)
    [ "$jobs" -gt 4 ] && jobs=4
    source "$(dirname "${BASH_SOURCE[0]}")/../lib/windows-build.sh"
    windows_configure "$buildDir" -DTEXTURE_MAPPING_WERROR=ON || {
        echo "Windows stage FAILED: configuring the cross-build" >&2
        exit 1
    }

    # The native build that windows_configure makes holds start-x-server.
    start_x_server "$buildDir/native" 1024x768 "$buildDir" || {
        echo "Windows stage FAILED: the X server did not start" >&2
        exit 1
    }

    # The end-to-end tests' screen is 640x480, and so is the desktop.
    wine_desktop 640x480 "$buildDir/wineboot.log" || {
        echo "Windows stage FAILED: Wine could not start in $WINEPREFIX" >&2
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
    # The driver starts each program once the last one's Wine server has
    # ended, which the one kept running for ctest never would.
    wineserver -k 2>/dev/null || true
    local nativeDir=$buildDir/native
    windows_driver_configure "$buildDir" -DTEXTURE_MAPPING_WERROR=ON \
        >"$nativeDir.configure.log" 2>&1 &&
        cmake --build "$nativeDir" --parallel "$jobs" --target e2e-tests hands windows-download-tests \
            >"$nativeDir.build.log" 2>&1 || {
        cat "$nativeDir.configure.log" "$nativeDir.build.log" >&2
        echo "Windows stage FAILED: building the end-to-end tests" >&2
        exit 1
    }
    # Nor does a window manager place Wine's windows: they lie in the Wine
    # desktop, which puts the client area off the screen's corner by itself
    # (the menu gestures' other placement moves it further); so the start-up
    # under a window manager held back meanwhile is left out too.
    local leftOut='Sizes/GeometryOption.*:*/PlacedByOpenbox'
    leftOut+=':Startup.ShowsItsWindowWhenTheWindowManagerIsHeldBackMeanwhile'
    if ! tests/support/finish-or-fail "$nativeDir/tests/e2e/e2e-tests" --gtest_filter="-$leftOut" \
        --gtest_brief=1; then
        echo "Windows stage FAILED: end-to-end tests of texture-mapping.exe under Wine" >&2
        exit 1
    fi

    # Two and a half minutes: under Wine the warm-up's 200 resizes, two drags
    # of the frame each, took 91 s on two cores.
    if ! bash scripts/soak --hands --windows 150 --seed 1; then
        echo "Windows stage FAILED: the hands soak of texture-mapping.exe under Wine" >&2
        exit 1
    fi

    if ! bash scripts/windows-zip --test; then
        echo "Windows stage FAILED: the zip" >&2
        exit 1
    fi
    # The installer, and a higher-versioned one to upgrade it with; the
    # tests run both, and the zip from folders named in several scripts.
    # Windows Installer compares only the first three fields of a version.
    local version newer
    version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$buildDir/CMakeCache.txt")
    newer=$(echo "$version" | awk -F. '{ print $1 "." $2 "." $3 + 1 }')
    if ! bash scripts/windows-msi || ! bash scripts/windows-msi --version "$newer" \
        --output "$buildDir/newer" ||
        ! tests/support/finish-or-fail "$nativeDir/tests/windows-download/windows-download-tests" \
        --gtest_brief=1 "$buildDir/texture-mapping-$version-windows-x86_64.zip" \
        "$buildDir/texture-mapping-$version-windows-x86_64.msi" \
        "$buildDir/newer/texture-mapping-$newer-windows-x86_64.msi"; then
        echo "Windows stage FAILED: the installer, or the zip in folders of several scripts" >&2
        exit 1
    fi
    echo "Windows stage passed in $((SECONDS - started)) s"
)

windowsStage
