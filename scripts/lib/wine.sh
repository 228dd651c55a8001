# Shared by the scripts that run the Windows program: Wine's prefix, and the
# Wine desktop every Windows program here runs in. Source it after common.sh.

# wine_environment BUILD: Wine's own prefix inside BUILD, in the UTF-8
# locale that the test folders' names are written in; no install dialogs for
# Mono and Gecko, which nothing here uses; and no winemenubuilder, which
# copies each Start-menu shortcut into this machine's own menus and records
# that under HKCU\Software\Wine\MenuFiles, where the installer's removal
# cannot reach it (seen with Wine 8 in the installer's tests).
wine_environment() {
    export WINEPREFIX="$PWD/$1/wine-prefix"
    export WINEDEBUG=-all
    export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
    export LC_ALL=C.UTF-8
    mkdir -p "$1"
}

# wine_desktop WIDTHxHEIGHT LOG: makes the prefix if need be and sets its
# Wine desktop, then leaves one Wine server running for the programs to
# come, rather than one each, with the session's own background programs
# already started, which ctest would otherwise wait for as holders of its
# output. Needs DISPLAY. Returns 1, having printed why, on failure.
#
# Every Windows program here runs in a Wine desktop: on an X server without
# one, Wine's menus pick the wrong entry and the program does not behave as
# on Windows (docs/platforms.md#windows has the evidence). The desktop is
# the prefix's HKCU\Software\Wine\Explorer value Desktop, with a size under
# Explorer\Desktops; tools/driver/wine_desktop.cpp finds windows in it.
wine_desktop() {
    local size=$1 log=$2
    local boot=()
    [ -f "$WINEPREFIX/system.reg" ] || boot=(--init)
    wineserver -p 2>/dev/null || true
    if ! wineboot "${boot[@]}" >"$log" 2>&1 ||
        ! wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f >>"$log" 2>&1 ||
        ! wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d "$size" /f \
            >>"$log" 2>&1; then
        cat "$log" >&2
        echo "Wine could not start in $WINEPREFIX, or take a desktop" >&2
        return 1
    fi
    # The desktop takes effect in the next Wine session.
    wineserver -k 2>/dev/null || true
    wineserver -w
    wineserver -p 2>/dev/null || true
    wineboot >>"$log" 2>&1
}
