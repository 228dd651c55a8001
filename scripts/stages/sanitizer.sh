# The sanitizer stage of scripts/test: the whole test suite built in build-asan/
# with ASan and UBSan and run; any report fails its test, and so the stage.
source "$(dirname "${BASH_SOURCE[0]}")/../lib/common.sh"

need_packages "${BUILD_PACKAGES[@]}" "${HEADLESS_PACKAGES[@]}" "${TEST_PACKAGES[@]}" \
    "${TEST_PROGRAMS[@]}"

cores=$(nproc)
jobs=$((cores < 4 ? cores : 4))
# Warnings are the plain build's to judge: with the sanitizers on, GCC warns
# falsely (-Wmismatched-new-delete on the allocation test's own operators).
# The runtimes are linked in statically, so that they need not come first
# among the libraries loaded, and Mesa's driver can be loaded ahead (below).
# _GLIBCXX_ASSERTIONS adds bounds checks to the standard containers.
sanitizers="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
configure build-asan -DTEXTURE_MAPPING_TESTS=ON -DTEXTURE_MAPPING_WERROR=OFF \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_FLAGS="$sanitizers" -DCMAKE_CXX_FLAGS="$sanitizers -D_GLIBCXX_ASSERTIONS" \
    -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined -static-libasan -static-libubsan" \
    >/dev/null
cmake --build build-asan -j"$jobs" >/dev/null

# Mesa unloads its driver when a test ends its EGL display; what the driver's
# own globals still held then looks leaked, from frames that have lost their
# module's name. Loaded once more up front, the driver stays. It is this
# machine's own architecture's driver: other architectures' Mesa may be
# installed beside it.
driver=$(dpkg -L "libgl1-mesa-dri:$(dpkg --print-architecture)" | grep '/swrast_dri\.so$')
export LD_PRELOAD=$driver
export ASAN_OPTIONS=detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1
export UBSAN_OPTIONS=print_stacktrace=1
export LSAN_OPTIONS=suppressions=$PWD/tests/sanitizers/lsan.supp:print_suppressions=0
(cd build-asan && ctest --output-on-failure -j"$jobs")
