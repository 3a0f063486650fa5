# The game killed with SIGKILL at 50 random instants of a buy, brew and sell scenario; after each
# kill both files must decode, agree and survive two more starts. scripts/crash-test N runs more.
if(TARGET cauldron-crash-test AND TARGET cauldron)
  add_test(NAME crash_test
    COMMAND cauldron-crash-test --game $<TARGET_FILE:cauldron> --kills 50 --jobs 2
            --work ${CMAKE_BINARY_DIR}/crash-test)
  set_tests_properties(crash_test PROPERTIES
    ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy"
    TIMEOUT 300)
endif()
