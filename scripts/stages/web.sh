#!/usr/bin/env bash
# The web stage of the tests: builds the page afresh with Debian's
# Emscripten, warnings as errors, with the network cut off (unshare -n), so
# the build is shown to need none; runs the reader's and the camera's unit
# tests, built for the web, under node; then the page's tests in Debian's
# Chromium, headless, and in Debian's Firefox ESR, with a window on a
# virtual X server under openbox, against frames the frame renderer draws
# natively; and makes the web zip and checks what it holds. scripts/test
# --stage web runs it alone, and the other release's stage runs it in that
# release's root.

# A function of its own, run in a subshell, so that its variables and its
# working folder stay its own.
webStage() (
    source "$(dirname "${BASH_SOURCE[0]}")/../lib/common.sh"
    source "$(dirname "${BASH_SOURCE[0]}")/../lib/web.sh"
    fail() {
        echo "web stage FAILED: $*" >&2
        exit 1
    }
    need_packages "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}" "${WEB_PACKAGES[@]}" \
        googletest "${BROWSER_PACKAGES[@]}" util-linux zip

    # The frame renderer, this machine's own, which the page's frames are
    # held against, and the X server the tests start, which Firefox's
    # window is on.
    configure build -DTEXTURE_MAPPING_TESTS=ON -DTEXTURE_MAPPING_WERROR=ON >/dev/null
    cmake --build build -j"$(nproc)" --target render-frames start-x-server >/dev/null

    local buildDir=build-web
    rm -rf "$buildDir"
    # As root, a namespace with no network but its own loopback; as a user,
    # one that maps the user to root in it first.
    local offline=(unshare -n)
    [ "$(id -u)" -eq 0 ] || offline=(unshare -rn)
    "${offline[@]}" bash -c 'source scripts/lib/common.sh && source scripts/lib/web.sh &&
        web_build build-web -DTEXTURE_MAPPING_TESTS=ON -DTEXTURE_MAPPING_WERROR=ON' ||
        fail "building the page with no network"
    echo "web stage: the page built with no network, by Debian's emscripten" \
        "$(dpkg-query -W -f='${Version}' emscripten)"

    # scripts/web's server on the page just built: its gzip copies, its 304s
    # and its --host.
    /usr/bin/python3 tests/web/server_test.py "$buildDir/page" || fail "scripts/web's server"

    (cd "$buildDir" && ctest --output-on-failure) || fail "the unit tests under node"

    web_driver "$buildDir/page-driver" || fail "installing the page tests' driver"
    local work=$buildDir/page-tests
    rm -rf "$work" && mkdir -p "$work"
    X_SERVER_PID=
    local windowManager=
    stop_on_exit "" windowManager X_SERVER_PID
    start_x_server build 1280x1024 "$work" || fail "starting the X server for Firefox"
    openbox --sm-disable >"$work/openbox.log" 2>&1 &
    windowManager=$!
    # A window mapped while openbox starts may stay unmapped: the tests
    # begin once it has taken the screen.
    local tries=0
    until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do
        [ $((++tries)) -le 100 ] || fail "openbox did not start: $(cat "$work/openbox.log")"
        sleep 0.1
    done
    NODE_PATH="$PWD/$buildDir/page-driver/node_modules" PAGE_FOLDER="$buildDir/page" \
        RENDER_FRAMES=build/tools/frames/render-frames WORK="$work" \
        node --test tests/web/page.test.js || fail "the page in Chromium and Firefox"
    kill $windowManager $X_SERVER_PID 2>/dev/null || true

    local zip
    zip=$(bash scripts/web-zip | tail -n 1) || fail "the web zip"
    /usr/bin/python3 tests/web/zip_test.py "$zip" || fail "the web zip's files"
)

webStage
