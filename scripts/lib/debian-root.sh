# Shared by the package stage and the other release's stage: fresh minimal
# Debian roots, each made once by debootstrap from this machine's Debian
# mirror and kept as a pristine tarball in build/debian-root/CODENAME/, and
# the check of a package installed into one. Source it after common.sh;
# everything here that mounts, chroots or unpacks a root goes through
# as_root.

# release_number CODENAME: the release's number, for messages.
release_number() {
    case $1 in bookworm) echo 12 ;; trixie) echo 13 ;; *) echo "$1" ;; esac
}

# debian_pristine CODENAME: prints the path of that release's pristine root,
# a tarball, making it first if there is none yet. Returns 1, having said
# why, when it cannot.
debian_pristine() {
    local codename=$1
    local cache=build/debian-root/$codename
    local pristine=$cache/pristine.tar making=$cache/making mirror
    if [ -f "$pristine" ]; then
        echo "$pristine"
        return
    fi
    mkdir -p "$cache"
    # The machine's own Debian mirror, as apt reads its sources; it serves
    # both releases.
    mirror=$(apt-get indextargets --format '$(REPO_URI) $(RELEASE)' 'Created-By: Packages' |
        awk '$2 == "bookworm" || $2 == "trixie" { print $1; exit }')
    if [ -z "$mirror" ]; then
        echo "no Debian 12 or 13 archive among this machine's apt sources to make a root from" >&2
        return 1
    fi
    echo "making a minimal Debian $(release_number "$codename") root from $mirror (once)" >&2
    as_root rm -rf --one-file-system "$making"
    as_root debootstrap --variant=minbase "$codename" "$making" "$mirror" \
        >"$cache/debootstrap.log" 2>&1 || {
        tail -n 30 "$cache/debootstrap.log" >&2
        echo "debootstrap of $codename failed" >&2
        return 1
    }
    # The base system's own packages are installed; their files would only
    # make every reset slower.
    as_root chroot "$making" apt-get clean
    as_root tar -C "$making" -cf "$pristine.part" . && as_root mv "$pristine.part" "$pristine"
    as_root rm -rf --one-file-system "$making"
    echo "$pristine"
}

# unmount_root ROOT: unmounts whatever is mounted inside ROOT, deepest first.
unmount_root() {
    local mount
    awk -v root="$1/" 'index($2, root) == 1 { print $2 }' /proc/mounts | sort -r |
        while read -r mount; do as_root umount "$mount"; done
}

# reset_root ROOT PRISTINE: ROOT again as PRISTINE has it. Nothing of this
# machine's may be mounted in it when it goes, and --one-file-system keeps
# rm out of anything that is.
reset_root() {
    local root=$1 pristine=$2
    unmount_root "$root"
    if grep -q " $root/" /proc/mounts; then
        echo "something is still mounted in $root" >&2
        return 1
    fi
    as_root rm -rf --one-file-system "$root"
    mkdir -p "$root"
    as_root tar -C "$root" -xf "$pristine"
}

# in_root ROOT COMMAND...: runs COMMAND as root inside ROOT, with a plain
# environment, through this machine's resolver as it is today rather than
# as debootstrap found it.
in_root() {
    local root=$1
    shift
    as_root cp /etc/resolv.conf "$root/etc/resolv.conf"
    as_root chroot "$root" env -i HOME=/root LANG=C.UTF-8 DEBIAN_FRONTEND=noninteractive \
        PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin "$@"
}

# check_installed_package CODENAME PACKAGE: installs the package file with
# apt into a fresh root of that release, runs the command from PATH there on
# a virtual X server, with its bitmap and without
# (build/tests/package/installed-package-tests, which the caller builds),
# then purges it and looks for anything of it left. Returns 1, having said
# why, on any failure.
check_installed_package() (
    local codename=$1 package=$2
    local cache=build/debian-root/$codename pristine
    local root=$PWD/$cache/root release
    release="Debian $(release_number "$codename")"
    fail() {
        echo "$*" >&2
        exit 1
    }
    pristine=$(debian_pristine "$codename") || exit 1
    mkdir -p "$cache/archives"
    trap 'unmount_root "$root"' EXIT

    echo "installing $(basename "$package") into a fresh $release root"
    reset_root "$root" "$pristine" || exit 1
    # What the root has mounted from this machine: /proc, through which the
    # program finds its own folder, the X server's socket folder, and apt's
    # download cache, kept outside so that a second run downloads nothing.
    as_root mount -t proc proc "$root/proc"
    [ -d /tmp/.X11-unix ] || as_root install -d -m 1777 /tmp/.X11-unix
    as_root mkdir -p "$root/tmp/.X11-unix"
    as_root mount --bind /tmp/.X11-unix "$root/tmp/.X11-unix"
    as_root mount --bind "$PWD/$cache/archives" "$root/var/cache/apt/archives"
    as_root cp "$package" "$root/tmp/"
    # As a person installs it, with apt bringing in what it depends on;
    # apt keeps what it downloads for the next run.
    in_root "$root" apt-get -qq update || fail "apt-get update in the $release root"
    in_root "$root" apt install -y -q -o APT::Keep-Downloaded-Packages=true \
        "./tmp/$(basename "$package")" >"$cache/install.log" 2>&1 || {
        tail -n 30 "$cache/install.log" >&2
        fail "apt install ./$(basename "$package") in the $release root"
    }
    as_root rm "$root/tmp/$(basename "$package")"

    [ "$(in_root "$root" sh -c 'command -v texture-mapping')" = /usr/bin/texture-mapping ] ||
        fail "texture-mapping is not on the $release root's PATH"
    desktop-file-validate "$root/usr/share/applications/texture-mapping.desktop" ||
        fail "the desktop entry installed in the $release root"
    local file
    for file in usr/share/man/man1/texture-mapping.1.gz \
        usr/share/icons/hicolor/48x48/apps/texture-mapping.png \
        usr/share/doc/texture-mapping/copyright; do
        [ -s "$root/$file" ] || fail "no /$file in the $release root"
    done

    as_root tests/support/finish-or-fail build/tests/package/installed-package-tests \
        --gtest_brief=1 "$root" ||
        fail "the program installed in the $release root"

    # Every file of the package must go with the purge; a folder stays only
    # if another package still has it.
    local installed path
    installed=$(in_root "$root" dpkg-query -L texture-mapping)
    in_root "$root" apt-get purge -y -qq texture-mapping >"$cache/purge.log" 2>&1 || {
        cat "$cache/purge.log" >&2
        fail "apt-get purge texture-mapping in the $release root"
    }
    if in_root "$root" dpkg-query -W texture-mapping >/dev/null 2>&1; then
        fail "dpkg still knows texture-mapping after the purge"
    fi
    # What is left is the root's own, with nothing of this machine's in it.
    unmount_root "$root"
    local left=()
    while read -r path; do
        [ "$path" != /. ] || continue
        [ -e "$root$path" ] || [ -L "$root$path" ] || continue
        if [ -d "$root$path" ] && [ ! -L "$root$path" ] &&
            in_root "$root" dpkg-query -S "$path" >/dev/null 2>&1; then
            continue
        fi
        left+=("$path")
    done <<<"$installed"
    # Nor may anything named after it be left anywhere, dpkg's own records
    # of it included.
    local named
    mapfile -t named < <(cd "$root" && as_root find . -xdev -name '*texture-mapping*' -printf '/%P\n')
    left+=("${named[@]}")
    [ ${#left[@]} -eq 0 ] || fail "the purge left ${left[*]} in the $release root"
    echo "$(basename "$package") installs, runs from PATH and purges cleanly on $release"
)
