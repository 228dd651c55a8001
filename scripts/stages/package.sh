#!/usr/bin/env bash
# The package stage of the tests: builds the Debian packages (scripts/package,
# which has lintian check each), installs this machine's one with apt into a
# fresh minimal root of the Debian release this machine runs, runs the
# command from PATH there on a virtual X server, with its bitmap and without,
# then purges it and looks for anything of it left (scripts/lib/
# debian-root.sh). The ARM packages are checked by their contents; their
# programs are the ones the ARM stage tests under qemu. scripts/test --stage
# package runs it alone.

# A function of its own, run in a subshell, so that its variables and its
# working folder stay its own.
packageStage() (
    source "$(dirname "${BASH_SOURCE[0]}")/../lib/common.sh"
    source "$(dirname "${BASH_SOURCE[0]}")/../lib/debian-root.sh"
    local started=$SECONDS
    fail() {
        echo "package stage FAILED: $*" >&2
        exit 1
    }

    local release
    release=$(debian_release)
    if [ -z "$release" ]; then
        echo "package stage: this machine runs neither Debian 12 nor 13; it is left out"
        exit 0
    fi
    need_packages "${BUILD_PACKAGES[@]}" "${HEADLESS_PACKAGES[@]}" "${TEST_PACKAGES[@]}" \
        "${PACKAGE_PACKAGES[@]}" "${PACKAGE_STAGE_PACKAGES[@]}"
    bash scripts/package || fail "building the packages"
    local native package
    native=$(dpkg --print-architecture)
    package=$(echo build-package/texture-mapping_*_"$native".deb)
    [ -f "$package" ] || fail "scripts/package made no $native package"

    # The tests that run the installed program, from the tests' own build.
    configure build -DTEXTURE_MAPPING_TESTS=ON -DTEXTURE_MAPPING_WERROR=ON >/dev/null
    cmake --build build -j"$(nproc)" --target installed-package-tests >/dev/null

    check_installed_package "$release" "$package" || fail "installing the $native package"

    # The ARM packages: the same files as this machine's, and a program for
    # their own processor. scripts/package makes them wherever the ARM stage
    # has installed the cross compilers, and lintian has checked them.
    declare -A machine=([arm64]=AArch64 [armhf]=ARM)
    local arch contents
    contents=$(dpkg-deb --contents "$package" | awk '{ print $6 }')
    for arch in arm64 armhf; do
        [ "$arch" != "$native" ] || continue
        package=$(echo build-package/texture-mapping_*_"$arch".deb)
        if [ ! -f "$package" ]; then
            command -v "${ARM_TRIPLETS[$arch]}-g++" >/dev/null &&
                fail "scripts/package made no $arch package"
            echo "package stage: no $arch package; the ARM stage installs its cross compiler"
            continue
        fi
        [ "$(dpkg-deb --field "$package" Architecture)" = "$arch" ] ||
            fail "$package is not for $arch"
        [ "$(dpkg-deb --contents "$package" | awk '{ print $6 }')" = "$contents" ] ||
            fail "$package holds other files than the $native package"
        local unpacked=build-package/unpacked-$arch header
        rm -rf "$unpacked"
        dpkg-deb --extract "$package" "$unpacked"
        header=$(readelf --file-header "$unpacked/usr/lib/texture-mapping/texture-mapping")
        grep -Eq "^ +Machine: +${machine[$arch]}\$" <<<"$header" ||
            fail "the $arch package's program is not for ${machine[$arch]}"
        # armhf is the hard-float ABI; an armel program would not run there.
        if [ "$arch" = armhf ]; then
            grep -q 'hard-float ABI' <<<"$header" || fail "the armhf program is not hard-float"
        fi
        rm -rf "$unpacked"
        echo "package stage: $(basename "$package") holds the same files, for ${machine[$arch]}"
    done
    echo "package stage passed in $((SECONDS - started)) s"
)

packageStage
