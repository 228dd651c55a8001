#!/usr/bin/env bash
# The web stage of the tests: builds the page afresh with Debian's
# Emscripten, warnings as errors, with the network cut off (unshare -n), so
# the build is shown to need none; runs the reader's and the camera's unit
# tests, built for the web, under node; then the page's tests in Debian's
# Chromium, headless, against frames the frame renderer draws natively; and
# makes the web zip. scripts/test --stage web runs it alone, and the other
# release's stage runs it in that release's root.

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
        "${WEB_TEST_PACKAGES[@]}" util-linux zip

    # The frame renderer, this machine's own, which the page's frames are
    # held against.
    configure build -DTEXTURE_MAPPING_TESTS=ON -DTEXTURE_MAPPING_WERROR=ON >/dev/null
    cmake --build build -j"$(nproc)" --target render-frames >/dev/null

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

    rm -rf "$buildDir/page-tests" && mkdir -p "$buildDir/page-tests"
    # Debian's own Python, which has Debian's Selenium and Pillow, whatever
    # python3 comes first on PATH.
    /usr/bin/python3 tests/web/page_test.py "$buildDir/page" build/tools/headless/render-frames \
        "$buildDir/page-tests" || fail "the page in Chromium"

    bash scripts/web-zip >/dev/null || fail "the web zip"
)

webStage
