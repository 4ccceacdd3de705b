# What the Debian package holds beyond the binaries and the data, and how CPack builds it.
set(SEAWARD_HOMEPAGE "" CACHE STRING
    "Where the project lives; the metainfo's screenshot is SEAWARD_HOMEPAGE/screenshot.png")
# Without a homepage the package names none, rather than an address that leads nowhere.
set(SEAWARD_METAINFO_LINKS "")
set(SEAWARD_COPYRIGHT_SOURCE "")
if(SEAWARD_HOMEPAGE)
  string(CONCAT SEAWARD_METAINFO_LINKS
         "  <url type=\"homepage\">${SEAWARD_HOMEPAGE}</url>\n"
         "  <screenshots>\n"
         "    <screenshot type=\"default\">\n"
         "      <caption>The ship over the coral terraces, a bomb falling and a gull overhead</caption>\n"
         "      <image>${SEAWARD_HOMEPAGE}/screenshot.png</image>\n"
         "    </screenshot>\n"
         "  </screenshots>\n")
  set(SEAWARD_COPYRIGHT_SOURCE "Source: ${SEAWARD_HOMEPAGE}\n")
  endif()
set(SEAWARD_MAINTAINER "The Seaward authors <authors@seaward.invalid>" CACHE STRING
    "The package's maintainer, name and address")
set(SEAWARD_PACKAGING_DIR "${CMAKE_SOURCE_DIR}/packaging")
set(SEAWARD_PACKAGING_OUT "${CMAKE_BINARY_DIR}/packaging")

# The machine-readable copyright file carries LICENSE's text, indented, blank lines as ".".
file(READ "${CMAKE_SOURCE_DIR}/LICENSE" SEAWARD_LICENSE)
string(FIND "${SEAWARD_LICENSE}" "Permission is hereby granted" SEAWARD_GRANT_AT)
string(SUBSTRING "${SEAWARD_LICENSE}" ${SEAWARD_GRANT_AT} -1 SEAWARD_GRANT)
string(STRIP "${SEAWARD_GRANT}" SEAWARD_GRANT)
string(REPLACE "\n\n" "\n.\n" SEAWARD_GRANT "${SEAWARD_GRANT}")
string(REPLACE "\n" "\n " SEAWARD_GRANT "${SEAWARD_GRANT}")
configure_file("${SEAWARD_PACKAGING_DIR}/copyright.in" "${SEAWARD_PACKAGING_OUT}/copyright" @ONLY)
file(APPEND "${SEAWARD_PACKAGING_OUT}/copyright" " ${SEAWARD_GRANT}\n")
configure_file("${SEAWARD_PACKAGING_DIR}/seaward.metainfo.xml.in"
               "${SEAWARD_PACKAGING_OUT}/seaward.metainfo.xml" @ONLY)

# Manual pages and the changelog, compressed as the packaging rules ask; the icon in every
# size, drawn from the sprite art.
# The game's page is filled in from the tables --help and the key cards come from.
set(SEAWARD_MANUALS seaward.6 seaward-result.6)
set(SEAWARD_PACKAGING_FILES)
set(SEAWARD_MANUAL_seaward.6 "${SEAWARD_PACKAGING_OUT}/seaward.6")
add_custom_command(
  OUTPUT "${SEAWARD_PACKAGING_OUT}/seaward.6"
  COMMAND seaward-manpage "${SEAWARD_PACKAGING_DIR}/seaward.6.in" "${SEAWARD_PACKAGING_OUT}/seaward.6"
  DEPENDS seaward-manpage "${SEAWARD_PACKAGING_DIR}/seaward.6.in"
  VERBATIM)
set(SEAWARD_MANUAL_seaward-result.6 "${SEAWARD_PACKAGING_DIR}/seaward-result.6")
foreach(page IN LISTS SEAWARD_MANUALS)
  add_custom_command(
    OUTPUT "${SEAWARD_PACKAGING_OUT}/${page}.gz"
    COMMAND gzip -9n -c "${SEAWARD_MANUAL_${page}}" > "${SEAWARD_PACKAGING_OUT}/${page}.gz"
    DEPENDS "${SEAWARD_MANUAL_${page}}")
  list(APPEND SEAWARD_PACKAGING_FILES "${SEAWARD_PACKAGING_OUT}/${page}.gz")
  install(FILES "${SEAWARD_PACKAGING_OUT}/${page}.gz" DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
endforeach()
# The game with its window is the game: its page is the game's.
if(TARGET seaward-window)
  file(CREATE_LINK seaward.6.gz "${SEAWARD_PACKAGING_OUT}/seaward-window.6.gz" SYMBOLIC)
  install(FILES "${SEAWARD_PACKAGING_OUT}/seaward-window.6.gz" DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
endif()
add_custom_command(
  OUTPUT "${SEAWARD_PACKAGING_OUT}/changelog.gz"
  COMMAND gzip -9n -c "${SEAWARD_PACKAGING_DIR}/changelog" > "${SEAWARD_PACKAGING_OUT}/changelog.gz"
  DEPENDS "${SEAWARD_PACKAGING_DIR}/changelog")
list(APPEND SEAWARD_PACKAGING_FILES "${SEAWARD_PACKAGING_OUT}/changelog.gz")

file(GLOB SEAWARD_SPRITE_SOURCES CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/assets/sprites/*.txt")
set(SEAWARD_ICON_SIZES 16 32 64 128 256)
set(SEAWARD_ICONS)
foreach(size IN LISTS SEAWARD_ICON_SIZES)
  list(APPEND SEAWARD_ICONS "${SEAWARD_PACKAGING_OUT}/icons/${size}x${size}/seaward.png")
endforeach()
add_custom_command(
  OUTPUT ${SEAWARD_ICONS}
  COMMAND seaward-assets icon --src "${CMAKE_SOURCE_DIR}/assets" --out "${SEAWARD_PACKAGING_OUT}/icons"
  DEPENDS seaward-assets ${SEAWARD_SPRITE_SOURCES}
  COMMENT "Drawing the icon"
  VERBATIM)
add_custom_target(seaward_packaging ALL DEPENDS ${SEAWARD_PACKAGING_FILES} ${SEAWARD_ICONS})
foreach(size IN LISTS SEAWARD_ICON_SIZES)
  install(FILES "${SEAWARD_PACKAGING_OUT}/icons/${size}x${size}/seaward.png"
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()

install(FILES "${SEAWARD_PACKAGING_DIR}/seaward.desktop"
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES "${SEAWARD_PACKAGING_OUT}/seaward.metainfo.xml"
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES README.md "${SEAWARD_PACKAGING_OUT}/copyright" "${SEAWARD_PACKAGING_OUT}/changelog.gz"
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME seaward)
set(CPACK_PACKAGE_VENDOR "the Seaward authors")
set(CPACK_PACKAGE_CONTACT "${SEAWARD_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "arcade game of a ship at sea, a volcano and a cavern")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "The ship sails a sea of thirteen sections, each with three enemy ships to
ram, past erupting volcanoes, falling bombs, an enemy shot and a flyer.
With every enemy ship gone, a dive in section 13 leads to a cavern, where
the diver must touch a target behind opening and closing bars.
.
When a game is over, the result screen shows the score with the best of
the last games, and Enter plays again.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
    GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
include(CPack)
