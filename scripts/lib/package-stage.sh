#!/usr/bin/env bash
# The package stage of the tests: builds the Debian packages (scripts/package,
# which has lintian check each), installs this machine's one with apt into a
# fresh minimal Debian 12 root, runs the command from PATH there on a virtual
# X server, with its bitmap and without, then purges it and looks for
# anything of it left. The ARM packages are checked by their contents; their
# programs are the ones the ARM stage tests under qemu. The root, made once by
# debootstrap from this machine's Debian mirror, is kept in
# build/debian-root/ as a pristine tarball that every run starts again from.
# Run it, or source it from scripts/test.

# A subshell, so that a script sourcing this one keeps its own directory,
# shell options and exit trap.
packageStage() (
    source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
    local started=$SECONDS
    fail() {
        echo "package stage FAILED: $*" >&2
        exit 1
    }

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

    local cache=build/debian-root
    local root=$PWD/$cache/root pristine=$cache/pristine.tar
    mkdir -p "$cache/archives"

    # What the root has mounted from this machine: /proc, through which the
    # program finds its own folder, the X server's socket folder, and apt's
    # download cache, kept outside so that a second run downloads nothing.
    local mounts=(proc tmp/.X11-unix var/cache/apt/archives)
    unmountRoot() {
        local mount
        for mount in "${mounts[@]}"; do
            if mountpoint -q "$root/$mount"; then umount "$root/$mount"; fi
        done
    }
    trap unmountRoot EXIT

    # Back to the pristine root. Nothing of this machine's may be mounted in
    # it when it goes, and --one-file-system keeps rm out of anything that is.
    resetRoot() {
        unmountRoot
        if grep -q " $root/" /proc/mounts; then
            fail "something is still mounted in $root"
        fi
        rm -rf --one-file-system "$root"
        mkdir -p "$root"
        tar -C "$root" -xf "$pristine"
    }

    if [ ! -f "$pristine" ]; then
        local mirror making=$cache/making
        # The machine's own Debian mirror, as apt reads its sources.
        mirror=$(apt-get indextargets --format '$(REPO_URI) $(RELEASE)' 'Created-By: Packages' |
            awk '$2 == "bookworm" { print $1; exit }')
        [ -n "$mirror" ] || fail "no bookworm entry in this machine's apt sources"
        echo "package stage: making a minimal Debian 12 root from $mirror (once)"
        rm -rf --one-file-system "$making"
        debootstrap --variant=minbase bookworm "$making" "$mirror" >"$cache/debootstrap.log" 2>&1 || {
            tail -n 30 "$cache/debootstrap.log" >&2
            fail "debootstrap"
        }
        # The base system's own packages are installed; their files would
        # only make every reset slower.
        chroot "$making" apt-get clean
        tar -C "$making" -cf "$pristine.part" . && mv "$pristine.part" "$pristine"
        rm -rf --one-file-system "$making"
    fi

    echo "package stage: installing $(basename "$package") into a fresh root"
    resetRoot
    mount -t proc proc "$root/proc"
    [ -d /tmp/.X11-unix ] || install -d -m 1777 /tmp/.X11-unix
    mkdir -p "$root/tmp/.X11-unix"
    mount --bind /tmp/.X11-unix "$root/tmp/.X11-unix"
    mount --bind "$PWD/$cache/archives" "$root/var/cache/apt/archives"
    inRoot() {
        chroot "$root" env DEBIAN_FRONTEND=noninteractive PATH=/usr/sbin:/usr/bin:/sbin:/bin "$@"
    }
    # apt in the root reaches the mirror through this machine's resolver as
    # it is today, not as debootstrap found it.
    cp /etc/resolv.conf "$root/etc/resolv.conf"
    cp "$package" "$root/tmp/"
    # As a person installs it, with apt bringing in what it depends on;
    # apt keeps what it downloads for the next run.
    inRoot apt-get -qq update || fail "apt-get update in the root"
    inRoot apt install -y -q -o APT::Keep-Downloaded-Packages=true \
        "./tmp/$(basename "$package")" >"$cache/install.log" 2>&1 || {
        tail -n 30 "$cache/install.log" >&2
        fail "apt install ./$(basename "$package")"
    }
    rm "$root/tmp/$(basename "$package")"

    [ "$(inRoot sh -c 'command -v texture-mapping')" = /usr/bin/texture-mapping ] ||
        fail "texture-mapping is not on the root's PATH"
    desktop-file-validate "$root/usr/share/applications/texture-mapping.desktop" ||
        fail "the installed desktop entry"
    local file
    for file in usr/share/man/man1/texture-mapping.1.gz \
        usr/share/icons/hicolor/48x48/apps/texture-mapping.png \
        usr/share/doc/texture-mapping/copyright; do
        [ -s "$root/$file" ] || fail "no /$file in the root"
    done

    tests/support/finish-or-fail build/tests/package/installed-package-tests --gtest_brief=1 "$root" ||
        fail "the installed program"

    # Every file of the package must go with the purge; a folder stays only
    # if another package still has it.
    local installed path
    installed=$(inRoot dpkg-query -L texture-mapping)
    inRoot apt-get purge -y -qq texture-mapping >"$cache/purge.log" 2>&1 || {
        cat "$cache/purge.log" >&2
        fail "apt-get purge texture-mapping"
    }
    if inRoot dpkg-query -W texture-mapping >/dev/null 2>&1; then
        fail "dpkg still knows texture-mapping after the purge"
    fi
    # What is left is the root's own, with nothing of this machine's in it.
    unmountRoot
    local left=()
    while read -r path; do
        [ "$path" != /. ] || continue
        [ -e "$root$path" ] || [ -L "$root$path" ] || continue
        if [ -d "$root$path" ] && [ ! -L "$root$path" ] &&
            inRoot dpkg-query -S "$path" >/dev/null 2>&1; then
            continue
        fi
        left+=("$path")
    done <<<"$installed"
    # Nor may anything named after it be left anywhere, dpkg's own records
    # of it included.
    local named
    mapfile -t named < <(cd "$root" && find . -xdev -name '*texture-mapping*' -printf '/%P\n')
    left+=("${named[@]}")
    [ ${#left[@]} -eq 0 ] || fail "the purge left ${left[*]}"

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
        local unpacked=$cache/unpacked-$arch header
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

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
    packageStage
else
    packageStage || return
fi
