# x11-driver: drives the real program on an X server (Xvfb, child processes,
# windows, screenshots, XTest input) for the end-to-end tests and for
# capture-program's figures.
find_package(X11 REQUIRED)
if(NOT TARGET X11::Xtst)
  message(FATAL_ERROR "The X11 driver needs libXtst (libxtst-dev)")
endif()

# program-launcher carries PROGRAM_LAUNCHER, the words put before a program
# of the build that is started from the build's own code: in a cross-build,
# the same emulator that ctest starts the tests through; natively, nothing.
# A native build that drives a program built elsewhere names its launcher
# instead: the Windows stage's drives texture-mapping.exe through wine.
list(JOIN CMAKE_CROSSCOMPILING_EMULATOR " " programLauncher)
set(TEXTURE_MAPPING_PROGRAM_LAUNCHER "${programLauncher}" CACHE STRING
    "The words the X11 driver puts before each program it starts")
add_library(program-launcher INTERFACE)
target_compile_definitions(program-launcher INTERFACE
                           PROGRAM_LAUNCHER="${TEXTURE_MAPPING_PROGRAM_LAUNCHER}")

add_library(x11-driver STATIC ${CMAKE_CURRENT_LIST_DIR}/x11_driver.cpp)
target_include_directories(x11-driver PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(x11-driver PUBLIC x11-screen X11::X11 X11::Xtst PkgConfig::GL
                                 PRIVATE program-launcher)
