# Shared by the scripts that build the Windows program: its icon is drawn by
# the icon builder, a Linux program, which a native build beside the
# cross-build provides; the same native build drives the program under Wine.
# Source it after common.sh and wine.sh.

# windows_configure BUILD [cmake option...]: builds the icon builder and
# start-x-server in BUILD/native, which the Windows stage's end-to-end build
# shares, then builds the toolkit for Windows and configures the cross-build
# in BUILD.
# Prints what failed and returns 1.
windows_configure() {
    local build=$1
    shift
    mkdir -p "$build/native"
    configure "$build/native" -DCMAKE_BUILD_TYPE=Release >"$build/native.configure.log" 2>&1 &&
        cmake --build "$build/native" --parallel 4 --target draw-icons start-x-server \
            >"$build/native.build.log" 2>&1 || {
        cat "$build/native.configure.log" "$build/native.build.log" >&2
        echo "building the icon builder, draw-icons, or start-x-server failed" >&2
        return 1
    }
    configure "$build" -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64.cmake" \
        -DTEXTURE_MAPPING_ICON_BUILDER="$PWD/$build/native/tools/icons/draw-icons" "$@" \
        >"$build/configure.log" 2>&1 || {
        cat "$build/configure.log" >&2
        echo "building freeglut or configuring the cross-build failed" >&2
        return 1
    }
}

# windows_driver_configure BUILD [cmake option...]: configures BUILD/native,
# the native build beside the cross-build, for its tests and their driver to
# drive BUILD/texture-mapping.exe, started through wine and so in the Wine
# desktop (tools/x11/wine_desktop.cpp).
windows_driver_configure() {
    local build=$1
    shift
    configure "$build/native" -DCMAKE_BUILD_TYPE=Release \
        -DTEXTURE_MAPPING_E2E_PROGRAM="$PWD/$build/texture-mapping.exe" \
        -DTEXTURE_MAPPING_PROGRAM_LAUNCHER=wine "$@"
}
