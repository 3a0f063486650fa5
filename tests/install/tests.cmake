# The installed game: into a temporary prefix, started from elsewhere, moved, pointed at; and
# the Debian package made from the same install rules, hardened, stripped and passed by lintian.
if(TARGET cauldron AND TARGET cauldron-save)
  add_test(NAME install_prefix
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/install/install_test.sh ${CMAKE_BINARY_DIR}
            ${CMAKE_BINARY_DIR}/install-test)
  # The package is built as a release is, in a build of its own beside this one: the first run
  # compiles the game once more (a few minutes on two cores), later ones only what changed.
  add_test(NAME install_deb
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/install/deb_test.sh ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR}
            ${CMAKE_BINARY_DIR}/deb-test)
  set_tests_properties(install_prefix install_deb PROPERTIES
    ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy;ASAN_OPTIONS=detect_leaks=0"
    TIMEOUT 180 LABELS install)
  set_tests_properties(install_deb PROPERTIES TIMEOUT 1800)
endif()
