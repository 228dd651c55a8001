# The one place that chooses the toolkit: freeglut from Debian's source with
# the patches in toolkit/patches, built static for this build's target by
# toolkit/build-freeglut.sh into <build>/freeglut/prefix while CMake
# configures, with the compilers, flags and target the program is built
# with. Debian's own libglut lacks the menu's mend, and Debian builds
# freeglut for no Windows target at all.
#
# The unpacked source is read, never written: TEXTURE_MAPPING_TOOLKIT_SOURCE
# when it names one; else the tree's freeglut/, where a source package holds
# it and the scripts fetch it; else it is fetched once into this build
# folder, and a second build folder reuses that copy, without the network,
# when TEXTURE_MAPPING_TOOLKIT_SOURCE names it. Nothing is written into the
# source tree.
#
# toolkit: the library, with what it links (X11 and GL, or Windows' own).
# toolkit-headers: its headers alone, for code that only declares GL and GLUT
# calls and leaves them to whoever links it.
option(TEXTURE_MAPPING_FETCH_TOOLKIT
       "Fetch the toolkit's source from Debian's archive into the build folder when no copy is named or in the tree's freeglut/" ON)
set(TEXTURE_MAPPING_TOOLKIT_SOURCE "" CACHE PATH
    "The toolkit's unpacked source, fetched already (such as another build's <build>/toolkit-source/freeglut); empty: the tree's freeglut/, or a fetch into this build")

# What the program is built with, as an initial cache for the toolkit's own
# CMake; the build script's stamp holds it, so that a change of compiler or
# flags builds the toolkit again. A target system is named only for a
# cross-build, since naming one makes CMake cross-compile. A verbose build
# (debhelper's) shows the toolkit's compile lines too.
set(toolkitSettings "")
set(handedOn CMAKE_TOOLCHAIN_FILE CMAKE_C_COMPILER CMAKE_BUILD_TYPE CMAKE_C_FLAGS
             CMAKE_VERBOSE_MAKEFILE)
if(CMAKE_BUILD_TYPE)
  string(TOUPPER ${CMAKE_BUILD_TYPE} buildType)
  list(APPEND handedOn CMAKE_C_FLAGS_${buildType})
endif()
if(CMAKE_CROSSCOMPILING)
  list(APPEND handedOn CMAKE_SYSTEM_NAME CMAKE_SYSTEM_PROCESSOR CMAKE_FIND_ROOT_PATH_MODE_PROGRAM
       CMAKE_FIND_ROOT_PATH_MODE_LIBRARY CMAKE_FIND_ROOT_PATH_MODE_INCLUDE
       CMAKE_FIND_ROOT_PATH_MODE_PACKAGE)
endif()
foreach(setting IN LISTS handedOn)
  if(DEFINED ${setting})
    string(APPEND toolkitSettings "set(${setting} \"${${setting}}\" CACHE STRING \"\")\n")
  endif()
endforeach()
file(WRITE ${CMAKE_BINARY_DIR}/freeglut/settings.cmake "${toolkitSettings}")

set(toolkitScript ${CMAKE_CURRENT_LIST_DIR}/build-freeglut.sh)
set(toolkitFetch ${CMAKE_BINARY_DIR}/toolkit-source)
if(TEXTURE_MAPPING_TOOLKIT_SOURCE)
  set(toolkitSource ${TEXTURE_MAPPING_TOOLKIT_SOURCE})
elseif(EXISTS ${PROJECT_SOURCE_DIR}/freeglut/CMakeLists.txt)
  set(toolkitSource ${PROJECT_SOURCE_DIR}/freeglut)
else()
  set(toolkitSource ${toolkitFetch}/freeglut)
  if(NOT EXISTS ${toolkitSource}/CMakeLists.txt)
    if(NOT TEXTURE_MAPPING_FETCH_TOOLKIT)
      message(FATAL_ERROR "No toolkit source: name a fetched copy with -DTEXTURE_MAPPING_TOOLKIT_SOURCE=, "
                          "or fetch one into the tree's freeglut/ with bash toolkit/build-freeglut.sh fetch")
    endif()
    execute_process(COMMAND bash ${toolkitScript} fetch ${toolkitFetch} COMMAND_ERROR_IS_FATAL ANY)
    message(STATUS "Toolkit source fetched; another build folder reuses it with "
                   "-DTEXTURE_MAPPING_TOOLKIT_SOURCE=${toolkitSource}")
  endif()
endif()
if(NOT EXISTS ${toolkitSource}/CMakeLists.txt)
  message(FATAL_ERROR "No toolkit source in ${toolkitSource} (TEXTURE_MAPPING_TOOLKIT_SOURCE)")
endif()
execute_process(COMMAND bash ${toolkitScript} build ${toolkitSource} ${CMAKE_BINARY_DIR}
                        ${CMAKE_BINARY_DIR}/freeglut/settings.cmake
                COMMAND_ERROR_IS_FATAL ANY)
file(GLOB toolkitPatches ${CMAKE_CURRENT_LIST_DIR}/patches/*.patch)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${toolkitScript} ${toolkitPatches})

find_package(FreeGLUT 3.4 REQUIRED CONFIG PATHS ${CMAKE_BINARY_DIR}/freeglut/prefix
             NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)

add_library(toolkit INTERFACE)
target_link_libraries(toolkit INTERFACE FreeGLUT::freeglut_static)

add_library(toolkit-headers INTERFACE)
target_include_directories(
  toolkit-headers INTERFACE $<TARGET_PROPERTY:FreeGLUT::freeglut_static,INTERFACE_INCLUDE_DIRECTORIES>)
target_compile_definitions(
  toolkit-headers INTERFACE $<TARGET_PROPERTY:FreeGLUT::freeglut_static,INTERFACE_COMPILE_DEFINITIONS>)
