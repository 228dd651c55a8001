# Shared by scripts/web and the web stage: the page built with Debian's
# Emscripten into a build folder of its own. Source it after common.sh.

# web_build BUILD [cmake option...]: builds the page into BUILD, whose page/
# folder then holds it, with the cmake options given. What the build prints
# goes to BUILD/build.log, shown if it fails.
web_build() {
    local build=$1
    shift
    need_packages "${WEB_PACKAGES[@]}"
    mkdir -p "$build"
    {
        cmake -S . -B "$build" -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/emscripten.cmake" \
            -DCMAKE_BUILD_TYPE=Release "$@" &&
            cmake --build "$build" -j"$(nproc)"
    } >"$build/build.log" 2>&1 || {
        tail -n 40 "$build/build.log" >&2
        echo "the web build failed; $build/build.log has all it printed" >&2
        return 1
    }
}

# web_driver FOLDER: the driver of the page's tests and benchmark,
# puppeteer-core at the version tools/page/package-lock.json pins, installed
# from the npm registry into FOLDER/node_modules, which NODE_PATH then
# names. npm comes with some builds of node and is a package of its own in
# Debian's.
web_driver() {
    local folder=$1
    need_packages nodejs
    command -v npm >/dev/null || need_packages npm
    rm -rf "$folder" && mkdir -p "$folder"
    cp tools/page/package.json tools/page/package-lock.json "$folder/"
    (cd "$folder" && npm ci --no-audit --no-fund --loglevel=error >/dev/null) || {
        echo "npm could not install the page's driver into $folder" >&2
        return 1
    }
}
