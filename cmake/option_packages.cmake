# What each option of a Linux build needs beyond the program's own build,
# by the Debian package that brings it. A configure that lacks some says
# which option needs which, all at once, before a folder stops on its own
# find of the first.
find_package(GTest QUIET)
find_package(PNG QUIET)
find_package(X11 QUIET)
find_package(benchmark QUIET)
find_path(STB_INCLUDE_DIR stb_image.h PATH_SUFFIXES stb)
pkg_check_modules(NEEDED_EGL QUIET egl)
pkg_check_modules(NEEDED_GLES1 QUIET glesv1_cm)

# needs(OPTION FOUND PACKAGE...): when OPTION is on, adds to missingPackages
# the PACKAGE of each pair whose FOUND is false.
set(missingPackages "")
function(needs option)
  if(NOT ${option})
    return()
  endif()
  set(pairs ${ARGN})
  set(lacking "")
  while(pairs)
    list(POP_FRONT pairs found package)
    if(NOT ${found})
      list(APPEND lacking ${package})
    endif()
  endwhile()
  if(lacking)
    list(JOIN lacking " " lacking)
    set(missingPackages "${missingPackages}\n  ${option} needs ${lacking}" PARENT_SCOPE)
  endif()
endfunction()

needs(TEXTURE_MAPPING_TESTS   GTest_FOUND        libgtest-dev
                              X11_Xtst_FOUND     libxtst-dev
                              PNG_FOUND          libpng-dev
                              NEEDED_EGL_FOUND   libegl-dev
                              NEEDED_GLES1_FOUND libgles-dev)
needs(TEXTURE_MAPPING_TOOLS   PNG_FOUND          libpng-dev)
needs(TEXTURE_MAPPING_FIGURES X11_Xtst_FOUND     libxtst-dev
                              PNG_FOUND          libpng-dev
                              NEEDED_EGL_FOUND   libegl-dev
                              NEEDED_GLES1_FOUND libgles-dev)
needs(TEXTURE_MAPPING_BENCH   benchmark_FOUND    libbenchmark-dev
                              STB_INCLUDE_DIR    libstb-dev
                              NEEDED_EGL_FOUND   libegl-dev
                              NEEDED_GLES1_FOUND libgles-dev)
if(missingPackages)
  message(FATAL_ERROR "Missing packages:${missingPackages}\n"
                      "Install them, or configure with that option OFF.")
endif()
