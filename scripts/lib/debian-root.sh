# Shared by the package stage and the other release's stage: fresh minimal
# Debian roots, each made once by debootstrap from this machine's Debian
# mirror and kept as a pristine tarball in build/debian-root/CODENAME/, and
# the check of a package installed into one. Source it after common.sh;
# everything here that mounts, chroots or unpacks a root goes through
# as_root.
source "$(dirname "${BASH_SOURCE[0]}")/debian-mirror.sh"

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
    if ! mirror=$(debian_mirror); then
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
# environment, through this machine's resolver and hosts as they are today
# rather than as debootstrap found them: debootstrap writes no /etc/hosts,
# and without it "localhost", which puppeteer reaches Chromium by, names
# nothing in a Debian 12 root. The root trusts the certificate authorities
# this machine trusts, so that an HTTPS client there (npm, for the page
# tests' driver) reaches what it reaches from here: the site's own, which
# Debian keeps in /usr/local/share/ca-certificates for update-ca-certificates
# to add when the root's ca-certificates is installed, and the bundle made
# with them, for a root that has it already.
in_root() {
    local root=$1
    shift
    as_root cp /etc/resolv.conf "$root/etc/resolv.conf"
    as_root cp /etc/hosts "$root/etc/hosts"
    if [ -d /usr/local/share/ca-certificates ]; then
        as_root mkdir -p "$root/usr/local/share/ca-certificates"
        as_root cp -rT /usr/local/share/ca-certificates "$root/usr/local/share/ca-certificates"
    fi
    if [ -f /etc/ssl/certs/ca-certificates.crt ] && [ -d "$root/etc/ssl/certs" ]; then
        as_root cp /etc/ssl/certs/ca-certificates.crt "$root/etc/ssl/certs/ca-certificates.crt"
    fi
    as_root chroot "$root" env -i HOME=/root LANG=C.UTF-8 DEBIAN_FRONTEND=noninteractive \
        PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin "$@"
}

# fresh_root CODENAME NAME: prints the path of build/debian-root/CODENAME/
# NAME, a fresh copy of that release's pristine root with /proc mounted (the
# program and its tests find their own folders through it), this machine's
# resolver, and apt's download cache kept outside, so that a second run
# downloads nothing. The caller unmounts it (unmount_root). Returns 1,
# having said why, when it cannot.
fresh_root() {
    local codename=$1 name=$2
    local cache=build/debian-root/$codename pristine
    local root=$PWD/$cache/$name
    pristine=$(debian_pristine "$codename") || return 1
    mkdir -p "$cache/archives"
    reset_root "$root" "$pristine" || return 1
    as_root mount -t proc proc "$root/proc"
    as_root mount --bind "$PWD/$cache/archives" "$root/var/cache/apt/archives"
    as_root cp /etc/resolv.conf "$root/etc/resolv.conf"
    echo 'APT::Keep-Downloaded-Packages "true";' |
        as_root tee "$root/etc/apt/apt.conf.d/90keep-downloads" >/dev/null
    in_root "$root" apt-get -qq update >&2 || {
        echo "apt-get update in the $(release_number "$codename") root failed" >&2
        return 1
    }
    echo "$root"
}

# autopkgtest_in_root CODENAME SOURCE PACKAGE...: the source package's
# tests (debian/tests) run by autopkgtest on the binary PACKAGE files,
# installed by it with apt into a fresh root of that release through its
# chroot backend. Its output goes to build/debian-root/CODENAME/
# autopkgtest.log. Returns 1, having said why, on any failure.
autopkgtest_in_root() (
    local codename=$1 source=$2
    shift 2
    local release log root
    release="Debian $(release_number "$codename")"
    log=build/debian-root/$codename/autopkgtest.log
    trap '[ -z "${root:-}" ] || unmount_root "$root"' EXIT
    root=$(fresh_root "$codename" autopkgtest-root) || exit 1
    echo "autopkgtest: $(basename "$source") with ${*##*/} in a fresh $release root"
    # A test that hangs is stopped; each takes seconds.
    as_root autopkgtest --no-built-binaries --timeout-test=600 "$source" "$@" -- chroot "$root" \
        >"$log" 2>&1 || {
        tail -n 40 "$log" >&2
        echo "autopkgtest failed in the $release root (the whole log: $log)" >&2
        exit 1
    }
    sed -n '/@@@@@@@@@@@@@@@@@@@@ summary/,$p' "$log" | tail -n +2
)

# piuparts_in_root CODENAME PREVIOUS PACKAGE...: piuparts installs the
# PACKAGE files into a fresh root of that release, runs adequate's checks,
# purges them and finds nothing of them left; where the folder PREVIOUS
# holds packages of an older version (scripts/package keeps the last
# build's there), it first installs those and upgrades them to PACKAGE.
# Its output goes to build/debian-root/CODENAME/piuparts.log. Returns 1,
# having said why, on any failure.
piuparts_in_root() (
    local codename=$1 previous=$2
    shift 2
    local cache=build/debian-root/$codename release pristine mirror
    local base=$PWD/$cache/piuparts-base log=$cache/piuparts.log
    release="Debian $(release_number "$codename")"
    pristine=$(debian_pristine "$codename") || exit 1
    trap 'unmount_root "$base"' EXIT
    reset_root "$base" "$pristine" || exit 1
    mirror=$(debian_mirror) || {
        echo "no Debian 12 or 13 archive among this machine's apt sources for piuparts" >&2
        exit 1
    }
    # The one path piuparts is told to leave alone: debconf on Debian 13
    # keeps its temporary folder, /var/cache/debconf/tmp.ci/, which
    # piuparts 1.1.7 (Debian 12) takes for a leftover of the package's; the
    # piuparts of Debian 13 ignores it itself.
    local options=(--existing-chroot="$base" --distribution="$codename" --mirror="$mirror main"
        --ignore=/var/cache/debconf/tmp.ci/)
    # The upgrade from the last build's packages, an apt repository of their
    # own, when they are an older version than these.
    # A first build has no such folder, where find would fail the whole
    # function under pipefail.
    local old= new
    [ ! -d "$previous" ] ||
        old=$(find "$previous" -maxdepth 1 -name 'texture-mapping_*.deb' | head -n1)
    new=$(dpkg-deb --field "$1" Version)
    if [ -n "$old" ] && dpkg --compare-versions "$(dpkg-deb --field "$old" Version)" lt "$new"; then
        local repository
        repository=$(cd "$previous" && pwd)
        (cd "$repository" && dpkg-scanpackages --multiversion . >Packages 2>/dev/null)
        options+=(--bindmount="$repository" --extra-repo="deb [trusted=yes] file://$repository ./")
        echo "piuparts: $(dpkg-deb --field "$old" Version) upgraded to $new, in a fresh $release root"
    else
        echo "piuparts: no older packages in $previous to upgrade from; install and purge only"
        options+=(--no-upgrade-test)
    fi
    echo "piuparts: ${*##*/} installed and purged in a fresh $release root, with adequate"
    as_root piuparts "${options[@]}" "$@" >"$log" 2>&1 || {
        grep -v ' DEBUG: ' "$log" | tail -n 30 >&2
        echo "piuparts failed in the $release root (the whole log: $log)" >&2
        exit 1
    }
    sed -n 's/^.* INFO: \(PASS: .*\)/piuparts: \1/p' "$log"
)
