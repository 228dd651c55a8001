# The one place that chooses the toolkit: freeglut from Debian's source with
# the patches in toolkit/patches, built static for this build's target by
# toolkit/build-freeglut.sh into <build>/freeglut/prefix before CMake runs
# (the scripts do that). Debian's own libglut lacks the menu's mend, and
# Debian builds freeglut for no Windows target at all.
#
# toolkit: the library, with what it links (X11 and GL, or Windows' own).
# toolkit-headers: its headers alone, for code that only declares GL and GLUT
# calls and leaves them to whoever links it.
set(TOOLKIT_PREFIX ${CMAKE_BINARY_DIR}/freeglut/prefix CACHE PATH
    "Where toolkit/build-freeglut.sh installed the toolkit")
find_package(FreeGLUT 3.4 CONFIG PATHS ${TOOLKIT_PREFIX} NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
if(NOT FreeGLUT_FOUND)
  message(FATAL_ERROR "No toolkit in ${TOOLKIT_PREFIX}: run "
                      "toolkit/build-freeglut.sh ${CMAKE_BINARY_DIR} [toolchain file] first")
endif()

add_library(toolkit INTERFACE)
target_link_libraries(toolkit INTERFACE FreeGLUT::freeglut_static)

add_library(toolkit-headers INTERFACE)
target_include_directories(
  toolkit-headers INTERFACE $<TARGET_PROPERTY:FreeGLUT::freeglut_static,INTERFACE_INCLUDE_DIRECTORIES>)
target_compile_definitions(
  toolkit-headers INTERFACE $<TARGET_PROPERTY:FreeGLUT::freeglut_static,INTERFACE_COMPILE_DEFINITIONS>)
