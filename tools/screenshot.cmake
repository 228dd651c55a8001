# x11-screenshot: saves the screen of $DISPLAY as a PNG, for the scripts that
# run the program on Xvfb. It reads the screen through x11-screen, Xlib
# alone, which the X11 driver builds on; the driver's XTest and GL stay out
# of a build that has only the program and this tool.
find_package(X11 REQUIRED)
find_package(PNG REQUIRED)

add_library(x11-screen STATIC ${CMAKE_CURRENT_LIST_DIR}/x11_screen.cpp)
target_include_directories(x11-screen PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(x11-screen PUBLIC X11::X11)

add_executable(x11-screenshot ${CMAKE_CURRENT_LIST_DIR}/x11_screenshot.cpp)
target_link_libraries(x11-screenshot PRIVATE x11-screen PNG::PNG)
