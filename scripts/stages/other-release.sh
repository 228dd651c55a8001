#!/usr/bin/env bash
# The other release's stage of the tests: on Debian 12 it proves Debian 13,
# and on 13 it proves 12. In a minimal root of that release it builds the
# tree with warnings as errors, toolkit and all, and runs every unit, pixel
# and end-to-end test (the native stage, run there), and builds the page with
# that release's Emscripten and tests it in that release's Chromium and
# Firefox ESR (the web stage, run there, whose driver npm installs there);
# then it builds the binary packages there from this tree's source package
# with dpkg-buildpackage, without network, for that release (its changelog
# entry), and has that release's lintian check them; then it runs the
# autopkgtest tests of the packages built on this machine in a fresh root
# of that release, and piuparts there, which installs this machine's
# packages and upgrades them to those built there, and the installed
# package's tests in a root that holds only what the packages' Depends
# bring in there (scripts/lib/package-depends.sh). The roots stay in
# build/debian-root/, beside the package stage's, for the next run.
# scripts/test --stage other-release runs it alone.

# A function of its own, run in a subshell, so that its variables, its
# working folder and its exit trap stay its own.
# It opens as the package stage does, each file whole to read: the
# libraries, the clock, a fail() that names it.
otherReleaseStage() (
    source "$(dirname "${BASH_SOURCE[0]}")/../lib/common.sh"
    source "$(dirname "${BASH_SOURCE[0]}")/../lib/debian-root.sh"
    source "$(dirname "${BASH_SOURCE[0]}")/../lib/package-depends.sh"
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
    need_packages "${PACKAGE_STAGE_PACKAGES[@]}" git "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}" \
        "${HEADLESS_PACKAGES[@]}"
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
    # The binary packages built there from this tree's source package, as
    # Debian builds them: build dependencies from the .dsc, the release's
    # changelog entry, then dpkg-buildpackage without network. Built there,
    # a package says so in its version.
    echo "other release's stage: the packages built from the source package in a $name root"
    bash scripts/source-package >/dev/null || fail "making the source package"
    as_root rm -rf "$root/root/source"
    as_root cp -r build-source "$root/root/source"
    in_root "$root" bash -c 'cd /root/source && apt-get update -qq &&
        apt-get build-dep -y -qq -Pnocheck ./texture-mapping_*.dsc >build-dep.log 2>&1 &&
        apt-get install -y -qq --no-install-recommends lintian >>build-dep.log 2>&1 &&
        dpkg-source -x texture-mapping_*.dsc build >/dev/null 2>&1 &&
        bash /root/tree/scripts/lib/version.sh release-entry build && cd build &&
        DEB_BUILD_OPTIONS=nocheck unshare --net dpkg-buildpackage -us -uc -b -Pnocheck \
            >../build.log 2>&1' || {
        as_root tail -n 30 "$root/root/source/build.log" >&2
        fail "building the packages from the source package on $name"
    }
    local built
    built=$(as_root find "$root/root/source" -maxdepth 1 -name 'texture-mapping_*.deb' | head -n1)
    case $(dpkg-deb --field "$built" Version) in
    *"$(release_suffix "$(release_number "$other")")") echo "other release's stage: built $(basename "$built")" ;;
    *) fail "$(basename "$built"), built on $name, does not say $name in its version" ;;
    esac
    in_root "$root" bash -c 'cd /root/source &&
        bash /root/tree/scripts/lib/lintian.sh texture-mapping_*.dsc texture-mapping_*.changes' ||
        fail "$name's lintian on the packages built there"
    # Those packages, for piuparts below.
    local theirs=build-package/$other
    rm -rf "$theirs" && mkdir -p "$theirs/previous"
    as_root find "$root/root/source" -maxdepth 1 -name '*.deb' ! -name '*-dbgsym_*' \
        -exec cp {} "$theirs/" \;
    as_root chown -R "$(id -u):$(id -g)" "$theirs"
    unmount_root "$root"

    # The packages that this machine's package stage made, or else ones made
    # now, on that release as on this one.
    local native packages
    native=$(dpkg --print-architecture)
    packages=(build-package/texture-mapping_*_"$native".deb build-package/texture-mapping-data_*_all.deb)
    if [ ! -f "${packages[0]}" ] || [ ! -f "${packages[1]}" ]; then
        bash scripts/package "$native" || fail "building the packages"
        packages=(build-package/texture-mapping_*_"$native".deb build-package/texture-mapping-data_*_all.deb)
    fi
    # piuparts beside autopkgtest, each in a fresh root of its own, as in
    # the package stage: this machine's packages installed, and upgraded to
    # those built for that release.
    cp "${packages[@]}" "$theirs/previous/"
    local piuparts=build-package/piuparts-$other.out piupartsPid status=0
    piuparts_in_root "$other" "$theirs/previous" "$theirs"/texture-mapping_*.deb \
        "$theirs"/texture-mapping-data_*.deb >"$piuparts" 2>&1 &
    piupartsPid=$!
    autopkgtest_in_root "$other" "$(echo build-source/texture-mapping_*.dsc)" "${packages[@]}" || {
        wait "$piupartsPid" || true
        fail "this machine's packages' tests on $name"
    }
    local tests
    tests=$(build_installed_tests) || fail "building the installed package's tests"
    installed_tests_in_depends_only_root "$other" "$tests" "${packages[@]}" || {
        wait "$piupartsPid" || true
        fail "the installed package's tests in a $name root of its Depends alone"
    }
    wait "$piupartsPid" || status=$?
    cat "$piuparts"
    [ "$status" -eq 0 ] || fail "piuparts on this machine's packages on $name"
    echo "other release's stage passed in $((SECONDS - started)) s"
)

otherReleaseStage
