# The real window under a virtual X server, driven by a script and screenshotted.
if(TARGET cauldron)
  add_test(NAME window_under_xvfb
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/app/window_test.sh $<TARGET_FILE:cauldron>
            ${CMAKE_BINARY_DIR}/window-test)
  set_tests_properties(window_under_xvfb PROPERTIES
    ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0" TIMEOUT 180)
  # A window start with no display stops with its line instead of running unseen.
  add_test(NAME window_without_display
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/app/no_display_test.sh $<TARGET_FILE:cauldron>
            ${CMAKE_BINARY_DIR}/no-display-test)
  set_tests_properties(window_without_display PROPERTIES
    ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0" TIMEOUT 120)
  # A headless scenario that runs, and one that is rejected with its line.
  add_test(NAME headless_script
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/app/headless_script_test.sh $<TARGET_FILE:cauldron>
            ${CMAKE_BINARY_DIR}/headless-script-test)
  set_tests_properties(headless_script PROPERTIES
    ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy" TIMEOUT 180)
endif()
