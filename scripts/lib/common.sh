# Shared by the scripts: run from the top of the tree, and install whatever
# Debian packages are missing, as root or through sudo.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."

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

# What building the program and its tools needs: what the toolkit is built
# from and links (Xlib and its input, screen-size and video-mode extensions,
# GL, and GLU, whose header freeglut's includes), GL's Mesa drivers (llvmpipe
# where there is no GPU), SDL for the error box, and libpng for the
# screenshot tool. Each is named here even where another package brings it
# in: Debian 12's bring GLU's header, Debian 13's do not. The libraries alone
# are what a cross-build needs of the architecture it builds for. The toolkit
# itself is built from Debian's source (toolkit/build-freeglut.sh), which
# apt fetches and checks against Debian's keyring, dpkg-dev unpacks and
# patch mends.
BUILD_LIBRARIES=(libx11-dev libxi-dev libxrandr-dev libxxf86vm-dev libgl-dev libglu1-mesa-dev
    libgles-dev libegl-dev libglx-mesa0 libgl1-mesa-dri libsdl2-dev libpng-dev)
BUILD_PACKAGES=(build-essential cmake pkg-config dpkg-dev patch debian-archive-keyring x11-utils
    "${BUILD_LIBRARIES[@]}")
# Running it without a display: a virtual X server, and the core fonts that
# the error box draws its text with (a desktop's X server has its own).
HEADLESS_PACKAGES=(xvfb xauth xfonts-base)
# The tests: GoogleTest, headless OpenGL ES 1.1 through EGL, X test input;
# all of them libraries.
TEST_PACKAGES=(libgtest-dev libgles-dev libegl-dev libegl-mesa0 libxtst-dev)
# Programs the end-to-end tests run beside the program, this machine's own
# whatever the build's target: a real window manager, to place the window as
# a desktop does.
TEST_PROGRAMS=(openbox)

# Building and checking the Debian packages (scripts/package): dpkg-dev's
# dpkg-shlibdeps and dpkg-gencontrol, lintian, the validators of the desktop
# entry and of the metainfo, and for the frame renderer, which draws the
# icons, headless GL through EGL. Installing one into a fresh Debian root
# (the package stage) takes debootstrap besides.
PACKAGE_PACKAGES=(dpkg-dev lintian desktop-file-utils appstream libgles-dev libegl-dev libegl-mesa0
    libxtst-dev)
PACKAGE_STAGE_PACKAGES=(debootstrap)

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
    "$build/tools/x11/start-x-server" "$screen" "$folder/xvfb.log" >"$folder/x-display" &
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
# (toolkit/toolkit.cmake).
configure() {
    local build=$1
    shift
    cmake -S . -B "$build" "$@"
}
