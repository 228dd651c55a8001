# Shared by the scripts that build the Windows program, and drive it under
# Wine from a native build beside the cross-build. Source it after common.sh
# and wine.sh.

# windows_configure BUILD [cmake option...]: builds the toolkit for Windows
# and configures the cross-build in BUILD.
# Prints what failed and returns 1.
windows_configure() {
    local build=$1
    shift
    configure "$build" -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64.cmake" "$@" \
        >"$build/configure.log" 2>&1 || {
        cat "$build/configure.log" >&2
        echo "building freeglut or configuring the cross-build failed" >&2
        return 1
    }
}

# windows_driver_configure BUILD [cmake option...]: configures BUILD/native,
# the native build beside the cross-build, for its tests and their driver to
# drive BUILD/texture-mapping.exe, started through wine and so in the Wine
# desktop (tools/driver/wine_desktop.cpp).
windows_driver_configure() {
    local build=$1
    shift
    configure "$build/native" -DCMAKE_BUILD_TYPE=Release -DTEXTURE_MAPPING_TESTS=ON \
        -DTEXTURE_MAPPING_E2E_PROGRAM="$PWD/$build/texture-mapping.exe" \
        -DTEXTURE_MAPPING_PROGRAM_LAUNCHER=wine "$@"
}
