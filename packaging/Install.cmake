# Install rules and the Debian package. The game finds data/ and assets/ from where its
# executable is: <prefix>/share/cauldron beside <prefix>/bin once installed, and links beside
# the executable in a build folder, so both run without any path built in.
include(GNUInstallDirs)

set(CAULDRON_SHARE_DIR ${CMAKE_INSTALL_DATADIR}/cauldron)

# The build folder's links, so that build/<preset>/cauldron runs as it is.
foreach(dir data assets)
  if(NOT EXISTS ${CMAKE_BINARY_DIR}/${dir})
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${dir} ${CMAKE_BINARY_DIR}/${dir} SYMBOLIC)
  endif()
endforeach()

install(TARGETS cauldron cauldron-save RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/data/ DESTINATION ${CAULDRON_SHARE_DIR}/data
        PATTERN "README.md" EXCLUDE)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/ DESTINATION ${CAULDRON_SHARE_DIR}/assets
        PATTERN "README.md" EXCLUDE)

# The menu entry and its icon: the window's own icon, the round flask in the game's teal, made
# from the sprite by the same colour swap the game applies when it draws it.
install(FILES ${CMAKE_SOURCE_DIR}/packaging/cauldron.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
file(READ ${CMAKE_SOURCE_DIR}/assets/sprites/potions/flask_round.svg CAULDRON_ICON)
foreach(swap "ff00ff=3aa39a" "ff66ff=7fd6cf" "990099=24706a")
  string(REPLACE "=" ";" pair ${swap})
  list(GET pair 0 from)
  list(GET pair 1 to)
  string(REPLACE "#${from}" "#${to}" CAULDRON_ICON "${CAULDRON_ICON}")
endforeach()
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/packaging/cauldron.svg CONTENT "${CAULDRON_ICON}"
     @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/packaging/cauldron.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

set(CPACK_PACKAGE_NAME cauldron)
set(CPACK_PACKAGE_VENDOR "Cauldron")
set(CPACK_PACKAGE_CONTACT "Cauldron maintainers <cauldron@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Cosy alchemist's workshop game: brew, sell, discover")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Labels are set in DejaVu Sans, found through fontconfig at run time: no library names it.
# SDL_mixer is loaded when sound starts (src/platform/sdl/Mixer.h), so no link names it either.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, libsdl2-mixer-2.0-0")
include(CPack)
