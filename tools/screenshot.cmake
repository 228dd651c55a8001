# x11-screenshot: saves the screen of $DISPLAY as a PNG, for the scripts that
# run the program on Xvfb.
find_package(X11 REQUIRED)
find_package(PNG REQUIRED)

add_executable(x11-screenshot ${CMAKE_CURRENT_LIST_DIR}/x11_screenshot.cpp)
target_link_libraries(x11-screenshot PRIVATE X11::X11 PNG::PNG)
