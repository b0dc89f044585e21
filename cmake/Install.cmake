# What `cmake --install` puts where, and the Debian package `cpack -G DEB` makes of it:
#   bin/citybus                          the game (run path $ORIGIN/../lib/citybus)
#   lib/citybus/libengine.so, libgame.so its private libraries
#   share/citybus/content, fonts         what it reads; found beside the program
#   share/applications, icons, metainfo, man/man6, doc/citybus   the desktop's view of it
set(CITYBUS_APP_ID org.citybus.Citybus)
set(packaging ${PROJECT_SOURCE_DIR}/packaging)

set_target_properties(engine PROPERTIES INSTALL_RPATH "$ORIGIN")
set_target_properties(game PROPERTIES INSTALL_RPATH "$ORIGIN")
install(TARGETS citybus RUNTIME DESTINATION bin)
install(TARGETS engine game LIBRARY DESTINATION lib/citybus NAMELINK_SKIP)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/content/ DESTINATION share/citybus/content)

# The fonts the game draws with go with it, so that it reads the same glyphs everywhere.
foreach(font DejaVuSans DejaVuSans-Bold)
  find_file(CITYBUS_FONT_${font} ${font}.ttf PATHS /usr/share/fonts/truetype/dejavu REQUIRED NO_DEFAULT_PATH)
  install(FILES ${CITYBUS_FONT_${font}} DESTINATION share/citybus/fonts)
endforeach()

install(FILES ${packaging}/${CITYBUS_APP_ID}.desktop DESTINATION share/applications)
install(FILES ${packaging}/${CITYBUS_APP_ID}.metainfo.xml DESTINATION share/metainfo)
install(DIRECTORY ${packaging}/icons/ DESTINATION share/icons/hicolor)

# Manual pages and changelogs are shipped compressed (gzip -9n: no name or time inside, so the
# package is the same from one build to the next).
find_program(GZIP gzip REQUIRED)
set(compressed ${CMAKE_BINARY_DIR}/packaging)
foreach(pair "citybus.6;man6" "changelog;doc")
  list(GET pair 0 name)
  add_custom_command(OUTPUT ${compressed}/${name}.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${compressed}
    COMMAND ${GZIP} -9nc ${packaging}/${name} > ${compressed}/${name}.gz
    DEPENDS ${packaging}/${name} VERBATIM)
  list(APPEND compressed_files ${compressed}/${name}.gz)
endforeach()
add_custom_target(citybus_packaging ALL DEPENDS ${compressed_files})
install(FILES ${compressed}/citybus.6.gz DESTINATION share/man/man6)
install(FILES ${compressed}/changelog.gz ${packaging}/copyright DESTINATION share/doc/citybus)

set(CPACK_PACKAGE_NAME citybus)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "citybus developers <citybus@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "city-bus driving game")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Drive a city bus through a ten-level career: stop at the stations, let the
passengers board and alight, keep to the traffic lights, refuel, and park in
the bay. Steer by tilt, an on-screen wheel or buttons; buy new buses in the
garage. Also runs headless, with an autopilot that plays as a person would.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS fonts-dejavu-core)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS xdg-utils)
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/DebianStaging.cmake)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
set(CPACK_GENERATOR DEB)
include(CPack)
