#!/usr/bin/env bash
# The other release's stage of the tests: on Debian 12 it proves Debian 13,
# and on 13 it proves 12. In a minimal root of that release it builds the
# tree with warnings as errors, toolkit and all, and runs every unit, pixel
# and end-to-end test (the native stage, run there), and builds the page with
# that release's Emscripten and tests it in that release's Chromium (the web
# stage, run there); then it installs the
# package built on this machine into a fresh root of that release, runs it
# from PATH and purges it. The roots stay in build/debian-root/, beside the
# package stage's, for the next run. scripts/test --stage other-release runs
# it alone.

# A function of its own, for its local variables and its exit trap.
otherReleaseStage() (
    source "$(dirname "${BASH_SOURCE[0]}")/../lib/common.sh"
    source "$(dirname "${BASH_SOURCE[0]}")/../lib/debian-root.sh"
    local started=$SECONDS
    fail() {
        echo "other release's stage FAILED: $*" >&2
        exit 1
    }

    local other
    case $(debian_release) in
    bookworm) other=trixie ;;
    trixie) other=bookworm ;;
    *)
        echo "other release's stage: this machine runs neither Debian 12 nor 13; it is left out"
        exit 0
        ;;
    esac
    local name
    name="Debian $(release_number "$other")"
    need_packages "${PACKAGE_STAGE_PACKAGES[@]}" git
    local pristine
    pristine=$(debian_pristine "$other") || fail "making the $name root"

    # The build's root is kept from run to run, with the packages it has
    # installed and its build folder, so that a second run builds only what
    # changed; the tree in it is this one as it stands, new files included.
    local root=$PWD/build/debian-root/$other/build-root
    trap 'unmount_root "$root"' EXIT
    if [ ! -d "$root/usr" ]; then
        reset_root "$root" "$pristine" || fail "unpacking the $name root"
    fi
    local tree=$root/root/tree
    as_root mkdir -p "$tree"
    as_root find "$tree" -mindepth 1 -maxdepth 1 ! -name build -exec rm -rf {} +
    git ls-files -z --cached --others --exclude-standard |
        tar --null --ignore-failed-read -T - -cf - 2>/dev/null | as_root tar -C "$tree" -xf - ||
        fail "copying the tree into the $name root"
    # /proc, through which the program and the tests find their own folders.
    as_root mount -t proc proc "$root/proc"
    echo "other release's stage: the native and web stages in a $name root"
    in_root "$root" bash -c 'cd /root/tree && scripts/test --stage native' ||
        fail "building and testing the tree on $name"
    in_root "$root" bash -c 'cd /root/tree && scripts/test --stage web' ||
        fail "building and testing the page on $name"
    unmount_root "$root"

    # The package that this machine's package stage made, or else one made
    # now, on that release as on this one.
    local native package
    native=$(dpkg --print-architecture)
    package=$(echo build-package/texture-mapping_*_"$native".deb)
    if [ ! -f "$package" ]; then
        bash scripts/package || fail "building the packages"
        package=$(echo build-package/texture-mapping_*_"$native".deb)
    fi
    configure build -DTEXTURE_MAPPING_TESTS=ON -DTEXTURE_MAPPING_WERROR=ON >/dev/null
    cmake --build build -j"$(nproc)" --target installed-package-tests >/dev/null
    check_installed_package "$other" "$package" ||
        fail "installing this machine's package on $name"
    echo "other release's stage passed in $((SECONDS - started)) s"
)

otherReleaseStage
