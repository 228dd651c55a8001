# The toolkit on the web: Emscripten's own GLUT, drawing through its
# fixed-function GL emulation over WebGL, with what either lacks or gets
# wrong mended in emscripten_mends.js.
add_library(toolkit INTERFACE)
target_link_options(toolkit INTERFACE -sLEGACY_GL_EMULATION=1
                    "SHELL:--js-library ${CMAKE_CURRENT_LIST_DIR}/emscripten_mends.js")
set_property(TARGET toolkit APPEND PROPERTY INTERFACE_LINK_DEPENDS
             ${CMAKE_CURRENT_LIST_DIR}/emscripten_mends.js)

# Emscripten's GLUT header is in its system root, which every file sees.
add_library(toolkit-headers INTERFACE)
