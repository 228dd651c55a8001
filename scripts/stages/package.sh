#!/usr/bin/env bash
# The package stage of the tests: builds the Debian source package and the
# binary packages from it without network (scripts/package, which has
# lintian check them all), and again, to find the same files; finds the
# orders of the versions apt must see, and debian/copyright giving each
# file the licence licensecheck reads in it;
# builds the Windows program and its zip twice, to find them the same too;
# runs the packages' autopkgtest tests (debian/tests) with this machine's
# packages installed into a fresh minimal root of the Debian release this
# machine runs; and has piuparts install, upgrade and purge them in
# another, with adequate's checks. What the program opens by name, which
# dpkg-shlibdeps cannot see, must be among the package's Depends; and the
# installed package's tests, built here, run on it in a fresh root that holds
# only what its Depends bring in (scripts/lib/package-depends.sh). The ARM
# packages are checked by their contents; their programs are the ones the
# ARM stage tests under qemu.
# scripts/test --stage package runs it alone.

# reproduceBuild SOURCE: builds this machine's packages from the source
# package a second time, in a folder of another name and depth, under
# another umask, locale and time zone, and at a later time, and
# finds them byte for byte the same as scripts/package's.
reproduceBuild() {
    local source=$1 work=build-package/again/a-second/build-folder
    local native deb same=0
    native=$(dpkg --print-architecture)
    rm -rf build-package/again && mkdir -p "$work"
    dpkg-source --extract "$source" "$work/source" >/dev/null 2>&1 || return 1
    release_entry "$work/source"
    (
        cd "$work/source" && umask 0002 &&
            LC_ALL=C.UTF-8 LANG=C.UTF-8 TZ=Pacific/Kiritimati DEB_BUILD_OPTIONS=nocheck \
                dpkg-buildpackage -us -uc -b -Pnocheck
    ) >"$work/build.log" 2>&1 || {
        tail -n 30 "$work/build.log" >&2
        echo "the second build failed (the whole log: $work/build.log)" >&2
        return 1
    }
    for deb in "$work"/*.deb; do
        if cmp -s "$deb" "build-package/$(basename "$deb")"; then
            same=$((same + 1))
        else
            echo "$(basename "$deb") differs from the first build's" >&2
            return 1
        fi
    done
    [ "$same" -gt 0 ] || return 1
    echo "package stage: $same packages built twice, byte for byte the same"
    rm -rf build-package/again
}

# versionOrders SOURCE BUILT: the orders apt must see among the versions of
# this tree's builds and its parent commit's, each pair older first, as
# scripts/lib/version.sh gives them; and BUILT, a package of SOURCE built
# here, carrying this machine's release in its version.
versionOrders() {
    local source=$1 built=$2 version parent pair older newer why failed=0
    version=$(sed -n 's/^Version: //p' "$source")
    parent=$(debian_version HEAD~1) || return 1
    local orders=(
        "$parent$(release_suffix 12)|$version$(release_suffix 12)|a newer commit's Debian 12 build upgrades an older one's"
        "$parent$(release_suffix 13)|$version$(release_suffix 13)|a newer commit's Debian 13 build upgrades an older one's"
        "$version$(release_suffix 12)|$version$(release_suffix 13)|a Debian 13 build upgrades the Debian 12 build"
        "$version$(release_suffix 13)|$version$(release_suffix)|a testing or unstable build upgrades the Debian 13 build"
        "$parent$(release_suffix 13)|$version$(release_suffix 12)|a newer commit built for 12 upgrades an older one built for 13"
        "$parent$(release_suffix)|$version$(release_suffix 12)|a newer commit built for 12 upgrades an older one built for unstable"
    )
    for pair in "${orders[@]}"; do
        IFS='|' read -r older newer why <<<"$pair"
        if dpkg --compare-versions "$older" lt "$newer"; then
            echo "package stage: $older < $newer: $why"
        else
            echo "package stage: $older is not below $newer, though $why" >&2
            failed=1
        fi
    done
    local expected
    expected=$version$(release_suffix "$(. /etc/os-release && echo "${VERSION_ID:-}")")
    [ "$(dpkg-deb --field "$built" Version)" = "$expected" ] || {
        echo "$built is not version $expected" >&2
        failed=1
    }
    return "$failed"
}

# checkCopyright SOURCE: debian/copyright against licensecheck over the
# whole unpacked source package.
checkCopyright() {
    local work=build-package/copyright
    rm -rf "$work" && mkdir -p "$work"
    dpkg-source --extract "$1" "$work/source" >/dev/null 2>&1 || {
        echo "unpacking $1 failed" >&2
        return 1
    }
    python3 scripts/lib/check-copyright.py "$work/source" || return 1
    rm -rf "$work"
}

# reproduceWindows: builds the Windows program and its zip (scripts/
# windows-zip) from two copies of the tree in folders of other names and
# depths, under other umasks, locales and time zones, and finds the two
# programs and the two zips byte for byte the same.
reproduceWindows() {
    local work=build-package/windows-twice
    local one=$work/one two=$work/a/second/folder/two tree
    as_root rm -rf "$work"
    for tree in "$one" "$two"; do
        mkdir -p "$tree"
        { git ls-files -z --cached --others --exclude-standard; find freeglut -type f -print0; } |
            tar --null -T - -cf - | tar -C "$tree" -xf -
    done
    (cd "$one" && umask 0022 && LC_ALL=C TZ=UTC bash scripts/windows-zip) >"$work/one.log" 2>&1 &
    local first=$!
    (cd "$two" && umask 0002 && LC_ALL=C.UTF-8 TZ=Pacific/Kiritimati bash scripts/windows-zip) \
        >"$work/two.log" 2>&1 || {
        wait "$first" || true
        tail -n 20 "$work/two.log" >&2
        echo "scripts/windows-zip failed in $two" >&2
        return 1
    }
    wait "$first" || {
        tail -n 20 "$work/one.log" >&2
        echo "scripts/windows-zip failed in $one" >&2
        return 1
    }
    # Wine's server of each tree's own prefix outlives the build for a few
    # seconds; the trees go only once it has gone.
    for tree in "$one" "$two"; do
        WINEPREFIX=$PWD/$tree/build-windows/wine-prefix wineserver -w 2>/dev/null || true
    done
    local file
    for file in texture-mapping.exe "$(cd "$one/build-windows" && echo texture-mapping-*-windows-x86_64.zip)"; do
        cmp "$one/build-windows/$file" "$two/build-windows/$file" || return 1
    done
    echo "package stage: texture-mapping.exe and its zip built twice, byte for byte the same"
    as_root rm -rf "$work"
}

# A function of its own, run in a subshell, so that its variables and its
# working folder stay its own. It opens as the other package stage does, each
# file whole to read: the libraries, the clock, a fail() that names it.
packageStage() (
    source "$(dirname "${BASH_SOURCE[0]}")/../lib/common.sh"
    source "$(dirname "${BASH_SOURCE[0]}")/../lib/debian-root.sh"
    source "$(dirname "${BASH_SOURCE[0]}")/../lib/package-depends.sh"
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
    need_packages "${BUILD_PACKAGES[@]}" "${PACKAGE_PACKAGES[@]}" "${PACKAGE_STAGE_PACKAGES[@]}" \
        "${TEST_PACKAGES[@]}" "${HEADLESS_PACKAGES[@]}"
    bash scripts/package || fail "building the packages"
    local native source packages
    native=$(dpkg --print-architecture)
    source=$(echo build-source/texture-mapping_*.dsc)
    packages=(build-package/texture-mapping_*_"$native".deb build-package/texture-mapping-data_*_all.deb)
    local package
    for package in "${packages[@]}"; do
        [ -f "$package" ] || fail "scripts/package made no $package"
    done

    check_opened_libraries_depended_on "${packages[0]}" ||
        fail "the package's Depends lacks a library its program opens by name"
    local tests
    tests=$(build_installed_tests) || fail "building the installed package's tests"

    versionOrders "$source" "${packages[0]}" || fail "the versions' orders"
    checkCopyright "$source" || fail "debian/copyright against licensecheck"
    reproduceBuild "$source" || fail "building the same packages twice"
    # piuparts and autopkgtest each in a root of its own, at the same time,
    # both made from the one pristine root; piuparts says what it found once
    # autopkgtest is done.
    debian_pristine "$release" >/dev/null || fail "making the Debian root"
    installed_tests_in_depends_only_root "$release" "$tests" "${packages[@]}" ||
        fail "the installed package's tests in a root of its Depends alone"
    local piuparts=build-package/piuparts.out piupartsPid
    piuparts_in_root "$release" build-package/previous "${packages[@]}" >"$piuparts" 2>&1 &
    piupartsPid=$!
    local windows=build-package/windows-twice.out windowsPid
    reproduceWindows >"$windows" 2>&1 &
    windowsPid=$!
    autopkgtest_in_root "$release" "$source" "${packages[@]}" || {
        wait "$piupartsPid" "$windowsPid" || true
        fail "the autopkgtest tests of the installed packages"
    }
    local status=0
    wait "$piupartsPid" || status=$?
    cat "$piuparts"
    [ "$status" -eq 0 ] || fail "piuparts on the packages"
    wait "$windowsPid" || status=$?
    cat "$windows"
    [ "$status" -eq 0 ] || fail "building the Windows program and zip twice alike"

    # The ARM packages: the same files as this machine's, and a program for
    # their own processor. scripts/package makes them wherever the ARM stage
    # has installed the cross toolchains, and lintian has checked them.
    declare -A machine=([arm64]=AArch64 [armhf]=ARM)
    # A release build's changelog entry is binNMU-style, which
    # dh_installchangelogs keeps in changelog.Debian.ARCH.gz.
    local arch contents
    filesOf() {
        dpkg-deb --contents "$1" | awk '{ print $6 }' |
            sed "s/changelog\.Debian\.$(dpkg-deb --field "$1" Architecture)\.gz\$/changelog.Debian.ARCH.gz/"
    }
    contents=$(filesOf "${packages[0]}")
    for arch in arm64 armhf; do
        [ "$arch" != "$native" ] || continue
        package=$(echo build-package/texture-mapping_*_"$arch".deb)
        if [ ! -f "$package" ]; then
            command -v "${ARM_TRIPLETS[$arch]}-g++" >/dev/null &&
                fail "scripts/package made no $arch package"
            echo "package stage: no $arch package; the ARM stage installs its cross toolchain"
            continue
        fi
        [ "$(dpkg-deb --field "$package" Architecture)" = "$arch" ] ||
            fail "$package is not for $arch"
        [ "$(filesOf "$package")" = "$contents" ] ||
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
