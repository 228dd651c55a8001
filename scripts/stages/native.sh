#!/usr/bin/env bash
# The native stage of the tests: checks that every name the docs give is of
# something in the tree, builds the whole tree for this machine with
# warnings as errors into build/, says which kind of GL context the pixel
# tests draw on here, and runs every unit, pixel and end-to-end test.
# scripts/test --stage native runs it alone, and the other release's stage
# runs it in that release's root.

# A function of its own, run in a subshell, so that its variables and its
# working folder stay its own.
nativeStage() (
    source "$(dirname "${BASH_SOURCE[0]}")/../lib/common.sh"
    need_packages "${BUILD_PACKAGES[@]}" "${HEADLESS_PACKAGES[@]}" "${TEST_PACKAGES[@]}" \
        "${TEST_PROGRAMS[@]}" "${DOCS_CHECK_PACKAGES[@]}"

    python3 tests/tools/check_docs_test.py
    python3 tools/docs/check_docs.py

    local jobs
    jobs=$(nproc)
    configure build -DTEXTURE_MAPPING_TESTS=ON -DTEXTURE_MAPPING_WERROR=ON
    cmake --build build -j"$jobs"
    build/tools/frames/print-scene-context
    (cd build && ctest --output-on-failure -j"$jobs")
)

nativeStage
