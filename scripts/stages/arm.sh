#!/usr/bin/env bash
# The ARM stage of the tests: cross-builds the whole tree for 64-bit ARM
# (arm64) and 32-bit ARM (armhf) with Debian's cross compilers and multiarch
# libraries into build-arm64/ and build-armhf/, and runs every test of each
# under qemu-user. On an ARM machine, scripts/test's own build is already the
# native run of that architecture, with no emulator, so only the other one is
# cross-built here. scripts/test --stage arm runs it alone; it fails, and
# says why, when anything is missing.

# A function of its own, run in a subshell, so that its variables and its
# working folder stay its own.
armStage() (
    source "$(dirname "${BASH_SOURCE[0]}")/../lib/common.sh"
    local started=$SECONDS

    # Each architecture's qemu-user emulator; its GNU triplet is common.sh's.
    declare -A emulator=([arm64]=qemu-aarch64 [armhf]=qemu-arm)

    local native arch
    native=$(dpkg --print-architecture)
    local arches=()
    for arch in arm64 armhf; do
        if [ "$arch" = "$native" ]; then
            echo "ARM stage: this machine is $arch; scripts/test's own build ran its tests natively"
        elif [ "$native" = armhf ]; then
            echo "ARM stage: Debian has no $arch cross compiler for armhf machines;" \
                "$arch is tested on an $arch or x86-64 machine"
        else
            arches+=("$arch")
        fi
    done
    [ ${#arches[@]} -gt 0 ] || exit 0
    echo "ARM stage: cross-builds for ${arches[*]}, tests under qemu-user"

    # Each architecture's libraries install beside this machine's own, once
    # dpkg knows the architecture; need_packages then updates apt's lists.
    local packages=(qemu-user cmake make)
    for arch in "${arches[@]}"; do
        if ! dpkg --print-foreign-architectures | grep -qx "$arch"; then
            echo "Adding the $arch architecture to dpkg"
            as_root dpkg --add-architecture "$arch"
        fi
        packages+=("g++-${ARM_TRIPLETS[$arch]}" "pkgconf:$arch")
        local pkg
        for pkg in "${BUILD_LIBRARIES[@]}" "${TEST_PACKAGES[@]}"; do
            packages+=("$pkg:$arch")
        done
    done
    if ! need_packages "${packages[@]}" "${HEADLESS_PACKAGES[@]}" "${TEST_PROGRAMS[@]}"; then
        echo "ARM stage FAILED: could not install ${packages[*]} from Debian's packages" >&2
        exit 1
    fi
    local tool
    for arch in "${arches[@]}"; do
        for tool in "${ARM_TRIPLETS[$arch]}-g++" "${ARM_TRIPLETS[$arch]}-pkg-config" "${emulator[$arch]}"; do
            if ! command -v "$tool" >/dev/null; then
                echo "ARM stage FAILED: $tool is missing after installing the $arch packages" >&2
                exit 1
            fi
        done
    done

    local jobs buildDir archStarted
    jobs=$(nproc)
    for arch in "${arches[@]}"; do
        archStarted=$SECONDS
        buildDir=build-$arch
        echo "== ARM stage: $arch"
        mkdir -p "$buildDir"
        configure "$buildDir" -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/${ARM_TRIPLETS[$arch]}.cmake" \
            -DTEXTURE_MAPPING_TESTS=ON -DTEXTURE_MAPPING_WERROR=ON \
            >"$buildDir/configure.log" 2>&1 || {
            cat "$buildDir/configure.log" >&2
            echo "ARM stage FAILED: configuring the $arch cross-build" >&2
            exit 1
        }
        # The cases the tests leave out under the emulator, each with its
        # reason beside its name in the tests' CMakeLists.txt.
        grep '^-- Not run under' "$buildDir/configure.log" || true
        if ! cmake --build "$buildDir" -j"$jobs"; then
            echo "ARM stage FAILED: building for $arch" >&2
            exit 1
        fi
        if ! (cd "$buildDir" && ctest --output-on-failure -j"$jobs"); then
            echo "ARM stage FAILED: the $arch tests under ${emulator[$arch]}" >&2
            exit 1
        fi
        echo "ARM stage: $arch passed in $((SECONDS - archStarted)) s"
    done
    echo "ARM stage passed in $((SECONDS - started)) s"
)

armStage
