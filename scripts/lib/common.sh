# Shared by the scripts: run from the top of the tree, and install whatever
# Debian packages are missing, as root or through sudo.
set -euo pipefail
# The script that sourced this, found before the cd below: its header holds
# its usage.
script_file=$(realpath "${BASH_SOURCE[-1]}")
cd "$(dirname "${BASH_SOURCE[0]}")/../.."

# usage: prints the script's usage, its header's lines from "Usage:" to the
# end of that comment, on standard error, and exits 2.
usage() {
    sed -n '/^# Usage:/,/^[^#]/s/^# \{0,1\}//p' "$script_file" >&2
    exit 2
}

# program_title: the title of the program's window, as the program takes it
# from app/program_window.h.
program_title() {
    sed -n 's/^inline constexpr char mainWindowTitle\[\] = "\(.*\)";$/\1/p' app/program_window.h
}

# project_version and the other versions of the tree's content.
source scripts/lib/version.sh

# wait_for_exit PID SECONDS: waits up to SECONDS, none at all for 0, for
# PID, a child of the script's own shell, to end, and sets exit_code to its
# exit code, or to "timeout" while it still runs. Not in a $(...): only the
# shell that started a child can read its exit code.
wait_for_exit() {
    local pid=$1 tenths=$(($2 * 10))
    exit_code=timeout
    while :; do
        if ! kill -0 "$pid" 2>/dev/null; then
            wait "$pid" && exit_code=0 || exit_code=$?
            return 0
        fi
        [ $((tenths--)) -gt 0 ] || return 0
        sleep 0.1
    done
}

# stop_on_exit FOLDER [--wine] VARIABLE...: when the script (or the subshell
# that calls it) exits, however it exits, ends the Wine server of its
# WINEPREFIX, with --wine, and every process whose id one of the variables
# holds by then, waits for them, and removes FOLDER; "" names no folder. A
# Wine prefix's own server is ended before the prefix is removed. The one
# exit clean-up of every script that starts something.
stop_on_exit() {
    trap "stop_all $(printf '%q ' "$@")" EXIT
}
stop_all() {
    local folder=$1 variable
    shift
    if [ "${1:-}" = --wine ]; then
        wineserver -k 2>/dev/null || true
        shift
    fi
    for variable; do
        [ -z "${!variable:-}" ] || kill "${!variable}" 2>/dev/null || true
    done
    wait 2>/dev/null || true
    [ -n "$folder" ] || return 0
    [ ! -f "$folder/system.reg" ] || WINEPREFIX=$(realpath "$folder") wineserver -k 2>/dev/null || true
    rm -rf "$folder"
}

as_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

# is_installed pkg[:arch]: whether that package is installed for arch, or
# for this machine's own architecture when none is named. A machine may hold
# a package for several architectures at once (Wine's 32-bit half brings
# i386 Mesa, the ARM stage brings arm64 and armhf), and another
# architecture's copy must not stand in for the one asked for; a package
# for all architectures serves any.
is_installed() {
    local name=${1%%:*} arch=${1#*:}
    [ "$arch" != "$1" ] || arch=$(dpkg --print-architecture)
    dpkg-query -W -f='${Architecture} ${Status}\n' "$name" 2>/dev/null |
        grep -Eq "^($arch|all) install ok installed\$"
}

# need_packages pkg[:arch]...: installs those not yet installed; says which.
need_packages() {
    local missing=()
    local pkg
    for pkg in "$@"; do
        is_installed "$pkg" || missing+=("$pkg")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing ${missing[*]}"
    # Another apt (an unattended upgrade, a second script) may hold the lock
    # for a while: wait for it rather than fail.
    local wait_for_lock=(-o DPkg::Lock::Timeout=600)
    local stamp=/var/tmp/.texture-mapping-apt-updated
    updateLists() {
        as_root apt-get "${wait_for_lock[@]}" update -qq || return
        dpkg --print-foreign-architectures | sort | tr '\n' ' ' | as_root tee "$stamp" >/dev/null
    }
    # The lists are read again once a day, and whenever an architecture has
    # been added since, whose lists are not there until then.
    if [ -z "$(find "$stamp" -mmin -1440 2>/dev/null)" ] ||
        [ "$(dpkg --print-foreign-architectures | sort | tr '\n' ' ')" != "$(cat "$stamp")" ]; then
        updateLists || return
    fi
    installMissing() {
        as_root env DEBIAN_FRONTEND=noninteractive apt-get "${wait_for_lock[@]}" install -y -qq \
            --no-install-recommends "${missing[@]}" >/dev/null
    }
    # Lists a day old may still name a package Debian has since replaced,
    # whose download then fails: once more with today's lists.
    installMissing || { updateLists && installMissing; } || {
        echo "Could not install ${missing[*]}: check this machine's apt sources and network" >&2
        return 1
    }
}

# debian_release: this machine's Debian release by its codename, bookworm
# (12) or trixie (13), the two the package names below are written for;
# nothing on any other system.
debian_release() {
    local codename
    codename=$(. /etc/os-release 2>/dev/null && echo "${VERSION_CODENAME:-}")
    case $codename in bookworm | trixie) echo "$codename" ;; esac
}

