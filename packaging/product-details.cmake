# The product's details, each written once: its name and description from
# the desktop entry, its copyright's years and holder from the Debian
# copyright file. The Windows program's version details
# (app/windows/resources.rc.in) and the installer's product.wxi read them.
set(desktopEntry ${PROJECT_SOURCE_DIR}/packaging/texture-mapping.desktop)
file(STRINGS ${desktopEntry} productName REGEX "^Name=")
file(STRINGS ${desktopEntry} productDescription REGEX "^Comment=")
file(STRINGS ${PROJECT_SOURCE_DIR}/debian/copyright copyright REGEX "^Copyright: " LIMIT_COUNT 1)
string(REGEX REPLACE "^Name=" "" productName "${productName}")
string(REGEX REPLACE "^Comment=" "" productDescription "${productDescription}")
if(NOT copyright MATCHES "^Copyright: ([0-9, -]+) (.+)$")
  message(FATAL_ERROR "debian/copyright: no \"Copyright: YEARS HOLDER\" line")
endif()
set(copyrightYears ${CMAKE_MATCH_1})
set(copyrightHolder ${CMAKE_MATCH_2})
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${desktopEntry}
             ${PROJECT_SOURCE_DIR}/debian/copyright)
