# The memcheck stage of scripts/test: the reader's and texture stage's tests,
# then the fuzzer's inputs, under valgrind; any error outside Mesa fails it.
source "$(dirname "${BASH_SOURCE[0]}")/../lib/common.sh"

need_packages "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}" valgrind

cores=$(nproc)
jobs=$((cores < 4 ? cores : 4))
configure build-valgrind -DTEXTURE_MAPPING_TESTS=ON -DTEXTURE_MAPPING_WERROR=ON \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build-valgrind -j"$jobs" --target bitmap-test texture-test >/dev/null
cmake -S tests/fuzz -B build-valgrind/fuzz -DTEXTURE_MAPPING_WERROR=ON >/dev/null
cmake --build build-valgrind/fuzz -j"$jobs" --target bitmap-replay seeds >/dev/null

# --keep-debuginfo names the frames of the driver that Mesa has unloaded by
# the time the leaks are counted, and the deeper stacks reach Mesa's frames
# from inside the dynamic loader, so that the suppressions can match them.
memcheck=(valgrind --quiet --error-exitcode=1 --leak-check=full --keep-debuginfo=yes
    --num-callers=40 --suppressions="$PWD/tests/valgrind/mesa.supp")

# The tests look for their fixtures beside themselves, wherever they run from.
for test in build-valgrind/tests/texture/bitmap-test build-valgrind/tests/texture/texture-test; do
    echo "memcheck: ${test##*/}"
    tests/support/finish-or-fail "${memcheck[@]}" "$test" --gtest_brief=1
done

# The seeds, past crashes and, when a fuzz run has left one, its corpus: the
# reader must read every byte it hands back from the file.
inputs=(build-valgrind/fuzz/seeds/*)
for folder in tests/fuzz/regressions build-fuzz/corpus; do
    compgen -G "$folder/*" >/dev/null && inputs+=("$folder"/*)
done
echo "memcheck: bitmap-replay"
"${memcheck[@]}" build-valgrind/fuzz/bitmap-replay "${inputs[@]}"
