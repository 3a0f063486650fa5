# Install rules and the Debian package. The game finds data/ and assets/ from where its
# executable is: <prefix>/share/cauldron beside <prefix>/bin once installed, and links beside
# the executable in a build folder, so both run without any path built in.
include(GNUInstallDirs)

set(CAULDRON_SHARE_DIR ${CMAKE_INSTALL_DATADIR}/cauldron)
# Where the programs go under the prefix: bin, or games as a Debian package of the games
# section keeps them (the game finds its files from either: both sit beside share/).
set(CAULDRON_BINDIR ${CMAKE_INSTALL_BINDIR} CACHE STRING "Folder of the programs under the prefix")

# The build folder's links, so that build/<preset>/cauldron runs as it is.
foreach(dir data assets)
  if(NOT EXISTS ${CMAKE_BINARY_DIR}/${dir})
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${dir} ${CMAKE_BINARY_DIR}/${dir} SYMBOLIC)
  endif()
endforeach()

install(TARGETS cauldron cauldron-save RUNTIME DESTINATION ${CAULDRON_BINDIR})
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

# The package's own documents: its copyright and, as a native package, its changelog.
set(CAULDRON_PACKAGE_CONTACT "Cauldron maintainers <maintainers@users.noreply.c-seed-b4003fa0.example>"
    CACHE STRING "The package's maintainer")
set(CAULDRON_VERSION ${PROJECT_VERSION})
string(TIMESTAMP CAULDRON_CHANGELOG_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)
configure_file(${CMAKE_SOURCE_DIR}/packaging/changelog.in ${CMAKE_BINARY_DIR}/packaging/changelog
               @ONLY)
find_program(CAULDRON_GZIP gzip)
if(CAULDRON_GZIP)
  # -n: no name or time inside, so the same changelog gives the same bytes.
  execute_process(COMMAND ${CAULDRON_GZIP} -9nf ${CMAKE_BINARY_DIR}/packaging/changelog)
  install(FILES ${CMAKE_BINARY_DIR}/packaging/changelog.gz
          DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/cauldron)
endif()
install(FILES ${CMAKE_SOURCE_DIR}/packaging/copyright
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/cauldron)

set(CPACK_PACKAGE_NAME cauldron)
set(CPACK_PACKAGE_VENDOR "Cauldron")
set(CPACK_PACKAGE_CONTACT "${CAULDRON_PACKAGE_CONTACT}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Cosy alchemist's workshop game: brew, sell, discover")
# The synopsis is the summary above; these lines are the long description under it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Run an alchemist's workshop by night: buy ingredients, lay them on the
plates of the cauldron and brew potions by recipe while tapping the right
bubbles that rise from the pot, which decide each potion's quality. Sell
the potions, serve the quests of visiting characters, discover recipes and
grow the cauldron. Made for portrait, phone-shaped windows; plays with a
mouse or a touch screen.")
# The programs without their symbols: a package carries what runs.
set(CPACK_STRIP_FILES ON)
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
