# The tools that make the README's and docs' figures (scripts/figures runs
# them). The two that draw through the program's own scene and reader see
# only the OpenGL ES 1.x declarations and link libGLESv1_CM, as the pixel
# tests do, though render-frames draws through a desktop context.
find_package(PNG REQUIRED)
find_package(X11 REQUIRED)

add_library(png-file STATIC ${CMAKE_CURRENT_LIST_DIR}/png_file.cpp)
target_include_directories(png-file PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(png-file PUBLIC PNG::PNG)

add_executable(render-frames ${CMAKE_CURRENT_LIST_DIR}/render_frames.cpp)
target_link_libraries(render-frames PRIVATE scene commands platform-message-box headless-gles
                                            png-file)

add_executable(sketch-bitmap ${CMAKE_CURRENT_LIST_DIR}/sketch_bitmap.cpp)
target_link_libraries(sketch-bitmap PRIVATE texture bmp-writer platform-message-box png-file)

# Both read the program's image from beside themselves, as the program does.
add_custom_command(OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/vemi.bmp
                   COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_BINARY_DIR}/vemi.bmp
                           ${CMAKE_CURRENT_BINARY_DIR}/vemi.bmp
                   DEPENDS ${PROJECT_BINARY_DIR}/vemi.bmp)
add_custom_target(figure-tools-bitmap DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/vemi.bmp)
add_dependencies(render-frames figure-tools-bitmap)
add_dependencies(sketch-bitmap figure-tools-bitmap)

add_library(hold-frame MODULE ${CMAKE_CURRENT_LIST_DIR}/hold_frame.cpp)
target_link_libraries(hold-frame PRIVATE X11::X11 ${CMAKE_DL_LIBS})

add_executable(capture-program ${CMAKE_CURRENT_LIST_DIR}/capture_program.cpp)
target_compile_definitions(capture-program PRIVATE
                           HOLD_FRAME_LIBRARY="$<TARGET_FILE:hold-frame>")
target_link_libraries(capture-program PRIVATE png-file x11-driver)
add_dependencies(capture-program hold-frame)
