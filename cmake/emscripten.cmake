# Building the web page with Debian's Emscripten (package emscripten), whose
# caches come prebuilt, the fixed-function GL emulation's among them, so the
# build needs no network. What is built runs under node: the tools that make
# the build's assets and the unit tests.
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)

# Emscripten's linker runs its JavaScript passes under node with Debian's
# acorn, which a node not of Debian's (NodeSource's, say) does not look for.
set(CMAKE_C_LINKER_LAUNCHER env NODE_PATH=/usr/share/nodejs)
set(CMAKE_CXX_LINKER_LAUNCHER env NODE_PATH=/usr/share/nodejs)

# What a program built here needs to run under node, as the build's tools and
# the unit tests do: the host's files, and its WebAssembly compiled as it
# loads. 3.1.6 would fetch it instead, which node's fetch refuses for a path.
set(NODE_PROGRAM_LINK_OPTIONS -sNODERAWFS=1 -sWASM_ASYNC_COMPILATION=0)
