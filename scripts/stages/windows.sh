#!/usr/bin/env bash
# The Windows stage of the tests: cross-builds the whole program with
# mingw-w64 into build-windows/ (freeglut too, from Debian's source), runs
# the Windows tests under Wine, then drives texture-mapping.exe with the
# end-to-end suite, two and a half minutes of the hands soak, the zip and
# the installer, all on Xvfb in a Wine desktop, each test under a time limit.
# scripts/test --stage windows runs it alone; it fails, and says why, when
# anything is missing.

# A function of its own, run in a subshell, so that its variables, its
# working folder and its exit trap stay its own.
windowsStage() (
    source "$(dirname "${BASH_SOURCE[0]}")/../lib/common.sh"
    local started=$SECONDS
    local buildDir=build-windows

    echo "Windows stage: mingw-w64 cross-build, tests under Wine"
    local packages=(g++-mingw-w64-x86-64 wine wine64 xvfb zip unzip "${BUILD_PACKAGES[@]}"
        "${HEADLESS_PACKAGES[@]}" "${TEST_PACKAGES[@]}" icoutils wixl msitools)
    if ! need_packages "${packages[@]}"; then
        echo "Windows stage FAILED: could not install ${packages[*]} from Debian's packages" >&2
        exit 1
    fi
    local tool
    for tool in x86_64-w64-mingw32-g++ x86_64-w64-mingw32-objdump wine wineserver wineboot Xvfb zip \
        unzip icotool wixl; do
        if ! command -v "$tool" >/dev/null; then
            echo "Windows stage FAILED: $tool is missing after installing ${packages[*]}" >&2
            exit 1
        fi
    done

    source "$(dirname "${BASH_SOURCE[0]}")/../lib/wine.sh"
    wine_environment "$buildDir"

    # The installer's tests install into a copy of the prefix, made for
    # their one run and removed after it, so that nothing a stopped or failed
    # run leaves installed meets the next.
    local installPrefix=$PWD/$buildDir/install-prefix
    removeInstallPrefix() {
        [ -d "$installPrefix" ] || return 0
        WINEPREFIX=$installPrefix wineserver -k 2>/dev/null || true
        rm -rf "$installPrefix"
    }

    # limitedRun SECONDS COMMAND...: runs a test program so that a test that
    # hangs fails the stage within SECONDS, and is named. The program and all
    # it starts run in a process group of their own, which is ended once a
    # test has run for SECONDS: a GoogleTest test from its "[ RUN ]" line to
    # its end, any other program whole. What it prints is shown as it comes,
    # but for the lines that only say a test started or passed.
    limitedRun() {
        local seconds=$1
        shift
        local log
        log=$(mktemp "$buildDir/test-output.XXXXXX")
        setsid "$@" >"$log" 2>&1 &
        local pid=$!
        tail -n +1 -f --pid="$pid" "$log" | grep --line-buffered -v -E '^\[ +(RUN|OK) +\] ' &
        local shower=$!
        local mark='' since=$SECONDS latest running
        while kill -0 "$pid" 2>/dev/null; do
            latest=$(grep -E '^\[ +(RUN|OK|FAILED) +\] ' "$log" | tail -n 1 || true)
            if [ "$latest" != "$mark" ]; then
                mark=$latest
                since=$SECONDS
            fi
            if [ $((SECONDS - since)) -ge "$seconds" ]; then
                running="$*"
                [[ $mark != "[ RUN      ] "* ]] || running=${mark#"[ RUN      ] "}
                kill -TERM -- -"$pid" 2>/dev/null || true
                sleep 2
                kill -KILL -- -"$pid" 2>/dev/null || true
                wait "$pid" "$shower" 2>/dev/null || true
                rm -f "$log"
                echo "Windows stage: stopped $running, which ran for more than $seconds s" >&2
                return 124
            fi
            sleep 1
        done
        local code=0
        wait "$pid" || code=$?
        wait "$shower" || true
        rm -f "$log"
        return "$code"
    }

    X_SERVER_PID=
    stop_on_exit "$installPrefix" --wine X_SERVER_PID

    local jobs
    jobs=$(nproc)
    [ "$jobs" -gt 4 ] && jobs=4
    source "$(dirname "${BASH_SOURCE[0]}")/../lib/windows-build.sh"
    windows_configure "$buildDir" -DTEXTURE_MAPPING_TESTS=ON -DTEXTURE_MAPPING_WERROR=ON || {
        echo "Windows stage FAILED: configuring the cross-build" >&2
        exit 1
    }

    # The native build beside the cross-build, which drives the program,
    # holds start-x-server.
    local nativeDir=$buildDir/native
    windows_driver_configure "$buildDir" -DTEXTURE_MAPPING_WERROR=ON \
        >"$nativeDir.configure.log" 2>&1 &&
        cmake --build "$nativeDir" --parallel "$jobs" --target start-x-server \
            >"$nativeDir.build.log" 2>&1 || {
        cat "$nativeDir.configure.log" "$nativeDir.build.log" >&2
        echo "Windows stage FAILED: building start-x-server" >&2
        exit 1
    }
    start_x_server "$nativeDir" 1024x768 "$buildDir" || {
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
    if ! limitedRun 120 tests/support/finish-or-fail "$nativeDir/tests/e2e/e2e-tests" \
        --gtest_filter="-$leftOut"; then
        echo "Windows stage FAILED: end-to-end tests of texture-mapping.exe under Wine" >&2
        exit 1
    fi

    # Two and a half minutes, so that time is left after the warm-up, which
    # takes far longer under Wine (docs/reliability.md#the-windows-program).
    if ! limitedRun 600 bash scripts/soak --hands --windows 150 --seed 1; then
        echo "Windows stage FAILED: the hands soak of texture-mapping.exe under Wine" >&2
        exit 1
    fi

    if ! bash scripts/windows-zip; then
        echo "Windows stage FAILED: the zip" >&2
        exit 1
    fi
    # The installer, and one of the next snapshot's version to upgrade it
    # with, which differs from it in the fourth field alone, the one Windows
    # Installer does not compare; the tests run both, and the zip: what it
    # holds, and the program unpacked from it into folders named in several
    # scripts.
    local version newer count
    version=$(project_version)
    count=$(windows_version "$version")
    newer=${version%%+*}+git$((${count##*.} + 1)).$(git rev-parse --short=7 HEAD)
    removeInstallPrefix
    if ! bash scripts/windows-msi || ! bash scripts/windows-msi --version "$newer" \
        --output "$buildDir/newer" || ! cp -a "$WINEPREFIX" "$installPrefix" ||
        ! WINEPREFIX=$installPrefix limitedRun 120 tests/support/finish-or-fail \
            "$nativeDir/tests/windows-download/windows-download-tests" \
            "$buildDir/texture-mapping-$version-windows-x86_64.zip" \
            "$buildDir/texture-mapping-$version-windows-x86_64.msi" \
            "$buildDir/newer/texture-mapping-$newer-windows-x86_64.msi"; then
        echo "Windows stage FAILED: the zip or the installer under Wine" >&2
        exit 1
    fi
    removeInstallPrefix
    echo "Windows stage passed in $((SECONDS - started)) s"
)

windowsStage