# build_depends [PROFILE...]: the names of debian/control's Build-Depends,
# with those marked for a build profile
# (<!nocheck>) left out when that profile is named; the first of any
# alternatives. None is restricted to an architecture. debhelper-compat,
# which only dpkg-buildpackage needs, is left out.
build_depends() {
    is_installed libdpkg-perl || need_packages libdpkg-perl >&2
    perl -MDpkg::Control::Info -MDpkg::Deps -e '
        my $source = Dpkg::Control::Info->new("debian/control")->get_source;
        my $deps = deps_parse($source->{"Build-Depends"}, build_dep => 1, reduce_profiles => 1,
                              build_profiles => [@ARGV]);
        my %seen;
        for my $dep ($deps->get_deps) {
            my $first = $dep->isa("Dpkg::Deps::OR") ? ($dep->get_deps)[0] : $dep;
            my $name = $first->{package};
            print "$name\n" unless $name eq "debhelper-compat" or $seen{$name}++;
        }' "$@"
}

# The package lists of the scripts and stages. What building the program
# and its tests needs is debian/control's Build-Depends, the one list of
# it: BUILD_PACKAGES is what the program's build needs, TEST_PACKAGES what
# its tests add (<!nocheck>), and BUILD_LIBRARIES the libraries among them,
# which a cross-build needs for the architecture it builds for. The scripts
# add what Debian's builds take as given (build-essential) or what only
# they use: dpkg-dev, through which they read debian/control, the keyring
# that toolkit/build-freeglut.sh fetch checks Debian's index with, and
# xdpyinfo, through which scripts/run asks whether there is a display.
# The rest are the stages' own tools, which no package build runs.
mapfile -t BUILD_PACKAGES < <(build_depends nocheck)
mapfile -t TEST_PACKAGES < <(build_depends | grep -vxF -f <(printf '%s\n' "${BUILD_PACKAGES[@]}"))
BUILD_LIBRARIES=()
for pkg in "${BUILD_PACKAGES[@]}"; do
    case $pkg in lib*) BUILD_LIBRARIES+=("$pkg") ;; esac
done
unset pkg
BUILD_PACKAGES+=(build-essential dpkg-dev debian-archive-keyring x11-utils)
# The end-to-end tests, which the package build leaves out, draw through
# GLX with Mesa's drivers (llvmpipe where there is no GPU).
TEST_PACKAGES+=(libglx-mesa0)
# Running it without a display: a virtual X server, and the core fonts that
# the error box draws its text with (a desktop's X server has its own).
HEADLESS_PACKAGES=(xvfb xauth xfonts-base)
# Programs the end-to-end tests run beside the program, this machine's own
# whatever the build's target: a real window manager, to place the window as
# a desktop does.
TEST_PROGRAMS=(openbox)
# The docs check (tools/docs/check_docs.py), which the native stage runs.
DOCS_CHECK_PACKAGES=(python3)

# Building and checking the Debian packages (scripts/package): debhelper,
# which debian/rules runs, and lintian. The package stage adds what makes
# and tests the fresh Debian roots: debootstrap, autopkgtest and piuparts,
# with adequate, which piuparts runs in the root; and licensecheck, with
# Python to read its findings against debian/copyright.
PACKAGE_PACKAGES=(debhelper lintian)
PACKAGE_STAGE_PACKAGES=(debootstrap autopkgtest piuparts adequate licensecheck python3)

# The web page (scripts/web, scripts/web-zip, the web stage): Debian's
# Emscripten, which brings its LLVM, binaryen and node's acorn, CMake and
# make to drive it, and Python, which serves the page. The browsers of the
# page's tests and benchmark: Debian's Chromium and Firefox ESR, driven from
# node (web_driver in web.sh), Firefox with a window on a virtual X server
# under a real window manager.
WEB_PACKAGES=(emscripten cmake make python3)
BROWSER_PACKAGES=(chromium firefox-esr nodejs "${HEADLESS_PACKAGES[@]}" "${TEST_PROGRAMS[@]}")

# Debian's GNU triplet of each ARM architecture: it names the cross compiler,
# its pkg-config and the toolchain file in cmake/.
declare -A ARM_TRIPLETS=([arm64]=aarch64-linux-gnu [armhf]=arm-linux-gnueabihf)

# start_x_server BUILD SCREEN FOLDER: starts an X server with one SCREEN (such
# as 640x480) 24-bit screen through BUILD's start-x-server, the same server the
# end-to-end tests start, and returns once it accepts clients. What Xvfb prints
# goes to FOLDER/xvfb.log. Exports DISPLAY and sets X_SERVER_PID, which the
# caller kills when done, the server with it; on failure it prints why and
# returns 1.
start_x_server() {
    local build=$1 screen=$2 folder=$3
    rm -f "$folder/x-display"
    "$build/tools/driver/start-x-server" "$screen" "$folder/xvfb.log" >"$folder/x-display" &
    X_SERVER_PID=$!
    until [ -s "$folder/x-display" ]; do
        if ! kill -0 "$X_SERVER_PID" 2>/dev/null; then
            cat "$folder/xvfb.log" >&2 2>/dev/null
            echo "the X server did not start" >&2
            return 1
        fi
        sleep 0.1
    done
    DISPLAY=$(head -n1 "$folder/x-display")
    export DISPLAY
}

# configure BUILD [cmake option...]: configures the tree in BUILD as plain
# CMake does, which builds the toolkit for BUILD's target first
# (toolkit/toolkit.cmake), from the toolkit's source fetched once into the
# tree's freeglut/ for every build the scripts make.
configure() {
    local build=$1
    shift
    [ -f freeglut/CMakeLists.txt ] || bash toolkit/build-freeglut.sh fetch
    cmake -S . -B "$build" "$@"
}
